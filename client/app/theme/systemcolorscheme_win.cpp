#ifdef _WIN32

#include "systemcolorscheme.h"

#include <QWinEventNotifier>

#include <windows.h>

namespace {

const wchar_t personalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Holds the open key and the event Windows signals when a value under it changes; closes both
// when the scheme object goes away.
class RegistryWatch : public QObject {
public:
    RegistryWatch(HKEY key, HANDLE event, QObject *parent)
        : QObject(parent), key_(key), event_(event), notifier_(event) {}
    ~RegistryWatch() override {
        notifier_.setEnabled(false);
        RegCloseKey(key_);
        CloseHandle(event_);
    }

    HKEY key() const { return key_; }
    QWinEventNotifier *notifier() { return &notifier_; }

    // One notification per registration: arm again after every change.
    bool arm() const {
        return RegNotifyChangeKeyValue(key_, FALSE, REG_NOTIFY_CHANGE_LAST_SET, event_, TRUE) ==
               ERROR_SUCCESS;
    }

private:
    HKEY key_;
    HANDLE event_;
    QWinEventNotifier notifier_;
};

// AppsUseLightTheme is 0 for dark apps; absent (older Windows) means light.
bool appsUseDark(HKEY key) {
    DWORD value = 1;
    DWORD size = sizeof(value);
    const LONG result =
        RegGetValueW(key, nullptr, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return result == ERROR_SUCCESS && value == 0;
}

} // namespace

void SystemColorScheme::watchRegistry() {
    // A new profile has no Personalize key until the user first picks a look; making the
    // empty key changes nothing (no value reads light) and gives the watch something to follow.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, personalizeKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_NOTIFY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event) {
        RegCloseKey(key);
        return;
    }

    // Armed before the first read, so that a change in between is not lost.
    auto *watch = new RegistryWatch(key, event, this);
    const bool armed = watch->arm();
    setDark(appsUseDark(key));
    if (!armed)
        return;
    connect(watch->notifier(), &QWinEventNotifier::activated, this, [this, watch] {
        watch->arm();
        setDark(appsUseDark(watch->key()));
    });
}

#endif // _WIN32
