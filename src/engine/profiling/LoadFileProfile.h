#pragma once

#include "core/Notifier.h"
#include "store/StoreConnection.h"

#include <QString>

// Profiles one text on a worker thread with a connection of its own and gives
// back its tagged-text rows. One object serves one run: make it, call setup,
// move it to a new thread, run start from the thread's start, and quit the
// thread on signalFinished. Ends with signalTime, signalProgress(100) and
// signalFinished, after signalResults on success or signalWarning on failure.
class LoadFileProfile : public Notifier
{
    Q_OBJECT
public:
    explicit LoadFileProfile(QObject *parent = nullptr);

    // Keeps the values of the run, with DB_PATH and TOKEN_DEFINITION as they are now.
    void setup(const QString &path, const QString &text, bool clearInline);

public Q_SLOTS:
    void start();

Q_SIGNALS:
    void signalResults(const Rows &rows);

private:
    QString m_path;
    QString m_text;
    bool m_clearInline = false;
    QString m_dbPath;
    QString m_tokenDefinition;
};
