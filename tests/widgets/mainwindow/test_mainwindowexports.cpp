/*
 * Tests the main window's exports: saving the editor as TXT or DOCX, writing the level lists as
 * rows or trees, and checking the level lists for duplicates. Each test opens a fresh MainWindow
 * over the shared temporary folder through the fixture, optionally changing Settings first. It
 * then queues dialog answers, file names or folders and calls the window's methods or triggers its
 * actions. Results are judged from the recorded dialog requests (kind, title, text, detail), from
 * files read back, and through a ValidateDialog inspector. cleanup destroys the window and clears
 * that inspector, so nothing outlives a test.
 */
#include "config/Settings.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/validation/ValidateDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "DocxReadBack.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// Gives the kind of each recorded dialog request, in the order they were made, so one comparison
// checks the whole sequence of boxes a call produced; an empty list means no dialog was asked for.
QStringList kinds()
{
    QStringList list;
    for (const Dialogs::Request &request : std::as_const(Dialogs::requests()))
        list << request.kind;
    return list;
}
} // namespace

class TestMainWindowExports : public QObject
{
    Q_OBJECT

private:
    // Shared by every test in the object, so files left by one test stay for the next; tests pick
    // distinct names such as out-rows, out-trees or blocked.
    QTemporaryDir m_dir;
    // Replaced by each openWindow and reset in cleanup, so exactly one window exists while a test
    // runs.
    std::unique_ptr<MainWindow> m_window;

    QString writeList(const QString &name, const QByteArray &text)
    {
        // Lists go in a "lists/" subfolder, and the returned path is what tests put into
        // Settings::LEVEL_LISTS or IGNORE_LIST_PATH.
        return TestSupport::writeFile(m_dir.path(), QStringLiteral("lists/") + name, text);
    }

    // The window over the fixture's configuration, with the lists changed before it opens.
    MainWindow &openWindow(const std::function<void()> &configure = {})
    {
        m_window = MainWindowFixture::open(m_dir, configure);
        // Cleared after opening so any dialog raised while the window starts does not show up in a
        // test's kinds() check.
        Dialogs::clearRequests();
        return *m_window;
    }

    ListWidgetDragDrop *targets() const
    {
        return child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"));
    }

    QTextDocument *document() const { return child<QTextEdit>(m_window.get(), QStringLiteral("textEdit"))->document(); }

private Q_SLOTS:
    void init()
    {
        // Every test starts in answer mode with an empty record of requests.
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
    }

    void cleanup()
    {
        m_window.reset();
        // The inspector lambdas capture the test's locals by reference; clearing it stops a later
        // dialog from calling into a finished test's stack.
        ValidateDialog::setInspector({});
    }

    void saveWithoutTargets_data()
    {
        // Each row gives the export type and the filter string the save dialog is expected to
        // carry in its detail field.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("filters");
        QTest::newRow("txt") << QStringLiteral("txt")
                             << QStringLiteral("Text Documents (*.txt *.TXT);;All Files (*.*)");
        QTest::newRow("docx") << QStringLiteral("docx")
                              << QStringLiteral("Word Documents (*.docx *.DOCX);;All Files (*.*)");
    }

    void saveWithoutTargets()
    {
        QFETCH(QString, type);
        QFETCH(QString, filters);
        MainWindow &w = openWindow();

        // No: nothing more is asked.
        MessageBox::setNextAnswer(QMessageBox::No);
        // With no targets the window first asks whether to save the current view; answering No
        // ends the call after that single question.
        w.save_file(type);
        QCOMPARE(kinds(), QStringList { QStringLiteral("question") });
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("Save Information"));
        QCOMPARE(Dialogs::requests().first().text,
            QStringLiteral("No files are loaded. Do you want to save the current view?"));

        // Yes, then a cancelled save dialog: no file and no message.
        Dialogs::clearRequests();
        MessageBox::setNextAnswer(QMessageBox::Yes);
        // No file name is queued, so the save dialog comes back cancelled and neither a file nor a
        // confirmation follows.
        w.save_file(type);
        QCOMPARE(kinds(), (QStringList { QStringLiteral("question"), QStringLiteral("save") }));
        const Dialogs::Request save = Dialogs::requests().at(1);
        QCOMPARE(save.title, QStringLiteral("Save Target file"));
        // The suggested path is "temp." plus the type in the base names' writable location, e.g.
        // temp.docx for the docx row.
        QCOMPARE(save.text, w.baseNames().get_writable_path(QStringLiteral("temp.") + type));
        QCOMPARE(save.detail, filters);

