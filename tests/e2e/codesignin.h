#pragma once

// Signing in the way the whole-program tests do: through the sign-in screen's state, with the
// code the development service "e-mailed" into its state folder.
#include "clientwindow.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTest>

// The code the development service last sent, from its state folder; empty before the first.
inline QString lastEmailedCode(const QString &stateFolder) {
    QFile file(stateFolder + QStringLiteral("/last-code.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Asks for a code with `password`, enters it and signs in; true once the dashboard shows.
inline bool signInWithCode(const ClientWindow &client, const QString &password,
                           const QString &stateFolder) {
    if (!client.waitFor(QStringLiteral("signIn")))
        return false;
    QObject *state = client.find(QStringLiteral("signInState"));
    if (!state)
        return false;
    state->setProperty("passwordField", password);
    QMetaObject::invokeMethod(state, "emailMeACode");
    if (!QTest::qWaitFor([&] { return !state->property("busy").toBool(); }, 20000))
        return false;
    state->setProperty("codeField", lastEmailedCode(stateFolder));
    QMetaObject::invokeMethod(state, "signIn");
    return client.waitFor(QStringLiteral("dashboard"), 20000);
}
