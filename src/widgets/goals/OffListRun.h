#pragma once

#include "goals/OffListTriage.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QThread;

namespace tallymere
{

// One computation of the off-list triage off the interface thread, on a
// connection of its own to the store. Signals arrive on the thread that
// started the run.
class OffListRun : public QObject
{
    Q_OBJECT
public:
    explicit OffListRun(QObject *parent = nullptr);
    // Waits for a run still under way.
    ~OffListRun() override;

    // Starts the triage of the target texts in the store at storePath, with
    // the simpler words of the lexical database in wordNetFolder for each type;
    // false when a run is already under way.
    bool start(const QString &storePath, const QStringList &targetPaths, bool ignoreCase, const QString &wordNetFolder);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // The triage, or the error that stopped it (the triage is then empty).
    void signalFinished(const tallymere::OffListTriage &triage, const QString &error);

private:
    QPointer<QThread> m_thread;
    bool m_running = false;
};

} // namespace tallymere
