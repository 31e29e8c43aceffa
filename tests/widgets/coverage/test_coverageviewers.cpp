/*
 * Exercises the coverage panel that holds a total row, one row per reference list, an ignored row
 * and a not-in-lists row: how files are added, filtered and sorted, how colours follow ticks and
 * the colour mode, how closing lists rebuilds the rows, how per-level values add up to the total,
 * how coverage statistics are shared out to the rows by level, and how dropped files are taken in.
 * init turns on the dialogs' answer mode before each test.
 */
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/shared/Dialogs.h"

#include "TestSupport.h"
#include "WidgetFixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

using namespace tallymere;

using WidgetFixture::child;

class TestCoverageViewers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Dialogs::setAnswerMode(true); }

    void emptyPanel()
    {
        CoverageViewers panel;
        // The ignored row takes the level just past the lists and the not-in-lists row the one
        // after: 0 and 1 with no lists, 3 and 4 with three lists.
        QCOMPARE(panel.get_ignore_list_id(), 0);
        QCOMPARE(panel.get_out_list_id(), 1);
        QCOMPARE(panel.isIn(), false);
        // Outside colour mode the ignored level shows green and the not-in-lists level orange.
        QCOMPARE(panel.get_level_color_pairs(),
            (LevelColorPairs { { 0, QStringLiteral("green") }, { 1, QStringLiteral("orange") } }));
        // total, gap, gap, ignored, not in lists, stretch
        auto *layout = child<CoverageViewer>(&panel, QStringLiteral("total_viewer"))->parentWidget()->layout();
        QCOMPARE(layout->count(), 6);
        QCOMPARE(layout->itemAt(0)->widget(), child<CoverageViewer>(&panel, QStringLiteral("total_viewer")));
        QCOMPARE(layout->itemAt(1)->spacerItem()->sizeHint().height(), 12);
        QCOMPARE(layout->itemAt(2)->spacerItem()->sizeHint().height(), 12);
        QCOMPARE(layout->itemAt(3)->widget(), child<CoverageViewer>(&panel, QStringLiteral("ignore_viewer")));
        QCOMPARE(layout->itemAt(4)->widget(), child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer")));
        // The ignored row starts ticked, the not-in-lists row unticked with its box disabled, and
        // the total row's box is hidden.
        QVERIFY(child<CoverageViewer>(&panel, QStringLiteral("ignore_viewer"))->isChecked());
        QVERIFY(!child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer"))->isChecked());
        QVERIFY(!child<QCheckBox>(
            child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer")), QStringLiteral("checkBox"))
                     ->isEnabled());
        QVERIFY(
            child<QCheckBox>(child<CoverageViewer>(&panel, QStringLiteral("total_viewer")), QStringLiteral("checkBox"))
                ->isHidden());
        QCOMPARE(panel.neutralColor(), QStringLiteral("black"));
    }

    void neutralColour()
    {
        // A dark window with light text gives white as the neutral colour, a light window with
        // black text gives black.
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        QCOMPARE(CoverageViewers::neutralColorFor(dark), QStringLiteral("white"));
        QPalette light;
        light.setColor(QPalette::Window, QColor(240, 240, 240));
        light.setColor(QPalette::WindowText, Qt::black);
        QCOMPARE(CoverageViewers::neutralColorFor(light), QStringLiteral("black"));
    }

    void naturalOrderAndDuplicates()
    {
        CoverageViewers panel;
        QSignalSpy changed(&panel, &CoverageViewers::signalFileListChanged);
        // Only .txt files, in any letter case, are kept, and they are sorted naturally and without
        // regard to case: List2, list9, list10, Z.TXT.
        panel.append_files(TestSupport::texts(
            { "/l/list10.txt", "/l/list9.txt", "/l/List2.txt", "/l/x.text", "/l/y.docx", "/l/Z.TXT" }));
        QCOMPARE(panel.get_file_paths(),
            TestSupport::texts({ "/l/List2.txt", "/l/list9.txt", "/l/list10.txt", "/l/Z.TXT" }));
        QCOMPARE(
            panel.findChildren<CoverageViewer *>(QRegularExpression(QStringLiteral("^reflist_viewer_\\d+$"))).size(),
            4);
        // Rows are named reflist_viewer_ plus their index in that order, which is also their id,
        // so index 2 is list10.
        QCOMPARE(
            child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_2"))->getLabel(), QStringLiteral("list10"));
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_2"))->getId(), 2);
        // This append of several files emits signalFileListChanged once.
        QCOMPARE(changed.size(), 1);

        // In colour mode each list row gets its own colour, followed by green for the ignored row
        // and black for the not-in-lists row.
        panel.toggle_colors(true);
        QCOMPARE(panel.get_colors(),
            (QStringList { QStringLiteral("#ff6666"), QStringLiteral("#b2ff66"), QStringLiteral("#66ffff"),
                QStringLiteral("#b266ff"), QStringLiteral("green"), QStringLiteral("black") }));

        // A picked colour and an unticked row are lost when the lists are rebuilt.
        child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_0"))
            ->change_state_color(QStringLiteral("#123456"));
        child<QCheckBox>(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_1")), QStringLiteral("checkBox"))
            ->click();
        // Adding a path already present still rebuilds the rows, which drops the pick and the
        // untick, while the count stays at four.
        panel.append_files(TestSupport::texts({ "/l/list9.txt" }));
        QCOMPARE(panel.get_file_paths().size(), 4);
        QCOMPARE(
            child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_0"))->get_color(), QStringLiteral("#ff6666"));
        QVERIFY(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_1"))->isChecked());
        QCOMPARE(
            child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_1"))->get_color(), QStringLiteral("#b2ff66"));
    }

    void coloursFollowTicksAndMode()
    {
        CoverageViewers panel;
        panel.append_files(TestSupport::texts({ "/l/a.txt", "/l/b.txt", "/l/c.txt" }));
        QSignalSpy colour(&panel, &CoverageViewers::viewerColorChanged);
        QSignalSpy clicked(&panel, &CoverageViewers::viewerClicked);
        panel.toggle_colors(true);
        // Five colour changes, the count of list rows plus the ignored and not-in-lists rows.
        QCOMPARE(colour.size(), 5);
        child<QCheckBox>(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_1")), QStringLiteral("checkBox"))
            ->click();
        QCOMPARE(clicked.size(), 1);
        // Unticking list 1 turns its level's colour black even in colour mode.
        QCOMPARE(panel.get_level_color_pairs().at(1).second, QStringLiteral("black"));
        panel.toggle_colors(false);
        // Without colour mode the ticked lists show black, the unticked one red, the ignored row
        // green and the not-in-lists row orange.
        QCOMPARE(panel.get_colors(),
            (QStringList { QStringLiteral("black"), QStringLiteral("red"), QStringLiteral("black"),
                QStringLiteral("green"), QStringLiteral("orange") }));
    }

    void closeFiles()
    {
        CoverageViewers panel;
        panel.append_files(TestSupport::texts({ "/l/a.txt", "/l/b.txt", "/l/c.txt" }));
        QSignalSpy changed(&panel, &CoverageViewers::signalFileListChanged);
        panel.close_files(); // every list ticked: nothing goes, still rebuilt
        QCOMPARE(panel.get_number_of_ref_lists(), 3);
        QCOMPARE(changed.size(), 1);
        child<QCheckBox>(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_0")), QStringLiteral("checkBox"))
            ->click();
        child<QCheckBox>(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_2")), QStringLiteral("checkBox"))
            ->click();
        // close_files drops only unticked lists, so unticking a and c leaves b.
        panel.close_files();
        QCOMPARE(panel.get_file_paths(), TestSupport::texts({ "/l/b.txt" }));
        panel.close_all_files();
        QCOMPARE(panel.get_number_of_ref_lists(), 0);
        // Three rebuilds in all: the close with nothing unticked, the close of a and c, and
        // close_all_files.
        QCOMPARE(changed.size(), 3);
        // Closing every list leaves the six layout items of an empty panel.
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("total_viewer"))->parentWidget()->layout()->count(), 6);
    }

    void valuesAndTotal()
    {
        CoverageViewers panel;
        panel.append_files(TestSupport::texts({ "/l/a.txt", "/l/b.txt", "/l/c.txt" }));
        // Level 7 has no row, so it is not part of the total; the three thirds show as 99.99%.
        panel.add_values({ { 0, 100.0 / 3 }, { 1, 100.0 / 3 }, { 2, 100.0 / 3 }, { 7, 50.0 } });
        QCOMPARE(child<QLabel>(
                     child<CoverageViewer>(&panel, QStringLiteral("total_viewer")), QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(99.99%)"));
        // The total adds the lists and the ignored row but not the not-in-lists row: 10 + 20 + 30
        // + 5 = 65.
        panel.add_values({ { 0, 10.0 }, { 1, 20.0 }, { 2, 30.0 }, { 3, 5.0 }, { 4, 35.0 } });
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("total_viewer"))->getValue(), 65.0);
        child<QCheckBox>(child<CoverageViewer>(&panel, QStringLiteral("ignore_viewer")), QStringLiteral("checkBox"))
            ->click(); // ignored share leaves the total
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("total_viewer"))->getValue(), 60.0);
        child<QCheckBox>(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_0")), QStringLiteral("checkBox"))
            ->click();
        // Unticking list 0 takes its 10 away as well, 60 - 10 = 50, while the not-in-lists row
        // keeps its own 35.
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("total_viewer"))->getValue(), 50.0);
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer"))->getValue(), 35.0);

        child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer"))->setContent({ { QStringLiteral("zyx"), 2 } });
        // reset_all clears the content and zeroes the label of every row, the not-in-lists and
        // total rows included.
        panel.reset_all();
        QVERIFY(child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer"))->getContent().isEmpty());
        QCOMPARE(child<QLabel>(child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer")),
                     QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(0.00%)"));
        QCOMPARE(child<QLabel>(
                     child<CoverageViewer>(&panel, QStringLiteral("total_viewer")), QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(0.00%)"));
    }

    void setCoverageSharesOutTheStats()
    {
        CoverageViewers panel;
        panel.append_files(TestSupport::texts({ "/l/a.txt", "/l/b.txt" }));
        // Builds one statistics row with the level, token and token_count keys that set_coverage
        // shares out.
        const auto row = [](int level, const char *token, qint64 count) {
            return Row { { QStringLiteral("level"), level }, { QStringLiteral("token"), QString::fromUtf8(token) },
                { QStringLiteral("token_count"), count } };
        };
        // Levels: lists 0 and 1, ignored 2, not in lists 3.
        const CoverageStats stats { { { 0, 40.0 }, { 1, 10.0 }, { 2, 20.0 }, { 3, 30.0 } },
            { row(0, "cat", 3), row(0, "cats", 1), row(1, "dog", 1), row(2, "the", 2), row(3, "on", 3) } };
        // The ignored row's stale content is replaced by set_coverage, not added to.
        child<CoverageViewer>(&panel, QStringLiteral("ignore_viewer"))->setContent({ { QStringLiteral("stale"), 9 } });
        panel.set_coverage(stats);
        // Five statistics rows give five types, and their counts 3 + 1 + 1 + 2 + 3 give ten
        // tokens.
        QCOMPARE(coverageTypeCount(stats), 5);
        QCOMPARE(coverageTokenCount(stats), 10);

        // Each row's content maps the tokens of its level to their counts, and the total row gets
        // all five.
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_0"))->getContent(),
            (CoverageContent { { QStringLiteral("cat"), 3 }, { QStringLiteral("cats"), 1 } }));
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_1"))->getContent(),
            (CoverageContent { { QStringLiteral("dog"), 1 } }));
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("ignore_viewer"))->getContent(),
            (CoverageContent { { QStringLiteral("the"), 2 } }));
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer"))->getContent(),
            (CoverageContent { { QStringLiteral("on"), 3 } }));
        QCOMPARE(child<CoverageViewer>(&panel, QStringLiteral("total_viewer"))->getContent().size(), 5);
        QCOMPARE(child<QLabel>(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_0")),
                     QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(40.00%)"));
        QCOMPARE(child<QLabel>(child<CoverageViewer>(&panel, QStringLiteral("outlist_viewer")),
                     QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(30.00%)"));
        // The total shows 70%: lists 40 + 10 plus ignored 20, without the 30 not in lists.
        QCOMPARE(child<QLabel>(
                     child<CoverageViewer>(&panel, QStringLiteral("total_viewer")), QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(70.00%)"));

        // Empty stats clear every row.
        panel.set_coverage(CoverageStats {});
        QVERIFY(child<CoverageViewer>(&panel, QStringLiteral("total_viewer"))->getContent().isEmpty());
        QVERIFY(child<CoverageViewer>(&panel, QStringLiteral("reflist_viewer_0"))->getContent().isEmpty());
        QCOMPARE(child<QLabel>(
                     child<CoverageViewer>(&panel, QStringLiteral("total_viewer")), QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(0.00%)"));
    }

    void dropLists()
    {
        CoverageViewers panel;
        panel.show();
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(QStringLiteral("/l/a.txt")), QUrl::fromLocalFile(QStringLiteral("/l/b.TXT")),
            QUrl::fromLocalFile(QStringLiteral("/l/c.Txt")), QUrl::fromLocalFile(QStringLiteral("/l/d.docx")) });
        // The drag carrying file URLs is accepted; on the drop only the .txt files in any letter
        // case are appended, so d.docx is skipped.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &drop);
        QCOMPARE(panel.get_file_paths(), TestSupport::texts({ "/l/a.txt", "/l/b.TXT", "/l/c.Txt" }));
    }
};

QTEST_MAIN(TestCoverageViewers)
#include "test_coverageviewers.moc"
