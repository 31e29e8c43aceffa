#pragma once

#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/LevelColorScheme.h"
#include "profiling/ProfileText.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"

#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

// A store on a temporary file with level lists written from the given texts,
// the base tables built in the start-up order.
struct ProfilingStore {
    QTemporaryDir dir;
    std::unique_ptr<StoreConnection> connection = TestSupport::openStore(dir);

    // Each list text becomes a file list<k>.txt; the extra words form the ignore set.
    void build(const QList<QByteArray> &lists, const QStringList &ignoreWords = {})
    {
        QStringList paths;
        for (int k = 0; k < lists.size(); ++k)
            paths.append(TestSupport::writeFile(dir.path(), QStringLiteral("list%1.txt").arg(k), lists.at(k)));
        Settings::LEVEL_LISTS = paths;
        Settings::MASTER_LIST.clear();
        Settings::IGNORE_LIST_PATH.clear();
        Settings::IGNORE_LIST_EXTRAS = WordSet(ignoreWords.cbegin(), ignoreWords.cend());
        Settings::level_color_pairs
            = LevelColorScheme::levelColorPairs(static_cast<int>(lists.size()), true, QStringLiteral("black"));
        Settings::DB_PATH = connection->path();
        const BaseTablesReport report = BaseTables::rebuild_all(*connection);
        QVERIFY2(report.ok(), qPrintable(report.storeError));
        QVERIFY(report.ignoreListErrors.isEmpty());
        QVERIFY(report.levelListErrors.isEmpty());
    }

    // The rows of a text in offset order.
    Rows profileRows(const FileId &id)
    {
        return connection
            ->rows(QStringLiteral("SELECT token, token_lc, pos, headword, file_offset, level, token_ws FROM profile "
                                  "WHERE file_id = ? ORDER BY file_offset"),
                { id })
            .value();
    }
};
