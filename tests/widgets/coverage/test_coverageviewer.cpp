/*
 * Exercises one coverage row widget: how a percentage sets its bar, label and valueChanged signal,
 * how its name is taken from a path, how picked colours follow the row's states, when a colour
 * dialog or warning is requested, and what its content dialog shows. init turns on the dialogs'
 * answer mode before each test and cleanup clears the recorded requests, so each test counts only
 * its own requests.
 */
#include "widgets/coverage/CoverageContentDialog.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"

#include "WidgetFixture.h"
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tallymere;

using WidgetFixture::child;

class TestCoverageViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Dialogs::setAnswerMode(true); }
    void cleanup() { Dialogs::clearRequests(); }

    void values_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("readBack");
        // Each case gives the bar's integer value, the label text and what getValue returns: 150
        // fills the bar only to 100, and 99.999 leaves the bar at 99 while the label shows 100.00%
        // and getValue gives 100.
        QTest::newRow("over 100") << 150.0 << 100 << QStringLiteral("(150.00%)") << 150.0;
        QTest::newRow("rounds up in the label only") << 99.999 << 99 << QStringLiteral("(100.00%)") << 100.0;
        QTest::newRow("zero") << 0.0 << 0 << QStringLiteral("(0.00%)") << 0.0;
        QTest::newRow("fraction") << 12.5 << 12 << QStringLiteral("(12.50%)") << 12.5;
    }

    void values()
    {
        QFETCH(double, value);
        QFETCH(int, bar);
        QFETCH(QString, text);
        QFETCH(double, readBack);
        CoverageViewer row(QStringLiteral("/lists/Level 1.txt"), 0);
        QSignalSpy changed(&row, &CoverageViewer::valueChanged);
        row.setValue(value);
        QCOMPARE(child<QProgressBar>(&row, QStringLiteral("progressBarCoverage"))->value(), bar);
        QCOMPARE(child<QLabel>(&row, QStringLiteral("progressBarLabel"))->text(), text);
        QCOMPARE(row.getValue(), readBack);
        QCOMPARE(changed.size(), 1);
        // The valueChanged signal carries the bar's integer value, not the double passed to
        // setValue.
        QCOMPARE(changed.first().first().toInt(), bar);
    }

    void nameAndLayout()
    {
        // The label drops the folder and only the last suffix, and is shown as plain text, so
        // markup such as <i> appears literally.
        CoverageViewer row(QStringLiteral("/lists/<i>1k.family.txt"), 0);
        QCOMPARE(row.getLabel(), QStringLiteral("<i>1k.family"));
        QCOMPARE(child<ElideLabel>(&row, QStringLiteral("checkBoxText"))->text(), row.getLabel());
        QCOMPARE(child<ElideLabel>(&row, QStringLiteral("checkBoxText"))->textFormat(), Qt::PlainText);
        QCOMPARE(child<MyColorLabel>(&row, QStringLiteral("labelColor"))->width(), 15);
        QVERIFY(!child<QProgressBar>(&row, QStringLiteral("progressBarCoverage"))->isTextVisible());
        QCOMPARE(child<MyColorLabel>(&row, QStringLiteral("labelColor"))->styleSheet(),
            QStringLiteral(
                "tallymere--MyColorLabel { border-style: ridge; border: 2px solid grey; background-color: green }"));
        // A row built from a bare title keeps that title as its label.
        QCOMPARE(CoverageViewer(QStringLiteral("Total Coverage")).getLabel(), QStringLiteral("Total Coverage"));
    }

    void stateColours()
    {
        CoverageViewer row(QStringLiteral("/lists/one.txt"), 0);
        row.setChecked(true);
        QSignalSpy colour(&row, &CoverageViewer::colorChanged);
        QSignalSpy clicked(&row, &CoverageViewer::viewerClicked);
        QCOMPARE(row.get_current_state(), QStringLiteral("in_enabled"));

        // A picked colour belongs to the current state only.
        ColorDialog::setNextColor(QColor(QStringLiteral("#12AB34")));
        // Clicking the colour swatch opens the colour dialog, which answers with the colour queued
        // by setNextColor; the row stores it lower-cased and puts it into the bar's style sheet.
        QTest::mouseClick(child<MyColorLabel>(&row, QStringLiteral("labelColor")), Qt::LeftButton);
        QCOMPARE(row.get_color(), QStringLiteral("#12ab34"));
        QVERIFY(child<QProgressBar>(&row, QStringLiteral("progressBarCoverage"))
                    ->styleSheet()
                    .contains(QStringLiteral("background-color: #12ab34")));

        child<QCheckBox>(&row, QStringLiteral("checkBox"))->click(); // untick
        QCOMPARE(clicked.size(), 1);
        // Unticking through the box moves the row to in_disabled and emits viewerClicked once;
        // that state keeps its own default colour, blue, and out_disabled shows red.
        QCOMPARE(row.get_current_state(), QStringLiteral("in_disabled"));
        QCOMPARE(row.get_color(), QStringLiteral("blue"));
        row.set_current_state_by_name(QStringLiteral("out_disabled"));
        QCOMPARE(row.get_color(), QStringLiteral("red"));
        row.set_current_state_by_name(QStringLiteral("in_disabled"));
        child<QCheckBox>(&row, QStringLiteral("checkBox"))->click(); // tick again
        // Going back to in_disabled and ticking again restores the colour picked earlier for
        // in_enabled.
        QCOMPARE(row.get_color(), QStringLiteral("#12ab34"));
        // Five colour changes so far: the pick, the untick, the switch to out_disabled, the switch
        // back and the re-tick.
        QCOMPARE(colour.size(), 5);

        // Setting the tick from code changes neither the flag nor the colour.
        row.setChecked(false);
        QCOMPARE(row.get_current_state(), QStringLiteral("in_enabled"));
        QCOMPARE(colour.size(), 5);
    }

    void cancelledOrForbiddenColourPicking()
    {
        CoverageViewer row(QStringLiteral("/lists/one.txt"), 0);
        QTest::mouseClick(child<MyColorLabel>(&row, QStringLiteral("labelColor")), Qt::LeftButton); // cancelled dialog
        // With no answer queued the dialog counts as cancelled and the colour stays green; the
        // recorded request's text is the colour the dialog started from, white.
        QCOMPARE(row.get_color(), QStringLiteral("green"));
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().text, QStringLiteral("#ffffff"));

        // A row built with false as its third argument refuses colour picking, so the click opens
        // no dialog and the count stays at one.
        CoverageViewer total(QStringLiteral("Total Coverage"), -1, false);
        ColorDialog::setNextColor(Qt::red);
        QTest::mouseClick(child<MyColorLabel>(&total, QStringLiteral("labelColor")), Qt::LeftButton);
        QCOMPARE(Dialogs::requests().size(), 1); // no dialog opened
        QCOMPARE(total.get_color(), QStringLiteral("green"));
        ColorDialog::setNextColor(QColor()); // drop the unused answer
        ColorDialog::getColor(Qt::white, nullptr);
    }

    void disabledTickLeavesRowActive()
    {
        CoverageViewer row(QStringLiteral("/lists/one.txt"), 0);
        row.show();
        // Disabling the row disables only its check box; the row itself stays enabled, so the info
        // button still responds.
        row.setEnabled(false);
        QVERIFY(!child<QCheckBox>(&row, QStringLiteral("checkBox"))->isEnabled());
        QVERIFY(row.isEnabled());
        QVERIFY(child<QToolButton>(&row, QStringLiteral("info_button"))->isEnabled());
        // With no content set, the info button raises a warning request instead of a content
        // dialog.
        child<QToolButton>(&row, QStringLiteral("info_button"))->click();
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("warning"));
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("Warning"));
        QCOMPARE(Dialogs::requests().first().text, QStringLiteral("No data available."));
        row.show_info_button(false);
        QVERIFY(child<QToolButton>(&row, QStringLiteral("info_button"))->isHidden());
    }

    void contentDialog()
    {
        CoverageViewer total(QStringLiteral("Total Coverage"), -1, false);
        // show_list orders the content by frequency, highest first: sat 100, the 10, cat 9, a 2.
        total.setContent({ { QStringLiteral("cat"), 9 }, { QStringLiteral("the"), 10 }, { QStringLiteral("a"), 2 },
            { QStringLiteral("sat"), 100 } });
        // show_list returns the dialog it opened; turning off delete-on-close leaves its deletion
        // to the unique_ptr alone.
        std::unique_ptr<CoverageContentDialog> dialog(total.show_list());
        QVERIFY(dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Coverage Results: Total Coverage"));
        QVERIFY(dialog->isModal());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->size(), QSize(768, 432));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        auto *table = child<TableWidgetCopyContents>(dialog.get(), QStringLiteral("tableWidget"));
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Item"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Frequency"));
        const QStringList words { QStringLiteral("sat"), QStringLiteral("the"), QStringLiteral("cat"),
            QStringLiteral("a") };
        for (int r = 0; r < 4; ++r)
            QCOMPARE(table->item(r, 0)->text(), words.at(r));
        // The frequency cell holds the count as numeric display data, so it reads back as 100
        // through toLongLong.
        QCOMPARE(table->item(0, 1)->data(Qt::DisplayRole).toLongLong(), 100);

        CoverageViewer list(QStringLiteral("/lists/Level 1.txt"), 0);
        list.setContent({ { QStringLiteral("cat"), 1 } });
        std::unique_ptr<CoverageContentDialog> second(list.show_list());
        second->setAttribute(Qt::WA_DeleteOnClose, false);
        // The title uses the total row's label as given, but a list row's file name with its .txt,
        // unlike that row's label.
        QCOMPARE(second->windowTitle(), QStringLiteral("Coverage Results: Level 1.txt"));
    }

    void elidedName()
    {
        // A name wider than its 60-pixel label is cut with an ellipsis and the full name goes into
        // the tooltip; a name that fits is shown whole with no tooltip.
        ElideLabel label(QStringLiteral("a very long level list name that will not fit.txt"));
        label.setFixedWidth(60);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        label.repaint();
        QVERIFY(label.shownText().endsWith(QChar(0x2026)));
        QCOMPARE(label.toolTip(), label.fullText());

        ElideLabel fits(QStringLiteral("1k"));
        fits.setFixedWidth(200);
        fits.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fits));
        fits.repaint();
        QCOMPARE(fits.shownText(), QStringLiteral("1k"));
        QVERIFY(fits.toolTip().isEmpty());
    }
};

QTEST_MAIN(TestCoverageViewer)
#include "test_coverageviewer.moc"
