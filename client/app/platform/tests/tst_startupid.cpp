// The launch time in a startup notification id: what lets the running window take the focus
// under X11 when a later start hands its id over.
#include "x11activation.h"

#include <QTest>

class TestStartupId : public QObject {
    Q_OBJECT
private slots:
    void launchTime_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<qint64>("time"); // -1: none
        QTest::newRow("GNOME Shell")
            << QByteArray("gnome-shell-1234-host-app-verdan-1_TIME8093") << qint64(8093);
        QTest::newRow("largest X time") << QByteArray("x_TIME4294967295") << qint64(4294967295);
        QTest::newRow("last _TIME counts") << QByteArray("a_TIME1_TIME22") << qint64(22);
        QTest::newRow("no time") << QByteArray("kwin-7") << qint64(-1);
        QTest::newRow("no digits") << QByteArray("id_TIME") << qint64(-1);
        QTest::newRow("trailing text") << QByteArray("id_TIME12x") << qint64(-1);
        QTest::newRow("sign") << QByteArray("id_TIME+12") << qint64(-1);
        QTest::newRow("beyond 32 bits") << QByteArray("id_TIME4294967296") << qint64(-1);
        QTest::newRow("zero means now, not a time") << QByteArray("id_TIME0") << qint64(-1);
    }
    void launchTime() {
        QFETCH(QByteArray, id);
        QFETCH(qint64, time);
        const std::optional<quint32> parsed = startupIdTime(id);
        QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), time);
    }
};

QTEST_GUILESS_MAIN(TestStartupId)
#include "tst_startupid.moc"
