/*
 * Exercises the target-file list widget, its file-dialog helper and the shared path ordering as Qt
 * Test slots. Each slot builds its own ListWidgetDragDrop or FileIOGUI and feeds it paths in one
 * of four ways: directly, by a simulated drag and drop, by key presses, or through queued dialog
 * answers. It then compares the stored full paths, the visible row texts and the emitted signals
 * with fixed expectations. init puts Dialogs into answer mode before every slot, and cleanup
 * empties the request log afterwards, so each slot reads only its own requests. addFiles is
 * data-driven from addFiles_data.
 */
#include "core/PathOrder.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/FileIOGUI.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
// Collects each row's visible text from top to bottom; rows show only the file name while
// get_file_names returns full paths, so tests check both.
QStringList rowTexts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Delivers a drag-enter and then a drop at the viewport centre, the order a real drag uses; a
// failing QVERIFY here only returns from this helper and marks the test failed, while the calling
// slot keeps running.
void drop(ListWidgetDragDrop &list, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at = list.viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &dropEvent);
    QVERIFY(dropEvent.isAccepted());
}

} // namespace

class TestTargetFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every slot; cleanup runs after it, so the request log that rememberedFolders
    // reads by index starts empty in each slot.
    void init() { Dialogs::setAnswerMode(true); }
    void cleanup() { Dialogs::clearRequests(); }

    // Each row holds the input paths, the expected stored full paths and the expected row texts.
    // The rows cover several rules: extensions match without case and duplicates are dropped;
    // natural order puts File1, file9 and file10 in that sequence; names that compare equal fall
    // back to code-point order, so "A" (0x41) comes before "a" (0x61); a name that is only ".txt",
    // a trailing dot, a ".txt" folder, an empty path and ".docx" under the default extensions are
    // all rejected; the same name in two folders is kept twice, ordered by folder.
    void addFiles_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("fileNames");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("extension case and duplicates")
            << QStringList { QStringLiteral("/d/b.TXT"), QStringLiteral("/d/a.txt"), QStringLiteral("/d/c.Txt"),
                   QStringLiteral("/d/a.txt") }
            << QStringList { QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.TXT"), QStringLiteral("/d/c.Txt") }
            << QStringList { QStringLiteral("a.txt"), QStringLiteral("b.TXT"), QStringLiteral("c.Txt") };
        QTest::newRow("natural order") << QStringList { QStringLiteral("/t/file10.txt"), QStringLiteral("/t/file9.txt"),
            QStringLiteral("/t/File1.txt") }
                                       << QStringList { QStringLiteral("/t/File1.txt"), QStringLiteral("/t/file9.txt"),
                                              QStringLiteral("/t/file10.txt") }
                                       << QStringList { QStringLiteral("File1.txt"), QStringLiteral("file9.txt"),
                                              QStringLiteral("file10.txt") };
        QTest::newRow("equal keys in code-point order")
            << QStringList { QStringLiteral("/t/a.txt"), QStringLiteral("/t/A.txt") }
            << QStringList { QStringLiteral("/t/A.txt"), QStringLiteral("/t/a.txt") }
            << QStringList { QStringLiteral("A.txt"), QStringLiteral("a.txt") };
        QTest::newRow("no extension") << QStringList { QStringLiteral("/t/.txt"), QStringLiteral("/t/txt"),
            QStringLiteral("/t/a.txt."), QStringLiteral("/t.txt/a"), QString(), QStringLiteral("/t/x.docx") }
                                      << QStringList() << QStringList();
        QTest::newRow("same name in two folders")
            << QStringList { QStringLiteral("/y/a.txt"), QStringLiteral("/x/a.txt") }
            << QStringList { QStringLiteral("/x/a.txt"), QStringLiteral("/y/a.txt") }
            << QStringList { QStringLiteral("a.txt"), QStringLiteral("a.txt") };
    }

    // Each add_files call emits one change signal even when nothing is added, and it leaves no
    // current row.
    void addFiles()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, fileNames);
        QFETCH(QStringList, rows);
        ListWidgetDragDrop list;
        QSignalSpy changed(&list, &ListWidgetDragDrop::signalFileListChanged);
        list.add_files(paths);
        QCOMPARE(list.get_file_names(), fileNames);
        QCOMPARE(rowTexts(list), rows);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list.currentRow(), -1);
        // Adding nothing still reports a change.
        list.add_files({});
        QCOMPARE(changed.size(), 2);
        QCOMPARE(list.get_file_names(), fileNames);
    }

    // The setter drops the repeated ".txt" and adds upper-case forms, and the list comes back in
    // code-point order. Upper-case letters sort before lower-case ones, so ".DOCX", ".PDF" and
    // ".TXT" come first.
    void validExtensions()
    {
        ListWidgetDragDrop list;
        list.setValidExtensions(
            { QStringLiteral(".txt"), QStringLiteral(".docx"), QStringLiteral(".pdf"), QStringLiteral(".txt") });
        QCOMPARE(list.validExtensions(),
            (QStringList { QStringLiteral(".DOCX"), QStringLiteral(".PDF"), QStringLiteral(".TXT"),
                QStringLiteral(".docx"), QStringLiteral(".pdf"), QStringLiteral(".txt") }));
    }

    // The target list, the reference lists of the coverage panel and the
    // command line tool order one set of paths alike: natural order, ties in
    // code-point order (not UTF-16 order, which differs above U+FFFF).
    void windowAndToolOrderPathsAlike()
    {
        // U+FF21 is one UTF-16 unit, while U+1F600 is a surrogate pair whose first unit is 0xD83D.
        // Comparing UTF-16 units would put the emoji before U+FF21 (0xD83D < 0xFF21), but
        // code-point order puts it after, so this input catches a comparator that works on raw
        // QString units.
        const QString fullwidthA = QStringLiteral("/t/\uFF21.txt");
        const QString emoji = QStringLiteral("/t/") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(".txt");
        const QStringList given { emoji, QStringLiteral("/t/file10.txt"), fullwidthA, QStringLiteral("/t/a.txt"),
            QStringLiteral("/t/file9.txt"), QStringLiteral("/t/A.txt"), QStringLiteral("/t/File1.txt"),
            QStringLiteral("/t/a.txt"), QStringLiteral("/t/notes.md") };
        const QStringList expected { QStringLiteral("/t/A.txt"), QStringLiteral("/t/a.txt"),
            QStringLiteral("/t/File1.txt"), QStringLiteral("/t/file9.txt"), QStringLiteral("/t/file10.txt"), fullwidthA,
            emoji };

        // The same input goes through four orderings, and each must also drop the duplicate a.txt
        // and notes.md, since neither appears in expected.
        ListWidgetDragDrop targets;
        targets.setValidExtensions({ QStringLiteral(".txt"), QStringLiteral(".docx"), QStringLiteral(".pdf") });
        targets.add_files(given);
        QCOMPARE(targets.get_file_names(), expected);
        CoverageViewers references;
        references.append_files(given);
        QCOMPARE(references.get_file_paths(), expected);
        QCOMPARE(orderTargetPaths(given), expected);
        QCOMPARE(orderLevelListPaths(given), expected);
    }

    // Rows 2 and 0 are selected in that order. The removed-items signal reports c.txt before
    // a.txt, so removal goes from the highest row down and no removal shifts the index of a row
    // still waiting to be removed.
    void removeSelectedHighestFirst()
    {
        ListWidgetDragDrop list;
        list.add_files({ QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.txt"), QStringLiteral("/d/c.txt"),
            QStringLiteral("/d/d.txt") });
        list.item(2)->setSelected(true);
        list.item(0)->setSelected(true);
        QSignalSpy changed(&list, &ListWidgetDragDrop::signalFileListChanged);
        QSignalSpy removed(&list, &ListWidgetDragDrop::signalItemsRemoved);
        list.removeFiles();
        QCOMPARE(list.get_file_names(), (QStringList { QStringLiteral("/d/b.txt"), QStringLiteral("/d/d.txt") }));
        QCOMPARE(rowTexts(list), (QStringList { QStringLiteral("b.txt"), QStringLiteral("d.txt") }));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toStringList(),
            (QStringList { QStringLiteral("/d/c.txt"), QStringLiteral("/d/a.txt") }));

        // With no selection every row goes.
        list.clearSelection();
        // With no selection every remaining row is removed and reported, and a removed path then
        // has no id (-1).
        list.removeFiles();
        QCOMPARE(list.count(), 0);
        QCOMPARE(removed.last().first().toStringList(),
            (QStringList { QStringLiteral("/d/b.txt"), QStringLiteral("/d/d.txt") }));
        QCOMPARE(list.get_id_for_file_name(QStringLiteral("/d/b.txt")), -1);
    }

    // remove_all_files emits only the list-changed signal; unlike removeFiles it never emits
    // signalItemsRemoved.
    void removeAllReportsOnlyTheChange()
    {
        ListWidgetDragDrop list;
        list.add_files({ QStringLiteral("/d/a.txt") });
        QSignalSpy changed(&list, &ListWidgetDragDrop::signalFileListChanged);
        QSignalSpy removed(&list, &ListWidgetDragDrop::signalItemsRemoved);
        list.remove_all_files();
        QCOMPARE(list.count(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(removed.size(), 0);
    }

    void contextMenuAndCopy()
    {
        ListWidgetDragDrop list;
        list.add_files({ QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.txt"), QStringLiteral("/d/c.txt") });
        // Builds a new menu on each call and deletes it through unique_ptr once read; it returns
        // an empty string unless the menu has exactly one action.
        const auto menuText = [&list] {
            std::unique_ptr<QMenu> menu(list.createContextMenu(nullptr));
            return menu->actions().size() == 1 ? menu->actions().first()->text() : QString();
        };
        QCOMPARE(menuText(), QStringLiteral("Remove Item"));
        // The clipboard is seeded first so the test can show that Ctrl+C with no selection leaves
        // it unchanged.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        list.item(1)->setSelected(true);
        QCOMPARE(menuText(), QStringLiteral("Remove Item"));
        list.item(2)->setSelected(true);
        // The label turns plural only from two selected rows up; with none or one selected it
        // reads "Remove Item".
        QCOMPARE(menuText(), QStringLiteral("Remove Items"));
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        // The copy holds the full paths of the selected rows in row order, joined by newlines,
        // with no trailing newline.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/d/b.txt\n/d/c.txt"));

        std::unique_ptr<QMenu> menu(list.createContextMenu(nullptr));
        menu->actions().first()->trigger();
        QCOMPARE(list.get_file_names(), QStringList { QStringLiteral("/d/a.txt") });

        // With nothing selected the entry would take every row: it asks
        // first, and the rows stay unless the answer agrees.
        list.add_files({ QStringLiteral("/d/b.txt") });
        QList<int> asked;
        bool agree = false;
        // The question receives the number of rows the entry would remove (2 here); returning
        // false keeps every row.
        list.setRemoveAllQuestion([&](int rows) {
            asked << rows;
            return agree;
        });
        list.clearSelection();
        // The temporary unique_ptr deletes the menu at the end of the full expression, after
        // trigger has returned.
        std::unique_ptr<QMenu>(list.createContextMenu(nullptr))->actions().first()->trigger();
        QCOMPARE(asked, QList<int> { 2 });
        QCOMPARE(list.count(), 2);
        agree = true;
        std::unique_ptr<QMenu>(list.createContextMenu(nullptr))->actions().first()->trigger();
        QCOMPARE(asked, (QList<int> { 2, 2 }));
        QCOMPARE(list.count(), 0);
    }

    void drops()
    {
        // The folder is named sub.txt so that a directory with an accepted suffix is dropped; its
        // rejection, and that of the https URL, shows that only local files pass.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("sub.txt"));
        QDir().mkpath(folder);
        ListWidgetDragDrop list;
        list.setValidExtensions({ QStringLiteral(".txt"), QStringLiteral(".docx"), QStringLiteral(".pdf") });
        // The widget is shown so its viewport has a real geometry to aim the drop at.
        list.show();
        list.add_files({ QStringLiteral("/d/a.txt") });
        drop(list, { QUrl::fromLocalFile(folder), QUrl(QStringLiteral("https://example.org/x.txt")) });
        QCOMPARE(list.get_file_names(), QStringList { QStringLiteral("/d/a.txt") });
        QCOMPARE(list.currentRow(), -1);

        // Both dropped files are accepted, and row 1, where x.docx ends up in sorted order,
        // becomes current.
        drop(list,
            { QUrl::fromLocalFile(QStringLiteral("/d/x.docx")), QUrl::fromLocalFile(QStringLiteral("/d/y.pdf")) });
        QCOMPARE(list.get_file_names(),
            (QStringList { QStringLiteral("/d/a.txt"), QStringLiteral("/d/x.docx"), QStringLiteral("/d/y.pdf") }));
        QCOMPARE(list.currentRow(), 1);
    }

    // ".valid_documents" expands to one "All Documents" filter over txt, pdf and docx in both
    // cases. ".odt" adds no filter, and "All Files" comes last in each case here. A default
    // FileIOGUI offers text documents only.
    void filters()
    {
        FileIOGUI io({ QStringLiteral(".valid_documents"), QStringLiteral(".txt"), QStringLiteral(".odt"),
            QStringLiteral(".tlysettings") });
        QCOMPARE(io.filters,
            (QStringList { QStringLiteral("All Documents (*.txt *.TXT *.pdf *.PDF *.docx *.DOCX)"),
                QStringLiteral("Text Documents (*.txt *.TXT)"),
                QStringLiteral("Tallymere Settings (*.tlysettings *.TLYSETTINGS)"),
                QStringLiteral("All Files (*.*)") }));
        QCOMPARE(FileIOGUI().filters,
            (QStringList { QStringLiteral("Text Documents (*.txt *.TXT)"), QStringLiteral("All Files (*.*)") }));
        io.validExtensions = { QStringLiteral(".xlsx") };
        // Changing validExtensions does not rebuild the filters by itself; set_file_type does, and
        // filterText joins them with ";;", Qt's file-dialog separator.
        io.set_file_type();
        QCOMPARE(io.filterText(), QStringLiteral("Excel Files (*.xlsx *.XLSX);;All Files (*.*)"));
    }

    // The files are spread over nested subfolders and named in mixed case, with one .doc file that
    // must be skipped.
    void openDirCollectsExtensionsOfAnyCase()
    {
        QTemporaryDir dir;
        TestSupport::writeFile(dir.path(), QStringLiteral("a.txt"), "a");
        TestSupport::writeFile(dir.path(), QStringLiteral("sub/b.pdf"), "b");
        TestSupport::writeFile(dir.path(), QStringLiteral("C.TXT"), "c");
        TestSupport::writeFile(dir.path(), QStringLiteral("d.doc"), "d");
        TestSupport::writeFile(dir.path(), QStringLiteral("sub/deeper/a10.docx"), "e");
        TestSupport::writeFile(dir.path(), QStringLiteral("sub/deeper/a9.docx"), "e");
        TestSupport::writeFile(dir.path(), QStringLiteral("sub/REPORT.PDF"), "f");
        TestSupport::writeFile(dir.path(), QStringLiteral("e.Docx"), "g");
        FileIOGUI io({ QStringLiteral(".valid_documents"), QStringLiteral(".txt"), QStringLiteral(".pdf"),
            QStringLiteral(".docx") });
        // Queues the folder that the next directory dialog returns. The second open_dir has
        // nothing queued, acts as a cancel, returns nothing and keeps load_directory.
        FileDialog::setNextDirectory(dir.path());
        // The collection descends into subfolders, matches extensions without case and orders
        // whole paths naturally, so a9.docx precedes a10.docx and root files precede sub/.
        QCOMPARE(io.open_dir(nullptr, QStringLiteral("Open Folder")),
            (QStringList { dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("C.TXT")),
                dir.filePath(QStringLiteral("e.Docx")), dir.filePath(QStringLiteral("sub/b.pdf")),
                dir.filePath(QStringLiteral("sub/deeper/a9.docx")), dir.filePath(QStringLiteral("sub/deeper/a10.docx")),
                dir.filePath(QStringLiteral("sub/REPORT.PDF")) }));
        QCOMPARE(io.load_directory, dir.path());
        QCOMPARE(io.open_dir(nullptr, QStringLiteral("Open Folder")), QStringList()); // cancelled
        QCOMPARE(io.load_directory, dir.path());
    }

    void rememberedFolders()
    {
        QTemporaryDir dir;
        const QString first = TestSupport::writeFile(dir.path(), QStringLiteral("one/x10.txt"), "x");
        const QString second = TestSupport::writeFile(dir.path(), QStringLiteral("one/x9.txt"), "x");
        FileIOGUI io;
        // Before any dialog has run, the load folder is the home directory.
        QCOMPARE(io.load_directory, QDir::homePath());
        FileDialog::setNextFileNames({ first, second });
        // The chosen files come back in natural order (x9 before x10), and load_directory becomes
        // their folder.
        QCOMPARE(io.open_files(nullptr, QStringLiteral("Open Files")), (QStringList { second, first }));
        QCOMPARE(io.load_directory, dir.filePath(QStringLiteral("one")));
        // A cancelled dialog leaves the folder, so the next one starts there too.
        QVERIFY(io.open_files(nullptr, QStringLiteral("Open Files")).isEmpty());
        QVERIFY(io.open_file(nullptr, QStringLiteral("Open File")).isEmpty());
        // Requests 1 and 2 are the two cancelled dialogs, and both started in one/.
        QCOMPARE(Dialogs::requests().at(1).text, dir.filePath(QStringLiteral("one")));
        QCOMPARE(Dialogs::requests().at(2).text, dir.filePath(QStringLiteral("one")));

        io.save_directory = dir.path();
        FileDialog::setNextFileName(dir.filePath(QStringLiteral("one/out.tsv")));
        // The save dialog starts at save_directory joined with the suggested name. After saving,
        // both the save and load folders become the saved file's folder.
        QCOMPARE(io.save_file(nullptr, QStringLiteral("Save"), QStringLiteral("out.tsv")),
            dir.filePath(QStringLiteral("one/out.tsv")));
        QCOMPARE(Dialogs::requests().last().text, dir.filePath(QStringLiteral("out.tsv")));
        QCOMPARE(io.save_directory, dir.filePath(QStringLiteral("one")));
        QCOMPARE(io.load_directory, dir.filePath(QStringLiteral("one")));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTargetFiles)
#include "test_targetfiles.moc"
