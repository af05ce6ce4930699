#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusVariant;

// Whether the system prefers a dark look, kept up to date while the program runs. Starts light and
// stays light wherever the system does not say otherwise.
class SystemColorScheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    // Follows the platform's own setting: the style hints from Qt 6.5 on, before that the desktop
    // portal on Linux and the registry on Windows.
    explicit SystemColorScheme(QObject *parent = nullptr);
    // Follows the desktop portal's appearance setting on the given bus.
    explicit SystemColorScheme(QDBusConnection bus, QObject *parent = nullptr);

    bool dark() const { return m_dark; }

signals:
    void darkChanged();

private slots:
    void onPortalSettingChanged(const QString &group, const QString &key,
                                const QDBusVariant &value);

private:
    void setDark(bool dark);
    void watchPortal(QDBusConnection bus);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    void watchStyleHints();
#endif
#ifdef _WIN32
    void watchRegistry();
#endif

    bool m_dark = false;
};
