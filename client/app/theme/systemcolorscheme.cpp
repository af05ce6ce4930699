/*
 * Starts the one watcher that fits the Qt version and platform, and passes its readings through
 * setDark, which emits darkChanged only when the flag flips.
 */
#include "systemcolorscheme.h"

#ifndef _WIN32
#include <QDBusConnection>
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QGuiApplication>
#include <QStyleHints>
#endif

SystemColorScheme::SystemColorScheme(QObject *parent) : QObject(parent) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    watchStyleHints();
#elif defined(_WIN32)
    watchRegistry();
#else
    watchPortal(QDBusConnection::sessionBus());
#endif
}

void SystemColorScheme::setDark(bool dark) {
    if (dark_ == dark)
        return;
    dark_ = dark;
    emit darkChanged();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
void SystemColorScheme::watchStyleHints() {
    if (!qGuiApp)
        return;
    QStyleHints *hints = QGuiApplication::styleHints();
    // Unknown counts as light, since only Dark sets the flag; the same lambda serves the first
    // reading and each later change.
    const auto apply = [this](Qt::ColorScheme scheme) { setDark(scheme == Qt::ColorScheme::Dark); };
    apply(hints->colorScheme());
    connect(hints, &QStyleHints::colorSchemeChanged, this, apply);
}
#endif
