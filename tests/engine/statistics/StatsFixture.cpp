/*
 * Builds a throwaway SQLite store for the statistics tests and fills it the way the application
 * would. The constructor creates the colour, file registry, level_lists and profile tables.
 * addFamily records list forms and remembers the tag each lowercase form gets, and addText writes
 * profile rows with those remembered tags, so families must be added before the texts that use
 * them. table reads any query back as text cells, and any store failure aborts the run through
 * qFatal.
 */
#include "StatsFixture.h"

#include "config/Settings.h"
#include "profiling/LevelColorScheme.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"
#include "text/UnicodeLowerCase.h"

#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

StatsFixture::StatsFixture(int listCount)
    : m_listCount(listCount)
{
    // The store lives in the fixture's temporary directory, so it is removed with the fixture.
    auto opened = StoreConnection::open(m_dir.filePath(QStringLiteral("store.db")));
    if (!opened.ok())
        qFatal("cannot open the store: %s", qPrintable(opened.error()));
    m_store = std::move(opened).value();

    LevelColorPairs pairs;
    // One colour per level from 0 to listCount + 1, covering the lists, the ignore list and the
    // out-of-list level; with two lists that is four pairs.
    for (int level = 0; level <= listCount + 1; ++level)
        pairs.append({ level, QStringLiteral("#00000%1").arg(level) });
    CreateLevelColorsTable colors(*m_store);
    if (!colors.create_table().ok() || !colors.add_values_to_db(pairs).ok())
        qFatal("cannot fill level_colors");
    FileHashTableManager registry(*m_store);
    if (!registry.initialize_table().ok())
        qFatal("cannot create file_ids");
    exec(QStringLiteral("CREATE TABLE level_lists (type TEXT NOT NULL, pos TEXT, headword TEXT NOT NULL, "
                        "list_id INTEGER NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL)"));
    // Rows that give no level fall to the out-of-list level, listCount + 1.
    exec(QStringLiteral("CREATE TABLE profile (token TEXT NOT NULL, token_lc TEXT NOT NULL, pos TEXT, headword TEXT, "
                        "file_id INTEGER NOT NULL, file_offset INTEGER NOT NULL, level INTEGER DEFAULT %1, "
                        "token_ws TEXT NOT NULL)")
             .arg(outLevel()));
}

void StatsFixture::exec(const QString &sql)
{
    const Status status = m_store->exec(sql);
    if (!status.ok())
        qFatal("%s: %s", qPrintable(sql), qPrintable(status.error()));
}

void StatsFixture::addFamily(int listId, const QString &listName, const QString &headword, const QStringList &forms)
{
    for (const QString &form : forms) {
        const Status status = m_store->exec(QStringLiteral("INSERT INTO level_lists VALUES (?, NULL, ?, ?, ?, ?)"),
            { QVariant(form), QVariant(headword), QVariant(listId), QVariant(listName),
                QVariant(QStringLiteral("/lists/") + listName) });
        if (!status.ok())
            qFatal("%s", qPrintable(status.error()));
        const QString key = UnicodeLowerCase::lower(form);
        // Keeps the lowest list id for a lowercase form, so a form in lists 0 and 2 gets level 0
        // whichever family is added first; case variants such as Go and go share one key.
        if (!m_tags.contains(key) || m_tags.value(key).first > listId)
            m_tags.insert(key, { listId, headword });
    }
}

QVariant StatsFixture::registerText(const QString &path)
{
    FileHashTableManager registry(*m_store);
    const auto id = registry.add_value_to_db(path);
    if (!id.ok())
        qFatal("%s", qPrintable(id.error()));
    return id.value();
}

void StatsFixture::addText(const QVariant &fileId, const QStringList &tokens, const QString &leading)
{
    m_store->exec(QStringLiteral("BEGIN"));
    // The offset-0 row holds only the text before the first token, in token_ws, with level -1 and
    // an empty token, so no list ever tags it.
    m_store->exec(
        QStringLiteral("INSERT INTO profile VALUES ('', '', NULL, '', ?, 0, -1, ?)"), { fileId, QVariant(leading) });
    int offset = 0;
    for (const QString &token : tokens) {
        const QString lower = UnicodeLowerCase::lower(token);
        // A form in no list gets the out-of-list level and its own lowercase form as headword, so
        // C1 and c1 share one headword.
        const auto tag = m_tags.value(lower, { outLevel(), lower });
        // The pre-increment numbers tokens from 1, after the offset-0 row, and each token is
        // followed by one space.
        const Status status = m_store->exec(QStringLiteral("INSERT INTO profile VALUES (?, ?, NULL, ?, ?, ?, ?, ' ')"),
            { QVariant(token), QVariant(lower), QVariant(tag.second), fileId, QVariant(++offset),
                QVariant(tag.first) });
        if (!status.ok())
            qFatal("%s", qPrintable(status.error()));
    }
    m_store->exec(QStringLiteral("COMMIT"));
}

QVariant StatsFixture::addFile(const QString &path, const QStringList &tokens)
{
    const QVariant id = registerText(path);
    addText(id, tokens);
    return id;
}

QList<QStringList> StatsFixture::table(const QString &sql)
{
    QList<QStringList> result;
    try {
        SQLite::Statement query(m_store->db(), sql.toStdString());
        while (query.executeStep()) {
            QStringList cells;
            for (int i = 0; i < query.getColumnCount(); ++i) {
                const QVariant value = StoreConnection::columnValue(query.getColumn(i));
                // Reals print with two decimals and an r suffix, so the real 60 reads 60.00r and
                // cannot be taken for the integer 60.
                cells.append(value.isNull() ? QStringLiteral("NULL")
                        : value.typeId() == QMetaType::Double
                        ? QString::number(value.toDouble(), 'f', 2) + QLatin1Char('r')
                        : value.toString());
            }
            result.append(cells);
        }
    } catch (const std::exception &e) {
        // A failing prepare or step aborts the run and prints the query.
        qFatal("%s: %s", qPrintable(sql), e.what());
    }
    return result;
}

QStringList repeated(const QList<QPair<QString, int>> &counts)
{
    QStringList tokens;
    for (const auto &[word, count] : counts)
        for (int i = 0; i < count; ++i)
            tokens.append(word);
    return tokens;
}

void useOneListSettings(const QString &folder)
{
    // Resetting first keeps settings changed by an earlier test out of this one.
    Settings::reset_to_defaults();
    // The list file holds one family line, go and went separated by a tab.
    Settings::LEVEL_LISTS = { TestSupport::writeFile(folder, QStringLiteral("list.txt"), "go\twent\n") };
    Settings::MASTER_LIST.clear();
    Settings::IGNORE_LIST_PATH.clear();
    Settings::IGNORE_LIST_EXTRAS.clear();
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(1, false, QStringLiteral("black"));
}
