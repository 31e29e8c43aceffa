/*
 * Sets up the settings, level lists and store that each widget test starts from, and reads back
 * what the window showed: the colour a word was drawn in and the texts of the recorded dialogs of
 * a kind. configure must run before openStore, because the store opens at the DB_PATH that
 * configure sets. buildTables then fills that store using the level colours it is given.
 */
#include "WidgetFixture.h"

#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "widgets/shared/Dialogs.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "TestSupport.h"

using namespace tallymere;

namespace WidgetFixture
{

void configure(const QTemporaryDir &dir)
{
    Settings::reset_to_defaults();
    // The window's list of recent settings files lies in the folder too,
    // never in the configuration of the user who runs the tests.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    Settings::DB_PATH = dir.filePath(QStringLiteral("database.db"));
    // writeFile returns each file's path, so the settings name the very files just written in the
    // folder.
    Settings::LEVEL_LISTS = { TestSupport::writeFile(dir.path(), QStringLiteral("lists/list1.txt"), "cat\tcats\nsat\n"),
        TestSupport::writeFile(dir.path(), QStringLiteral("lists/list2.txt"), "dog\tdogs\nmat\n") };
    Settings::IGNORE_LIST_PATH = TestSupport::writeFile(dir.path(), QStringLiteral("lists/ignore.txt"), "the\n");
    Settings::MASTER_LIST = QString();
    Settings::TARGET_FILES_PATHS = {};
}

std::unique_ptr<StoreConnection> openStore()
{
    auto opened = StoreConnection::open(Settings::DB_PATH);
    // A store that cannot be opened ends the whole test run rather than failing a single test.
    if (!opened.ok())
        qFatal("cannot open the store: %s", qPrintable(opened.error()));
    return std::move(opened).value();
}

void buildTables(StoreConnection &con, const LevelColorPairs &pairs)
{
    // The pairs are put into the settings before the rebuild, which is given only the connection.
    Settings::level_color_pairs = pairs;
    const BaseTablesReport report = BaseTables::rebuild_all(con);
    if (!report.ok())
        qFatal("cannot build the base tables: %s", qPrintable(report.storeError));
}

QColor colourOf(QTextDocument *document, const QString &word)
{
    const QTextCursor found
        = document->find(word, 0, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
    // An absent word gives an invalid QColor, which compares unequal to any colour a test expects.
    if (found.isNull())
        return QColor();
    // A colour laid over the document's formats (colouring in place) shows first.
    const QTextBlock block = found.block();
    // at is the word's offset within its block. A word at document position 14 in a block starting
    // at 10 gives 4, which a range starting at 3 with length 3 covers.
    const int at = found.selectionStart() - block.position();
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.start <= at && at < range.start + range.length
            && range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    }
    // When no layout range sets a foreground, the character format at the found word decides its
    // colour.
    return found.charFormat().foreground().color();
}

QStringList shown(const QString &kind)
{
    QStringList texts;
    // Requests are kept in the order they were made, so the texts come back in that order.
    for (const Dialogs::Request &request : Dialogs::requests()) {
        if (request.kind == kind)
            texts << request.text;
    }
    return texts;
}

} // namespace WidgetFixture
