#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace tallymere
{

// Says whether background work holds the store and holds back the interface
// thread's store commands until it ends. A worker run (a profile, a statistics
// update) calls begin() as it is scheduled and finish() once its thread has
// ended; every command that rebuilds or deletes store rows goes through run(),
// which runs it at once when the store is free and otherwise queues it, so no
// command waits on the store's lock or fails on it. Queued commands run in the
// order they were given; one that starts new background work makes the rest
// wait for that work in turn.
class StoreWorkGate : public QObject
{
    Q_OBJECT
public:
    explicit StoreWorkGate(QObject *parent = nullptr);

    bool isBusy() const { return m_running > 0; }
    // The number of commands waiting for the store.
    int queuedCount() const { return int(m_queue.size()); }

    void begin();
    void finish();

    // Runs the command now when the store is free, else queues it; a command
    // given again under the same non-empty key while it waits is queued once
    // (it reads the window's state when it runs). A command whose context
    // object is gone by then is dropped. Returns true when it ran at once.
    bool run(QObject *context, std::function<void()> command, const QString &key = QString());

Q_SIGNALS:
    // The store was taken by background work (true) or became free (false).
    void busyChanged(bool busy);
    // A command was queued behind background work.
    void commandQueued();

private:
    struct Queued {
        QPointer<QObject> context;
        std::function<void()> command;
        QString key;
    };
    int m_running = 0;
    bool m_draining = false;
    std::vector<Queued> m_queue;

    void drain();
};

} // namespace tallymere
