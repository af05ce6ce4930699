/*
 * Locks and unlocks the default keyring collection with blocking D-Bus calls on the session bus.
 * Each function first resolves the "default" alias to an object path, then acts on that path.
 * Locking and unlocking both confirm their effect by reading the Locked property back, rather than
 * relying on the reply alone.
 */
#include "privatekeyring.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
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

// The order of the fields is the wire format: object path, two byte arrays, string. The reading
// operator below must keep the same order.
QDBusArgument &operator<<(QDBusArgument &out, const PlainSecret &secret) {
    out.beginStructure();
    out << secret.session << secret.parameters << secret.value << secret.contentType;
    out.endStructure();
    return out;
}

// Not called directly here, but registering the type with QtDBus needs both operators.
const QDBusArgument &operator>>(const QDBusArgument &in, PlainSecret &secret) {
    in.beginStructure();
    in >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    in.endStructure();
    return in;
}

} // namespace

// Q_DECLARE_METATYPE has to stand at global scope, so the unnamed namespace is closed before it
// and opened again after it.
Q_DECLARE_METATYPE(PlainSecret)

namespace {

// A call to the Secret Service, answered before it returns. Plain method calls rather than
// QDBusInterface, which first asks the object to describe itself.
QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                  const QVariantList &arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

QDBusMessage callService(const QString &method, const QVariantList &arguments) {
    return call(servicePath, QStringLiteral("org.freedesktop.Secret.Service"), method, arguments);
}

// An empty path means the call failed; callers test for that before going on.
QDBusObjectPath defaultCollection() {
    const QDBusReply<QDBusObjectPath> collection =
        callService(QStringLiteral("ReadAlias"), {QStringLiteral("default")});
    return collection.isValid() ? collection.value() : QDBusObjectPath();
}

} // namespace

bool lockDefaultCollection() {
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path().isEmpty())
        return false;
    const QDBusMessage locked = callService(
        QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{collection})});
    // Lock may reply with a prompt still to be completed, so a reply does not prove that the
    // collection is locked.
    return locked.type() == QDBusMessage::ReplyMessage && defaultCollectionLocked();
}

bool unlockDefaultCollection() {
    // Must come before a PlainSecret is put into a message, or QtDBus cannot marshal it.
    // Registering again on later calls does no harm.
    qDBusRegisterMetaType<PlainSecret>();
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path().isEmpty())
        return false;
    // The method's second argument is a D-Bus variant, hence the QDBusVariant wrapper; a bare
    // QString would be sent as a string and not match the signature.
    const QDBusMessage opened =
        callService(QStringLiteral("OpenSession"),
                    {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() != 2)
        return false;
    // The reply holds the algorithm's output and then the session path, so index 1 is the session.
    // The parameters stay empty because the plain algorithm has none.
    const PlainSecret password{opened.arguments().at(1).value<QDBusObjectPath>(),
                               {},
                               qgetenv("VERDAN_TEST_KEYRING_PASSWORD"),
                               QStringLiteral("text/plain")};
    // gnome-keyring's own way in for tools that hold the password; the standard Unlock would
    // ask the desktop's prompter.
    const QDBusMessage unlocked = call(
        servicePath, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
        QStringLiteral("UnlockWithMasterPassword"),
        {QVariant::fromValue(collection), QVariant::fromValue(password)});
    // The session is needed only to carry the password, so it is closed whether or not the unlock
    // worked. Its own reply is ignored.
    call(password.session.path(), QStringLiteral("org.freedesktop.Secret.Session"),
         QStringLiteral("Close"));
    return unlocked.type() == QDBusMessage::ReplyMessage && !defaultCollectionLocked();
}

// False means open, but also that the collection or its property could not be read, which is why
// unlockDefaultCollection checks its reply type as well.
bool defaultCollectionLocked() {
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path().isEmpty())
        return false;
    // Properties.Get wraps the value in a variant, which is unwrapped before the bool is read.
    const QDBusReply<QDBusVariant> locked = call(
        collection.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        {QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
    return locked.isValid() && locked.value().variant().toBool();
}
