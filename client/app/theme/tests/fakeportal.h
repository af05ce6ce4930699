#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>

#include <optional>

// Answers the desktop portal's settings interface the way the real one does: Read() wraps the
// value in a second variant, SettingChanged carries it in one.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    static constexpr char appearance[] = "org.freedesktop.appearance";
    static constexpr char colorSchemeKey[] = "color-scheme";

    // nullopt: the portal knows no such setting (as older portals).
    explicit FakePortal(std::optional<uint> colorScheme, QObject *parent = nullptr)
        : QObject(parent), colorScheme_(colorScheme) {}

    // Stores the value when it is the colour scheme and announces it either way.
    void change(const QString &group, const QString &key, uint value);

public slots:
    QDBusVariant Read(const QString &group, const QString &key);
    // Test-only: answered on this object's thread like Read, so its answer follows every answer
    // and signal this portal sent before.
    void Sync() {}

signals:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    std::optional<uint> colorScheme_;
};
