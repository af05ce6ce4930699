#include "applicationsettings.h"
#include "accessibility.h"
#include "embeddedfonts.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>

void applyApplicationSettings() {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("App Verdan"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadEmbeddedFonts();
}

void prepareEngine(QQmlEngine &engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    loadEmbeddedFonts();
    installAccessibility();
}
