/*
 * Keeps one colour scheme value that change() stores and Read() answers with, so a test can play
 * the desktop portal's side.
 */
#include "fakeportal.h"

namespace {

bool isColorScheme(const QString &group, const QString &key) {
    return group == QLatin1String(FakePortal::appearance) &&
           key == QLatin1String(FakePortal::colorSchemeKey);
}

} // namespace

void FakePortal::change(const QString &group, const QString &key, uint value) {
    if (isColorScheme(group, key))
        colorScheme_ = value;
    emit SettingChanged(group, key, QDBusVariant(QVariant(value)));
}

QDBusVariant FakePortal::Read(const QString &group, const QString &key) {
    if (!isColorScheme(group, key) || !colorScheme_) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }
    // With a stored 1 the reply is a variant holding a variant holding 1, the nesting a client has
    // to peel off.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(*colorScheme_))));
}
