/*
 * Tests StoreWorkGate, which counts begin and finish calls to know when the store is busy. run()
 * executes a command at once when the store is free and otherwise queues it; the queue drains in
 * order once the last finish arrives, and it stops again if a command starts new work. busyChanged
 * fires only when the busy state flips, commandQueued fires for each queued command, a keyed
 * command is not queued twice, and a command whose context object has been deleted is dropped.
 */
#include "core/StoreWorkGate.h"

#include <QSignalSpy>
#include <QTest>

using namespace tallymere;

class TestStoreWorkGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsAtOnceWhenFree()
    {
        StoreWorkGate gate;
        int runs = 0;
        // run returns true when the command ran at once.
        QVERIFY(gate.run(&gate, [&runs] { ++runs; }));
        QCOMPARE(runs, 1);
        QCOMPARE(gate.queuedCount(), 0);
    }

    void queuesWhileBusyAndRunsInOrderWhenFinished()
    {
        StoreWorkGate gate;
        QSignalSpy busy(&gate, &StoreWorkGate::busyChanged);
        QSignalSpy queued(&gate, &StoreWorkGate::commandQueued);
        QStringList order;
        gate.begin();
        gate.begin(); // two runs overlap: the store is free when both have ended
        // run returns false when it queues the command instead.
        QVERIFY(!gate.run(&gate, [&order] { order << QStringLiteral("a"); }));
        QVERIFY(!gate.run(&gate, [&order] { order << QStringLiteral("b"); }));
        QCOMPARE(queued.count(), 2);
        gate.finish();
        QVERIFY(order.isEmpty());
        // One finish of two leaves the gate busy, so nothing has run yet.
        QVERIFY(gate.isBusy());
        gate.finish();
        QCOMPARE(order, (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
        // Two begins and two finishes give just two signals: true on the first begin, false on the
        // last finish.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
        // An unmatched finish changes nothing.
        gate.finish();
        // The count does not go below zero, and no signal is sent.
        QVERIFY(!gate.isBusy());
        QCOMPARE(busy.count(), 2);
    }

    void sameKeyWaitsOnce()
    {
        StoreWorkGate gate;
        QStringList order;
        gate.begin();
        gate.run(
            &gate, [&order] { order << QStringLiteral("levels"); }, QStringLiteral("levels"));
        gate.run(&gate, [&order] { order << QStringLiteral("other"); });
        gate.run(
            &gate, [&order] { order << QStringLiteral("levels again"); }, QStringLiteral("levels"));
        // The second "levels" command is dropped, not queued, while its key is already waiting.
        QCOMPARE(gate.queuedCount(), 2);
        gate.finish();
        // The earlier keyed command is the one that runs, so "levels again" never appears.
        QCOMPARE(order, (QStringList { QStringLiteral("levels"), QStringLiteral("other") }));
    }

    void commandThatStartsWorkHoldsBackTheRest()
    {
        StoreWorkGate gate;
        QStringList order;
        gate.begin();
        gate.run(&gate, [&] {
            order << QStringLiteral("starts a run");
            // This begin makes the gate busy again while the queue drains, so the next command
            // waits.
            gate.begin();
        });
        gate.run(&gate, [&order] { order << QStringLiteral("after the run"); });
        gate.finish();
        // Draining stopped after the command that started work, leaving one command queued.
        QCOMPARE(order, QStringList { QStringLiteral("starts a run") });
        QCOMPARE(gate.queuedCount(), 1);
        // Only the finish matching the inner begin releases the rest of the queue.
        gate.finish();
        QCOMPARE(order.size(), 2);
        QCOMPARE(gate.queuedCount(), 0);
    }

    void stepsOfARunningCommandRunInline()
    {
        // A queued command's own store steps run as part of it, before the
        // commands queued after it.
        StoreWorkGate gate;
        QStringList order;
        gate.begin();
        gate.run(&gate, [&] {
            // While a queued command runs, the gate counts as free, so this inner run returns true
            // and executes at once.
            QVERIFY(gate.run(&gate, [&order] { order << QStringLiteral("inner"); }));
            order << QStringLiteral("outer");
        });
        gate.run(&gate, [&order] { order << QStringLiteral("next"); });
        gate.finish();
        QCOMPARE(order, (QStringList { QStringLiteral("inner"), QStringLiteral("outer"), QStringLiteral("next") }));
    }

    void commandOfADeletedContextIsDropped()
    {
        StoreWorkGate gate;
        int runs = 0;
        auto *context = new QObject;
        gate.begin();
        gate.run(context, [&runs] { ++runs; });
        // Deleting the context while its command waits in the queue means that command never runs.
        delete context;
        gate.finish();
        QCOMPARE(runs, 0);
        // The dropped command is also removed from the queue count.
        QCOMPARE(gate.queuedCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreWorkGate)
#include "test_storeworkgate.moc"
