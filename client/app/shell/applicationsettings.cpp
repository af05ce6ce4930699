#include "applicationsettings.h"
#include "accessibility.h"
#include "buildconfig.h"
#include "embeddedfonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>

void applyApplicationSettings() {
    QGuiApplication::setApplicationDisplayName(
        QCoreApplication::translate("ApplicationSettings", "App Verdan"));
    // The shell finds the desktop entry and its icon by this id (the Wayland app id); the
    // window's own icon serves where it does not, such as a run from the build folder.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(buildconfig::appId));
    QGuiApplication::setWindowIcon(appIcon());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadEmbeddedFonts();
}

void prepareEngine(QQmlEngine &engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    loadEmbeddedFonts();
    installAccessibility();
}

QIcon appIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/app/%1.png").arg(size), QSize(size, size));
    return icon;
}
