#pragma once

#include <QObject>

#ifndef _WIN32
#include <QDBusConnection>
#include <QDBusMessage>
#endif

// Whether the system prefers a dark look, kept up to date while the program runs. Starts light and
// stays light wherever the system does not say otherwise.
class SystemColorScheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    // Follows the platform's own setting: the style hints from Qt 6.5 on, before that the desktop
    // portal on Linux and the registry on Windows.
    explicit SystemColorScheme(QObject *parent = nullptr);
#ifndef _WIN32
    // Follows the desktop portal's appearance setting on the given bus.
    explicit SystemColorScheme(QDBusConnection bus, QObject *parent = nullptr);
#endif

    bool dark() const { return dark_; }
    // Whether changes of the setting reach this object (the bus took the subscription).
    bool followsChanges() const { return followsChanges_; }

signals:
    void darkChanged();

#ifndef _WIN32
private slots:
    // Takes the whole message: QtDBus matches a slot's parameters by their registered types, and
    // a QDBusVariant parameter is refused until something else in the program has registered
    // that type, which then made the subscription fail without a word.
    void onPortalSettingChanged(const QDBusMessage &message);
#endif

private:
    void setDark(bool dark);
#ifndef _WIN32
    void watchPortal(QDBusConnection bus);
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    void watchStyleHints();
#endif
#ifdef _WIN32
    void watchRegistry();
#endif

    bool dark_ = false;
    bool followsChanges_ = false;
};
