// Where the credential file lives on Linux.
#include "linuxcredentialpath.h"

#include <QTest>

#include <optional>

class TestLinuxCredentialPath : public QObject {
    Q_OBJECT
private slots:
    void path_data() {
        QTest::addColumn<QByteArray>("dataHome"); // null: unset
        QTest::addColumn<QString>("expected");

        // The slash at the end of the data home must not be doubled in the result.
        QTest::newRow("data home set")
            << QByteArray("/data/") << "/data/app-verdan/credentials.bin";
        QTest::newRow("unset") << QByteArray() << "/home/u/.local/share/app-verdan/credentials.bin";
        // Set but empty counts as unset. The value below, "data", has no leading slash and gives
        // the same fallback under HOME.
        QTest::newRow("empty") << QByteArray("")
                               << "/home/u/.local/share/app-verdan/credentials.bin";
        QTest::newRow("relative is ignored")
            << QByteArray("data") << "/home/u/.local/share/app-verdan/credentials.bin";
    }

    void path() {
        QFETCH(QByteArray, dataHome);
        const QByteArray savedHome = qgetenv("HOME");
        // The optional keeps unset apart from set but empty, so the restore below can bring back
        // either state.
        const std::optional<QByteArray> savedDataHome =
            qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME"))
                                                       : std::nullopt;
        qputenv("HOME", "/home/u");
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);

        const QString path = linuxCredentialFilePath();

        // The environment goes back before the comparison: a failing QTEST returns at once and
        // would leave the changed variables to the following rows.
        qputenv("HOME", savedHome);
        if (savedDataHome)
            qputenv("XDG_DATA_HOME", *savedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        QTEST(path, "expected");
    }
};

QTEST_GUILESS_MAIN(TestLinuxCredentialPath)
#include "tst_linuxcredentialpath.moc"
