#include "traynotifier_win.h"

#include "balloontext_win.h"

#include <QCoreApplication>

TrayNotifier::TrayNotifier(QObject *parent) : Notifier(parent) {
    connect(&icon_, &TrayIcon::clicked, this, [this] { activate(); });
    // The icon goes with the program; left behind, it stays until the mouse passes over it.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, &icon_, &TrayIcon::remove);
}

void TrayNotifier::send(const Notice &notice) {
    const BalloonText balloon = BalloonText::of(notice);
    icon_.showBalloon(balloon.title, balloon.text);
}
