// The score window on a PostgreSQL server that goes away under it, in each way a server goes
// (a fast restart, an immediate stop as in a crash, the window's own server process killed),
// with the host's connection reopening itself as the demo host's does: F5 lists the candidates
// again and a save stores, without an error box, also a save whose update meets the loss; with
// a connection left lost, every action says why.
#include "gui/EntryWindow.hpp"
#include "plain/PostgresDb.hpp"
#include "platform/recordset/TCustomADODataSet.hpp"
#include "ui/grid/TDataGrid.hpp"

#include <QtTest>

#include <QLineEdit>

using namespace skorvin::test;

class ServerRestartTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowGoesOnAfterTheServerWent_data()
    {
        QTest::addColumn<int>("loss");
        QTest::newRow("fast restart") << static_cast<int>(ServerLoss::FastRestart);
        QTest::newRow("crash") << static_cast<int>(ServerLoss::Crash);
        QTest::newRow("killed server process") << static_cast<int>(ServerLoss::KilledBackend);
    }

    void theWindowGoesOnAfterTheServerWent()
    {
        if (!postgresServer())
            QSKIP(kNoPostgres);
        QFETCH(int, loss);
        EntryWindow w(Server::Postgres);
        w.connection.setReopenWhenLost(true);
        const auto lose = [&] {
            // The window's own server process, asked through the window's connection.
            skorvin::ado::TADOQuery pid;
            pid.setConnection(&w.connection);
            pid.setSql("select pg_backend_pid() as pid");
            pid.open();
            losePostgresConnections(ServerLoss(loss), std::stol(pid.fieldText("pid")));
        };
        const int rows = w.grid->model()->rowCount();
        QVERIFY(rows > 2);

        lose();
        QTest::keyClick(w.edtZKZ, Qt::Key_F5);
        QVERIFY2(w.recorder.boxes().empty(), qPrintable(w.recorder.texts().join(" | ")));
        QCOMPARE(w.grid->model()->rowCount(), rows);

        const std::string first = w.listedNumber(0);
        w.keyIn(first, QStringLiteral("21"));
        QVERIFY2(w.recorder.boxes().empty(), qPrintable(w.recorder.texts().join(" | ")));
        QCOMPARE(w.storedScore(first), std::optional<std::string>("21"));

        // The next save is the first statement after the loss: its update meets it.
        const std::string next = w.listedNumber(0);
        QVERIFY(next != first);
        lose();
        w.keyIn(next, QStringLiteral("22"));
        QVERIFY2(w.recorder.boxes().empty(), qPrintable(w.recorder.texts().join(" | ")));
        QCOMPARE(w.storedScore(next), std::optional<std::string>("22"));
    }

    // A host that leaves its connection lost: every action the operator takes says why in a
    // box, and nothing is stored.
    void withoutReopeningEveryActionSaysWhy()
    {
        if (!postgresServer())
            QSKIP(kNoPostgres);
        EntryWindow w(Server::Postgres);
        const std::string number = w.listedNumber(0);
        losePostgresConnections(ServerLoss::Crash);
        QTest::keyClick(w.edtZKZ, Qt::Key_F5);
        QVERIFY(!w.recorder.boxes().empty());
        w.recorder.clear();
        w.keyIn(number, QStringLiteral("21"));
        QVERIFY(!w.recorder.boxes().empty());
        QCOMPARE(w.storedScore(number), std::optional<std::string>());
    }
};

QTEST_MAIN(ServerRestartTest)
#include "ServerRestart_test.moc"
