#include "privatekeyring.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");

// A secret as the Secret Service carries it, in a session without encryption.
struct PlainSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument &operator<<(QDBusArgument &out, const PlainSecret &secret) {
    out.beginStructure();
    out << secret.session << secret.parameters << secret.value << secret.contentType;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, PlainSecret &secret) {
    in.beginStructure();
    in >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    in.endStructure();
    return in;
}

} // namespace

Q_DECLARE_METATYPE(PlainSecret)

namespace {

QDBusObjectPath defaultCollection() {
    QDBusInterface service(serviceName, servicePath,
                           QStringLiteral("org.freedesktop.Secret.Service"));
    const QDBusReply<QDBusObjectPath> collection =
        service.call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
    return collection.isValid() ? collection.value() : QDBusObjectPath();
}

} // namespace

bool lockDefaultCollection() {
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path().isEmpty())
        return false;
    QDBusInterface service(serviceName, servicePath,
                           QStringLiteral("org.freedesktop.Secret.Service"));
    const QDBusMessage locked = service.call(
        QStringLiteral("Lock"), QVariant::fromValue(QList<QDBusObjectPath>{collection}));
    return locked.type() == QDBusMessage::ReplyMessage && defaultCollectionLocked();
}

bool unlockDefaultCollection() {
    qDBusRegisterMetaType<PlainSecret>();
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path().isEmpty())
        return false;
    QDBusInterface service(serviceName, servicePath,
                           QStringLiteral("org.freedesktop.Secret.Service"));
    const QDBusMessage opened = service.call(QStringLiteral("OpenSession"), QStringLiteral("plain"),
                                             QVariant::fromValue(QDBusVariant(QString())));
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() != 2)
        return false;
    const PlainSecret password{opened.arguments().at(1).value<QDBusObjectPath>(),
                               {},
                               qgetenv("VERDAN_TEST_KEYRING_PASSWORD"),
                               QStringLiteral("text/plain")};
    // gnome-keyring's own way in for tools that hold the password; the standard Unlock would
    // ask the desktop's prompter.
    QDBusInterface keyring(
        serviceName, servicePath,
        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"));
    const QDBusMessage unlocked =
        keyring.call(QStringLiteral("UnlockWithMasterPassword"), QVariant::fromValue(collection),
                     QVariant::fromValue(password));
    QDBusInterface session(serviceName, password.session.path(),
                           QStringLiteral("org.freedesktop.Secret.Session"));
    session.call(QStringLiteral("Close"));
    return unlocked.type() == QDBusMessage::ReplyMessage && !defaultCollectionLocked();
}

bool defaultCollectionLocked() {
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path().isEmpty())
        return false;
    QDBusInterface properties(serviceName, collection.path(),
                              QStringLiteral("org.freedesktop.DBus.Properties"));
    const QDBusReply<QDBusVariant> locked =
        properties.call(QStringLiteral("Get"), QStringLiteral("org.freedesktop.Secret.Collection"),
                        QStringLiteral("Locked"));
    return locked.isValid() && locked.value().variant().toBool();
}
