// The light/dark setting as the program reads it on Windows: AppsUseLightTheme under the
// user's Personalize key, read at start and followed while the program runs. Runs against the
// registry of the test's own Wine prefix.
#include "systemcolorscheme.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <windows.h>

#include <optional>

namespace {

const wchar_t themesKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes";
const wchar_t personalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t valueName[] = L"AppsUseLightTheme";
const QString personalizeForReg =
    QStringLiteral("HKCU\\") + QString::fromWCharArray(personalizeKey);

// The helpers below record their failures with QCOMPARE, which only returns from the helper:
// the test stops here instead of failing later for a reason that is not the one.
#define SETUP(...)                                                                                 \
    do {                                                                                           \
        __VA_ARGS__;                                                                               \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Sets the value as the Settings app does, or deletes it for none.
void setLightTheme(std::optional<DWORD> value) {
    HKEY key = nullptr;
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, personalizeKey, 0, nullptr, 0, KEY_SET_VALUE,
                             nullptr, &key, nullptr),
             LONG(ERROR_SUCCESS));
    if (value) {
        QCOMPARE(RegSetValueExW(key, valueName, 0, REG_DWORD,
                                reinterpret_cast<const BYTE *>(&*value), sizeof(DWORD)),
                 LONG(ERROR_SUCCESS));
    } else {
        const LONG result = RegDeleteValueW(key, valueName);
        QVERIFY(result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND);
    }
    RegCloseKey(key);
}

void deletePersonalizeKey() {
    HKEY themes = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, themesKey, 0, KEY_ALL_ACCESS, &themes) != ERROR_SUCCESS)
        return;
    const LONG result = RegDeleteTreeW(themes, L"Personalize");
    RegCloseKey(themes);
    QVERIFY(result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND);
    HKEY gone = nullptr;
    QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, personalizeKey, 0, KEY_READ, &gone),
             LONG(ERROR_FILE_NOT_FOUND));
}

// Another process changes the setting: Windows' own reg.exe inside the prefix.
void regExe(const QStringList &arguments) {
    QProcess reg;
    reg.start(QStringLiteral("reg.exe"), arguments);
    QVERIFY2(reg.waitForFinished(30000), qPrintable(reg.errorString()));
    QCOMPARE(reg.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reg.exitCode(), 0);
}

} // namespace

class TestSystemColorSchemeWin : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setLightTheme(1); }

    void readAtStart_data() {
        QTest::addColumn<std::optional<DWORD>>("value");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark apps") << std::optional<DWORD>(0) << true;
        QTest::newRow("light apps") << std::optional<DWORD>(1) << false;
        QTest::newRow("no value") << std::optional<DWORD>() << false;
    }
    void readAtStart() {
        QFETCH(std::optional<DWORD>, value);
        QFETCH(bool, dark);
        SETUP(setLightTheme(value));
        SystemColorScheme scheme;
        QCOMPARE(scheme.dark(), dark);
    }

    // Windows signals one change per registration: each later change is seen only when the
    // watch was armed again after the one before.
    void followsChangesInARow() {
        SETUP(setLightTheme(1));
        SystemColorScheme scheme;
        QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
        QVERIFY(!scheme.dark());

        SETUP(setLightTheme(0));
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(scheme.dark());
        SETUP(setLightTheme(1));
        QTRY_COMPARE(changed.size(), 2);
        QVERIFY(!scheme.dark());
        SETUP(setLightTheme(0));
        QTRY_COMPARE(changed.size(), 3);
        QVERIFY(scheme.dark());
        SETUP(setLightTheme(std::nullopt));
        QTRY_COMPARE(changed.size(), 4);
        QVERIFY(!scheme.dark());
    }

    void followsAnotherProcess() {
        SETUP(setLightTheme(1));
        SystemColorScheme scheme;
        QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);

        SETUP(regExe({QStringLiteral("add"), personalizeForReg, QStringLiteral("/v"),
                      QStringLiteral("AppsUseLightTheme"), QStringLiteral("/t"),
                      QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QStringLiteral("0"),
                      QStringLiteral("/f")}));
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(scheme.dark());
        SETUP(regExe({QStringLiteral("delete"), personalizeForReg, QStringLiteral("/v"),
                      QStringLiteral("AppsUseLightTheme"), QStringLiteral("/f")}));
        QTRY_COMPARE(changed.size(), 2);
        QVERIFY(!scheme.dark());
    }

    // A new profile has no Personalize key until the user first picks a look.
    void followsAKeyMadeLater() {
        SETUP(deletePersonalizeKey());
        SystemColorScheme scheme;
        QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
        QVERIFY(!scheme.dark());

        SETUP(setLightTheme(0));
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(scheme.dark());
        SETUP(setLightTheme(1));
        QTRY_COMPARE(changed.size(), 2);
        QVERIFY(!scheme.dark());
    }
};

QTEST_GUILESS_MAIN(TestSystemColorSchemeWin)
#include "tst_systemcolorscheme_win.moc"
