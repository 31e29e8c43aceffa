#pragma once

#include "core/Notifier.h"
#include "profiling/ProfileText.h"

#include <QString>

namespace tallymere
{

// Profiles one text on a worker thread with a connection of its own (see
// profile_text) and gives back its tagged-text rows and its coverage. One object
// serves one run: make it, call setup, move it to a new thread, run start from
// the thread's start, and quit the thread on signalFinished. Ends with
// signalTime, signalProgress(100) and signalFinished, after signalProfile and
// signalResults on success or signalWarning on failure.
//
// The profile is handed out as soon as the text is tagged, while its rows are
// still being written; should the store then refuse some rows, a second
// signalProfile gives the profile as kept, and should the writing fail,
// signalProfileWithdrawn comes before the warning: the store holds nothing of
// the text.
class LoadFileProfile : public Notifier
{
    Q_OBJECT
public:
    explicit LoadFileProfile(QObject *parent = nullptr);
    ~LoadFileProfile() override;

    // The number of these objects alive now, in every thread: a finished run
    // that is never deleted keeps its copy of the text.
    static int liveCount();

    // Keeps the values of the run, with DB_PATH, TOKEN_DEFINITION and
    // IGNORE_CASE as they are now.
    void setup(const QString &path, const QString &text, bool clearInline);
    // Keeps the values of the run as given.
    void setup(const QString &storePath, const ProfileRequest &request);

public Q_SLOTS:
    void start();

Q_SIGNALS:
    // The profiled text whole: its tagged text and its coverage.
    void signalProfile(const TextProfile &profile);
    void signalResults(const TaggedText &rows);
    // The profile handed out was not kept.
    void signalProfileWithdrawn();

private:
    QString m_storePath;
    ProfileRequest m_request;
};

} // namespace tallymere
