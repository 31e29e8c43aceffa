#include "profiling/LoadFileProfile.h"

#include "config/Settings.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/DBManager.h"
#include "store/FileHashTableManager.h"

#include <QElapsedTimer>

LoadFileProfile::LoadFileProfile(QObject *parent) : Notifier(parent)
{
}

void LoadFileProfile::setup(const QString &path, const QString &text, bool clearInline)
{
    m_path = path;
    m_text = text;
    m_clearInline = clearInline;
    // Copied on the interface thread, the only writer of the settings.
    m_dbPath = Settings::DB_PATH;
    m_tokenDefinition = Settings::TOKEN_DEFINITION;
}

void LoadFileProfile::start()
{
    QElapsedTimer clock;
    clock.start();

    // The run's own connection lives inside this call, so it is closed before
    // the closing notifications.
    auto profile = [this]() -> Result<Rows> {
        auto opened = StoreConnection::open(m_dbPath);
        if (!opened.ok())
            return Result<Rows>::failure(opened.error());
        std::unique_ptr<StoreConnection> connection = std::move(opened).value();

        if (m_clearInline) {
            const Status removed = DBManager(*connection).remove_viewer_inline_data();
            if (!removed.ok())
                return Result<Rows>::failure(removed.error());
        }
        FileHashTableManager registry(*connection);
        std::optional<FileId> id = registry.get_existing_file_id(m_path);
        if (!id) {
            const Result<FileId> added = registry.add_value_to_db(m_path);
            if (!added.ok())
                return Result<Rows>::failure(added.error());
            id = added.value();
        }
        return CreateProfileTable(*connection).add_file_and_get_tagged_text(*id, m_text, m_tokenDefinition);
    };

    const Result<Rows> rows = profile();
    if (rows.ok())
        Q_EMIT signalResults(rows.value());
    else
        Q_EMIT signalWarning(rows.error());

    Q_EMIT signalTime(timeTakenLabel(), static_cast<double>(clock.nsecsElapsed()) / 1e9);
    Q_EMIT signalProgress(100);
    Q_EMIT signalFinished();
}