        // Yes and a name: the empty editor is saved.
        Dialogs::clearRequests();
        const QString path = m_dir.filePath(QStringLiteral("saved.") + type);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        FileDialog::setNextFileName(path);
        w.save_file(type);
        QCOMPARE(kinds(),
            (QStringList { QStringLiteral("question"), QStringLiteral("save"), QStringLiteral("information") }));
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("The file has been saved."));
        // An empty editor saves as a single line break in TXT and as one empty paragraph in DOCX.
        if (type == QLatin1String("txt")) {
            QCOMPARE(TestSupport::readFile(path), QByteArray("\n"));
        } else {
            const auto read = DocxReadBack::read(path);
            QVERIFY2(read.ok(), qPrintable(read.error()));
            QCOMPARE(read->paragraphs.size(), 1);
            QVERIFY(DocxReadBack::text(read->paragraphs.first()).isEmpty());
        }
    }

    void toolbarSaveAndMenuEntries()
    {
        MainWindow &w = openWindow();
        // The toolbar button takes the same path as save_file with nothing loaded, so it stops at
        // the question answered by default.
        child<QToolButton>(&w, QStringLiteral("toolButtonSave"))->click();
        QCOMPARE(kinds(), QStringList { QStringLiteral("question") });
        // All five export and validate actions are enabled even though no file is loaded.
        for (const QString &name : { QStringLiteral("actionSave_File_TXT"), QStringLiteral("actionSave_File_DOCX"),
                 QStringLiteral("actionExport_Level_Lists"), QStringLiteral("actionExport_Level_List_Trees"),
                 QStringLiteral("actionValidate_Level_Lists") })
            QVERIFY2(child<QAction>(&w, name)->isEnabled(), qPrintable(name));
        Dialogs::clearRequests();
        child<QAction>(&w, QStringLiteral("actionSave_File_DOCX"))->trigger();
        QCOMPARE(kinds(), QStringList { QStringLiteral("question") });
    }

    void targetsWithoutCurrentEntry()
    {
        MainWindow &w = openWindow();
        targets()->add_files({ TestSupport::dataPath(QStringLiteral("texts/profile_sample.txt")) });
        // A target is loaded but none is current, so the save gives a warning instead of the
        // question or a save dialog.
        targets()->setCurrentRow(-1);
        w.save_file(QStringLiteral("txt"));
        QCOMPARE(kinds(), QStringList { QStringLiteral("warning") });
        QCOMPARE(Dialogs::requests().first().text, QStringLiteral("There is no file to save."));
    }

    void docxOfProfiledText()
    {
        // The lists are set in the configure callback, so the window reads them as it opens.
        MainWindow &w = openWindow([this] {
            Settings::LEVEL_LISTS = { writeList(QStringLiteral("list1.txt"), "room\trooms\nnursery\n"),
                writeList(QStringLiteral("list2.txt"), "paper\tpapers\n") };
        });
        const QString text = TestSupport::dataPath(QStringLiteral("texts/gilman_yellow_wallpaper_pg1952.txt"));
        targets()->add_files({ text });
        child<QRadioButton>(&w, QStringLiteral("radioButtonInLists"))->setChecked(true);
        FileProfiler *profiler = child<FileProfiler>(&w, QStringLiteral("fileProfiler"));
        // The first wait covers the profiling started by adding the file; the second covers
        // loading it into the editor after the double-click.
        QTRY_VERIFY(!profiler->storeBusy());
        targets()->setCurrentRow(0);
        Q_EMIT targets()->itemDoubleClicked(targets()->item(0));
        QTRY_VERIFY(!profiler->storeBusy());
        // More than 100 blocks shows the long text really reached the editor before it is
        // exported.
        QVERIFY(document()->blockCount() > 100);

        Dialogs::clearRequests();
        const QString path = m_dir.filePath(QStringLiteral("profiled.docx"));
        FileDialog::setNextFileName(path);
        w.save_file(QStringLiteral("docx"));
        // With a target loaded no question is asked: only the save dialog and the confirmation.
        QCOMPARE(kinds(), (QStringList { QStringLiteral("save"), QStringLiteral("information") }));
        // The suggested name is the source text's folder and base name with .docx in place of
        // .txt.
        QCOMPARE(Dialogs::requests().first().text,
            QFileInfo(text).absolutePath() + QStringLiteral("/gilman_yellow_wallpaper_pg1952.docx"));

        const auto read = DocxReadBack::read(path);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        // One paragraph per line of the text; its final line break starts none.
        QVERIFY(document()->toPlainText().endsWith(QStringLiteral("\n\n")));
        // The editor's text ends in two line breaks, so its last block is empty; the export gives
        // that trailing block no paragraph, hence one paragraph fewer than blocks.
        QCOMPARE(read->paragraphs.size(), document()->blockCount() - 1);
        int index = 0;
        // The loop walks blocks in step with paragraphs and stops at the paragraph count, so the
        // trailing empty block is never compared.
        for (QTextBlock block = document()->begin(); index < read->paragraphs.size(); block = block.next(), ++index)
            QCOMPARE(DocxReadBack::text(read->paragraphs.at(index)), block.text());

        // Words of the lists and ignored words carry the colour the editor shows them in.
        const QColor textColour = child<QTextEdit>(&w, QStringLiteral("textEdit"))->palette().color(QPalette::Text);
        // Maps a coloured run's text to its colour; a later run with the same text overwrites the
        // entry, so the check assumes each word keeps one colour.
        QHash<QString, QString> colourOfWord;
        static const QRegularExpression letters(QStringLiteral("\\w"));
        static const QRegularExpression john(QStringLiteral("\\bJohn\\b"));
        for (const DocxReadBack::Paragraph &runs : read->paragraphs) {
            for (const DocxReadBack::Run &run : runs) {
                // The text between the words is never coloured.
                if (!run.text.contains(letters))
                    QVERIFY2(run.color.isEmpty(), qPrintable(run.text));
                else if (!run.color.isEmpty())
                    colourOfWord.insert(run.text, run.color);
                else if (run.text.contains(john))
                    colourOfWord.insert(QStringLiteral("John"), QString());
            }
        }
        for (const QString &word :
            { QStringLiteral("room"), QStringLiteral("nursery"), QStringLiteral("paper"), QStringLiteral("the") }) {
            const QColor shown = WidgetFixture::colourOf(document(), word);
            QVERIFY2(shown.isValid() && shown != textColour, qPrintable(word));
            // The DOCX colour is hex without the '#' and in upper case: QColor::name() gives
            // "#1f7a3c", and mid(1).toUpper() turns it into "1F7A3C".
            QCOMPARE(colourOfWord.value(word), shown.name().mid(1).toUpper());
        }
        // A word in no list shows in the text colour, which is the document's default.
        QVERIFY(colourOfWord.contains(QStringLiteral("John")));
        QVERIFY(colourOfWord.value(QStringLiteral("John")).isEmpty());
    }

    void docxParagraphsOfLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("paragraphs");
        // A final line break adds no paragraph, a missing one changes nothing, "\n\n" leaves one
        // blank paragraph, and "\n" alone gives a single empty paragraph.
        QTest::newRow("final line break") << QByteArray(
            "The cat sat.\nIt slept.\n") << QStringList { QStringLiteral("The cat sat."), QStringLiteral("It slept.") };
        QTest::newRow("no final line break") << QByteArray(
            "The cat sat.\nIt slept.") << QStringList { QStringLiteral("The cat sat."), QStringLiteral("It slept.") };
        QTest::newRow("blank last line") << QByteArray("The cat sat.\n\n")
                                         << QStringList { QStringLiteral("The cat sat."), QString() };
        QTest::newRow("blank lines between") << QByteArray(
            "One.\n\n\nTwo.\n") << QStringList { QStringLiteral("One."), QString(), QString(), QStringLiteral("Two.") };
        QTest::newRow("a line break alone") << QByteArray("\n") << QStringList { QString() };
    }

    // The DOCX export of a loaded text, read back: its paragraphs are the lines of the text.
    void docxParagraphsOfLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, paragraphs);
        MainWindow &w = openWindow();
        // The data tag names the files, with spaces as underscores, e.g. "final line break"
        // becomes final_line_break.txt and .docx, so rows never overwrite each other.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        targets()->add_files({ TestSupport::writeFile(m_dir.path(), name + QStringLiteral(".txt"), text) });
        targets()->setCurrentRow(0);
        Q_EMIT targets()->itemDoubleClicked(targets()->item(0));
        QTRY_VERIFY(!child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy());
        // The profiler holds the file's bytes read as UTF-8, so any paragraph difference below
        // comes from the export, not from loading.
        QCOMPARE(child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->text(), QString::fromUtf8(text));

        Dialogs::clearRequests();
        const QString path = m_dir.filePath(name + QStringLiteral(".docx"));
        FileDialog::setNextFileName(path);
        w.save_file(QStringLiteral("docx"));
        QCOMPARE(kinds(), (QStringList { QStringLiteral("save"), QStringLiteral("information") }));
        const auto read = DocxReadBack::read(path);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QStringList shown;
        for (const DocxReadBack::Paragraph &paragraph : read->paragraphs)
            shown << DocxReadBack::text(paragraph);
        QCOMPARE(shown, paragraphs);
    }

    void exportLevelLists_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("level1");
        QTest::addColumn<QByteArray>("ignore");
        // Rows: a headword, a tab, then its family with the headword first. Trees: the headword,
        // then each form on its own tab-indented line. The ignore list from the fixture's
        // configuration is written as ignore_list.txt in the same format.
        QTest::newRow("rows") << QStringLiteral("rows")
                              << QByteArray("Zebra\tZebra\nabandon\tabandon\tabandoned\tabandoning\napple\tapple\n")
                              << QByteArray("the\tthe\n");
        QTest::newRow("trees") << QStringLiteral("trees")
                               << QByteArray("Zebra\nabandon\n\tabandon\n\tabandoned\n\tabandoning\napple\n")
                               << QByteArray("the\n");
    }

    void exportLevelLists()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, level1);
        QFETCH(QByteArray, ignore);
        MainWindow &w = openWindow([this] {
            // With case kept, sorting is by character code, so the input order apple, abandon,
            // Zebra comes out as Zebra, abandon, apple.
            Settings::IGNORE_CASE = false;
            Settings::LEVEL_LISTS
                = { writeList(QStringLiteral("level.1.txt"), "apple\nabandon\tabandoned\tabandoning\nZebra\n") };
        });
        const QString out = m_dir.filePath(QStringLiteral("out-") + format);
        // The folder is made before it is queued as the folder dialog's answer.
        QVERIFY(QDir().mkpath(out));
        FileDialog::setNextDirectory(out);
        w.save_level_lists(format);
        QCOMPARE(kinds(), (QStringList { QStringLiteral("folder"), QStringLiteral("information") }));
        QCOMPARE(
            Dialogs::requests().first().title, QStringLiteral("Choose a folder in which to store the family lists."));
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("The lists have been exported."));
        // Exactly two files are written: the level list under its own file name and
        // ignore_list.txt.
        QCOMPARE(QDir(out).entryList(QDir::Files),
            (QStringList { QStringLiteral("ignore_list.txt"), QStringLiteral("level.1.txt") }));
        QCOMPARE(TestSupport::readFile(out + QStringLiteral("/level.1.txt")), level1);
        QCOMPARE(TestSupport::readFile(out + QStringLiteral("/ignore_list.txt")), ignore);
    }

    void exportLevelListsRefused()
    {
        // Cancelled folder dialog: a warning, nothing written.
        MainWindow &w = openWindow();
        // No folder is queued, so the folder dialog comes back empty and a warning follows.
        w.save_level_lists(QStringLiteral("rows"));
        QCOMPARE(kinds(), (QStringList { QStringLiteral("folder"), QStringLiteral("warning") }));
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("No folder selected."));

        // A file that cannot be replaced is named with the system's reason.
        Dialogs::clearRequests();
        const QString out = m_dir.filePath(QStringLiteral("blocked"));
        // A directory named list1.txt stands where a list file would be written; the warning gives
        // that path, ": " and the system's reason, and the directory is left untouched.
        QVERIFY(QDir().mkpath(out + QStringLiteral("/list1.txt")));
        FileDialog::setNextDirectory(out);
        w.save_level_lists(QStringLiteral("trees"));
        QCOMPARE(kinds(), (QStringList { QStringLiteral("folder"), QStringLiteral("warning") }));
        QVERIFY2(Dialogs::requests().last().text.contains(out + QStringLiteral("/list1.txt: ")),
            qPrintable(Dialogs::requests().last().text));
        QVERIFY(QFileInfo(out + QStringLiteral("/list1.txt")).isDir());
    }

    void exportWithNoLists()
    {
        // No level lists and no ignore list leave nothing to export.
        MainWindow &w = openWindow([] {
            Settings::LEVEL_LISTS = {};
            Settings::IGNORE_LIST_PATH = QString();
        });
        w.save_level_lists(QStringLiteral("rows"));
        // Said at once, before any folder is asked for.
        QCOMPARE(kinds(), QStringList { QStringLiteral("warning") });
        QVERIFY(Dialogs::requests().first().text.contains(QStringLiteral("Nothing was written.")));
    }

    void validationFindsDuplicates()
    {
        MainWindow &w = openWindow([this] {
            // go is in list1 and list3, and walks is under walk in list1 and under zoom in list3,
            // so each gives a row. walk and stroll appear only in list1 and give none.
            Settings::LEVEL_LISTS = { writeList(QStringLiteral("list1.txt"), "go\tgoes\nwalk\twalks\nstroll\twalk\n"),
                writeList(QStringLiteral("list2.txt"), "run\truns\n"),
                writeList(QStringLiteral("list3.txt"), "go\tgoing\nzoom\twalks\n") };
            // A word of a level list that is also ignored is no duplicate.
            Settings::IGNORE_LIST_PATH = writeList(QStringLiteral("ignore.txt"), "run\n");
        });
        QList<QStringList> rows;
        QStringList headers;
        QString title;
        // The window calls this with the dialog it built, letting the test check its size, flags
        // and table and copy out every header and cell.
        ValidateDialog::setInspector([&](ValidateDialog &dialog) {
            title = dialog.windowTitle();
            QCOMPARE(dialog.minimumSize(), QSize(400, 200));
            QCOMPARE(dialog.size(), QSize(576, 324));
            QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
            QCOMPARE(dialog.findChild<QDialogButtonBox *>()->standardButtons(), QDialogButtonBox::Ok);
            TableWidgetCopyContents *table = dialog.table();
            QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(table->isSortingEnabled());
            // Column 1 is Entry, sorted descending, so "walks" comes before "go".
            QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);
            QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
            QVERIFY(table->horizontalHeader()->stretchLastSection());
            for (int c = 0; c < table->columnCount(); ++c)
                headers << table->horizontalHeaderItem(c)->text();
            for (int r = 0; r < table->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columnCount(); ++c)
                    cells << table->item(r, c)->text();
                rows << cells;
            }
        });
        child<QAction>(&w, QStringLiteral("actionValidate_Level_Lists"))->trigger();
        // A duplicate result is shown in the validation dialog alone, with no message box.
        QCOMPARE(kinds(), QStringList { QStringLiteral("dialog") });
        QCOMPARE(title, QStringLiteral("Validation Results (Duplicates found)"));
        QCOMPARE(headers,
            (QStringList { QStringLiteral("ID"), QStringLiteral("Entry"), QStringLiteral("Headword(s)"),
                QStringLiteral("Level Lists") }));
        // Sorted by Entry, descending; walk stands in two families of list 1 and once in list 3.
        QCOMPARE(rows,
            (QList<QStringList> { { QStringLiteral("2"), QStringLiteral("walks"),
                                      QStringLiteral("walk [L1], zoom [L3]"), QStringLiteral("1, 3") },
                { QStringLiteral("1"), QStringLiteral("go"), QStringLiteral("go [L1], go [L3]"),
                    QStringLiteral("1, 3") } }));
    }

    void validationIdsSortAsText()
    {
        QByteArray words;
        // Both lists hold the same eleven words a to k, so every word is a duplicate and IDs run
        // from 1 to 11.
        for (char c = 'a'; c <= 'k'; ++c)
            words += QByteArray(1, c) + '\n';
        MainWindow &w = openWindow([&] {
            Settings::LEVEL_LISTS
                = { writeList(QStringLiteral("list1.txt"), words), writeList(QStringLiteral("list2.txt"), words) };
        });
        QStringList ids;
        ValidateDialog::setInspector([&](ValidateDialog &dialog) {
            // Sorting the ID column compares text, so the order is 1, 10, 11, 2 and not numeric.
            dialog.table()->sortItems(0, Qt::AscendingOrder);
            for (int r = 0; r < dialog.table()->rowCount(); ++r)
                ids << dialog.table()->item(r, 0)->text();
        });
        w.validate_level_lists();
        QCOMPARE(ids.size(), 11);
        QCOMPARE(ids.mid(0, 4),
            (QStringList { QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("2") }));
    }

    void validationCase_data()
    {
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("case folded") << true << QStringList { QStringLiteral("dialog") };
        QTest::newRow("case kept") << false << QStringList { QStringLiteral("information") };
    }

    void validationCase()
    {
        QFETCH(bool, ignoreCase);
        QFETCH(QStringList, kinds);
        MainWindow &w = openWindow([&] {
            Settings::LEVEL_LISTS
                = { writeList(QStringLiteral("list1.txt"), "Go\n"), writeList(QStringLiteral("list2.txt"), "go\n") };
        });
        // Set after the window has opened, so validation reads the value when it runs.
        Settings::IGNORE_CASE = ignoreCase;
        QString entry;
        ValidateDialog::setInspector([&](ValidateDialog &dialog) { entry = dialog.table()->item(0, 1)->text(); });
        w.validate_level_lists();
        // The global qualifier reaches the helper, since the fetched QStringList named kinds hides
        // it.
        QCOMPARE(::kinds(), kinds);
        if (ignoreCase) {
            // Folding case merges Go and go into one duplicate entry, shown in lower case.
            QCOMPARE(entry, QStringLiteral("go"));
        } else {
            const Dialogs::Request box = Dialogs::requests().first();
            QCOMPARE(box.title, QStringLiteral("Validation results"));
            QCOMPARE(box.text, QStringLiteral("All level lists are correct."));
            QCOMPARE(box.detail, QStringLiteral("No duplicates were found in the reference lists."));
        }
    }

    void validationReportsUnreadableFiles()
    {
        const QString missing = m_dir.filePath(QStringLiteral("lists/gone.txt"));
        // The path is never written; it is appended to the fixture's two lists, giving the three
        // lists named in the message.
        MainWindow &w = openWindow([&] { Settings::LEVEL_LISTS << missing; });
        w.validate_level_lists();
        QCOMPARE(kinds(), (QStringList { QStringLiteral("scroll"), QStringLiteral("information") }));
        const Dialogs::Request scroll = Dialogs::requests().first();
        QCOMPARE(scroll.title, QStringLiteral("Warning"));
        QCOMPARE(scroll.text,
            QStringLiteral("The following file could not be read during validation.\nSee the error report below."));
        // The detail starts with the unreadable path and a line break, followed by the reason.
        QVERIFY(scroll.detail.startsWith(missing + QLatin1Char('\n')));
        // The lists that were read are not all of them: no claim that every list is correct.
        QCOMPARE(Dialogs::requests().last().text,
            QStringLiteral("No duplicates were found in the level lists that could be read."));
        QCOMPARE(Dialogs::requests().last().detail,
            QStringLiteral("1 of the 3 level lists could not be read and were not checked."));
    }
};

// Creates the application and runs each private slot as a test, with init and cleanup around it
// and one run per row of its _data slot.
QTEST_MAIN(TestMainWindowExports)
#include "test_mainwindowexports.moc"
