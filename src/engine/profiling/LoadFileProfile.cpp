#include "profiling/LoadFileProfile.h"

#include "config/Settings.h"

#include <QElapsedTimer>

#include <atomic>

namespace tallymere
{

namespace
{
std::atomic<int> liveWorkers { 0 };
} // namespace

LoadFileProfile::LoadFileProfile(QObject *parent)
    : Notifier(parent)
{
    qRegisterMetaType<TextProfile>();
    qRegisterMetaType<TaggedText>();
    ++liveWorkers;
}

LoadFileProfile::~LoadFileProfile()
{
    --liveWorkers;
}

int LoadFileProfile::liveCount()
{
    return liveWorkers.load();
}

void LoadFileProfile::setup(const QString &path, const QString &text, bool clearInline)
{
    // Copied on the interface thread, the only writer of the settings.
    setup(Settings::DB_PATH, ProfileRequest::fromSettings(path, text, clearInline));
}

void LoadFileProfile::setup(const QString &storePath, const ProfileRequest &request)
{
    m_storePath = storePath;
    m_request = request;
}

void LoadFileProfile::start()
{
    QElapsedTimer clock;
    clock.start();

    // The profile goes out as soon as the text is tagged, to be shown while
    // its rows are written.
    bool handedOut = false;
    ProfileRequest request = m_request;
    request.whenTagged = [this, &handedOut](const TextProfile &tagged) {
        handedOut = true;
        Q_EMIT signalProfile(tagged);
        Q_EMIT signalResults(tagged.taggedText);
    };
    // The run's connection is closed inside profile_text, before the closing notifications.
    const Result<TextProfile> profile = profile_text(m_storePath, request);
    if (profile.ok()) {
        if (!handedOut) {
            Q_EMIT signalProfile(profile.value());
            Q_EMIT signalResults(profile->taggedText);
        }
    } else {
        if (handedOut)
            Q_EMIT signalProfileWithdrawn();
        Q_EMIT signalWarning(profile.error());
    }

    Q_EMIT signalTime(timeTakenLabel(), static_cast<double>(clock.nsecsElapsed()) / 1e9);
    Q_EMIT signalProgress(100);
    Q_EMIT signalFinished();
}

} // namespace tallymere
