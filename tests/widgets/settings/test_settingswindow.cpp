/*
 * Qt Test cases that drive a SettingsWindow through its child widgets, found by object name, and
 * check what it writes into the static Settings values. Before each case, init restores the
 * default Settings and puts Dialogs into answer mode with an empty request log. Warnings and
 * questions are then recorded instead of shown, and the window's first page and fields start from
 * known values. The radio and press helpers stand in for user clicks. The cases cover the opening
 * state, the remembered page, OK against Cancel, refused token definitions and the question asked
 * about costly ones.
 */
#include "config/Settings.h"
#include "text/TokenDefinitionProbe.h"
#include "widgets/settings/SettingsWindow.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/WebGripSplitter.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

class TestSettingsWindow : public QObject
{
    Q_OBJECT

    static QRadioButton *radio(const SettingsWindow &w, const char *name)
    {
        // Looks the button up by object name, so a renamed widget in the window breaks every case
        // that uses it.
        return child<QRadioButton>(&w, QLatin1String(name));
    }

    static void press(const SettingsWindow &w, QDialogButtonBox::StandardButton which)
    {
        // Clicking the standard button goes through the same accept or reject path a user's click
        // would take.
        child<QDialogButtonBox>(&w, QStringLiteral("buttonBox"))->button(which)->click();
    }

private Q_SLOTS:
    // Qt Test runs init before every test function. The reset is needed because OK writes into
    // static Settings, and the page row is stored even on Cancel, so one case's changes would
    // otherwise leak into the next.
    void init()
    {
        Settings::reset_to_defaults();
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
    }

    void opensWithTheDefaults()
    {
        SettingsWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Global Settings"));
        QCOMPARE(w.size(), QSize(778, 428));
        QCOMPARE(child<WebGripSplitter>(&w, QStringLiteral("splitterSettings"))->handleWidth(), 16);
        auto *pages = child<QListWidget>(&w, QStringLiteral("listWidgetSettings"));
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->item(0)->text(), QStringLiteral("Display settings"));
        QCOMPARE(pages->item(1)->text(), QStringLiteral("Word settings"));
        QVERIFY(pages->minimumWidth() >= 200);
        QCOMPARE(pages->currentRow(), 0);
        QCOMPARE(child<QStackedWidget>(&w, QStringLiteral("stackedWidgetSettings"))->currentIndex(), 0);
        QVERIFY(radio(w, "radioButtonShowNonLevels")->isChecked());
        QVERIFY(!radio(w, "radioButtonShowLevels")->isChecked());
        QVERIFY(radio(w, "radioButtonFileProfiler")->isChecked());
        QVERIFY(!radio(w, "radioButtonStatsViewer")->isChecked());
        // The default token definition is one or more characters carrying the Unicode letter
        // property.
        QCOMPARE(child<QLineEdit>(&w, QStringLiteral("lineEditTokenDefinition"))->text(), QStringLiteral("[\\p{L}]+"));
        QVERIFY(radio(w, "radioButtonCaseInsensitive")->isChecked());
        QVERIFY(!radio(w, "radioButtonCaseSensitive")->isChecked());

        // The display and tab pairs are exclusive each within its own group only.
        radio(w, "radioButtonShowLevels")->click();
        // Clicking Show levels clears Show non-levels, while the tab pair checked on the next line
        // keeps its own choice.
        QVERIFY(!radio(w, "radioButtonShowNonLevels")->isChecked());
        QVERIFY(radio(w, "radioButtonFileProfiler")->isChecked());
        radio(w, "radioButtonCaseSensitive")->click();
        QVERIFY(!radio(w, "radioButtonCaseInsensitive")->isChecked());
    }

    void remembersThePageEvenOnCancel()
    {
        {
            SettingsWindow w;
            child<QListWidget>(&w, QStringLiteral("listWidgetSettings"))->setCurrentRow(1);
            QCOMPARE(child<QStackedWidget>(&w, QStringLiteral("stackedWidgetSettings"))->currentIndex(), 1);
            // Changing the page writes DEFAULT_SETTING_ROW at once, before any button is pressed,
            // which is why Cancel cannot undo it.
            QCOMPARE(Settings::DEFAULT_SETTING_ROW, 1);
            press(w, QDialogButtonBox::Cancel);
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        // A new window reads the stored row, so it opens on the word page.
        SettingsWindow again;
        QCOMPARE(child<QListWidget>(&again, QStringLiteral("listWidgetSettings"))->currentRow(), 1);
        QCOMPARE(child<QStackedWidget>(&again, QStringLiteral("stackedWidgetSettings"))->currentIndex(), 1);

        // A row the dialog has no page for opens the first page.
        Settings::DEFAULT_SETTING_ROW = 7;
        SettingsWindow unknown;
        QCOMPARE(child<QListWidget>(&unknown, QStringLiteral("listWidgetSettings"))->currentRow(), 0);
        // The out-of-range row only picks the first page; the window does not write 0 back.
        QCOMPARE(Settings::DEFAULT_SETTING_ROW, 7);
    }

    void okStoresAndCancelKeeps()
    {
        {
            SettingsWindow w;
            child<QLineEdit>(&w, QStringLiteral("lineEditTokenDefinition"))->setText(QStringLiteral("[\\w']+"));
            radio(w, "radioButtonCaseSensitive")->click();
            radio(w, "radioButtonShowLevels")->click();
            radio(w, "radioButtonStatsViewer")->click();
            press(w, QDialogButtonBox::Cancel);
        }
        // After Cancel none of the four edits has reached Settings.
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[\\p{L}]+"));
        QVERIFY(Settings::IGNORE_CASE);
        QVERIFY(!Settings::SHOW_LEVELS);
        QCOMPARE(Settings::DEFAULT_TAB, 0);

        SettingsWindow w;
        child<QLineEdit>(&w, QStringLiteral("lineEditTokenDefinition"))->setText(QStringLiteral("[\\w']+"));
        radio(w, "radioButtonCaseSensitive")->click();
        radio(w, "radioButtonShowLevels")->click();
        radio(w, "radioButtonStatsViewer")->click();
        press(w, QDialogButtonBox::Ok);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[\\w']+"));
        QVERIFY(!Settings::IGNORE_CASE);
        QVERIFY(Settings::SHOW_LEVELS);
        // DEFAULT_TAB is 1 for the stats viewer choice and 0 for the file profiler.
        QCOMPARE(Settings::DEFAULT_TAB, 1);
        // A plain valid definition passes without any warning or question.
        QVERIFY(Dialogs::requests().isEmpty());
    }

    // The expected messages carry the expression engine's own error text and offset. For example,
    // "[a-" fails at offset 3, its end, and "\p{Letterish}+" at offset 13, just past the closing
    // brace.
    void okRefusesAnUnusableDefinition_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("message");
        QTest::newRow("emptied") << QString()
                                 << QStringLiteral("The token definition is empty. Enter a regular expression that "
                                                   "matches one token.");
        QTest::newRow("unclosed class") << QStringLiteral("[a-")
                                        << QStringLiteral("The token definition is not a valid regular expression:\n"
                                                          "missing terminating ] for character class at offset 3");
        QTest::newRow("unknown property") << QStringLiteral("\\p{Letterish}+")
                                          << QStringLiteral("The token definition is not a valid regular expression:\n"
                                                            "unknown property after \\P or \\p at offset 13");
    }

    void okRefusesAnUnusableDefinition()
    {
        QFETCH(QString, definition);
        QFETCH(QString, message);
        SettingsWindow w;
        // The window is shown so that isVisible can later prove the refused OK left it open.
        w.show();
        child<QLineEdit>(&w, QStringLiteral("lineEditTokenDefinition"))->setText(definition);
        // Case sensitivity is changed too, so the check on IGNORE_CASE shows that a refusal stores
        // nothing at all, not just no definition.
        radio(w, "radioButtonCaseSensitive")->click();
        press(w, QDialogButtonBox::Ok);
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("warning"));
        QCOMPARE(Dialogs::requests().first().text, message);
        QVERIFY(w.isVisible());
        // On refusal the window switches to the word page, index 1, where the faulty field is.
        QCOMPARE(child<QStackedWidget>(&w, QStringLiteral("stackedWidgetSettings"))->currentIndex(), 1);
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[\\p{L}]+"));
        QVERIFY(Settings::IGNORE_CASE);
    }

    // The costly column must agree with TokenDefinitionProbe, since the test checks it against the
    // probe before it opens the window.
    void okWarnsOfACostlyDefinition_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<bool>("costly");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("backtracking, kept") << QStringLiteral("(a|a)*b|\\p{L}+") << true << QMessageBox::Yes;
        QTest::newRow("backtracking, withdrawn") << QStringLiteral("(a|a)*b|\\p{L}+") << true << QMessageBox::No;
        QTest::newRow("nested repeats") << QStringLiteral("(\\w+\\s?)+$|\\w+") << true << QMessageBox::No;
        QTest::newRow("plain") << QStringLiteral("[A-Za-z]+(?:'[a-z]+)?") << false << QMessageBox::No;
    }

    // A new definition is tried on a sample text first: one the expression
    // engine gives up on is used only when the user says so.
    void okWarnsOfACostlyDefinition()
    {
        QFETCH(QString, definition);
        QFETCH(bool, costly);
        QFETCH(QMessageBox::StandardButton, answer);
        // Checking the probe first means a wrong data row fails here, not later as a puzzling
        // dialog result.
        QCOMPARE(TokenDefinitionProbe::probe(definition).isSlow(), costly);
        SettingsWindow w;
        w.show();
        child<QLineEdit>(&w, QStringLiteral("lineEditTokenDefinition"))->setText(definition);
        // The prepared answer is used only if the window asks a question. For the plain row none
        // is asked.
        MessageBox::setNextAnswer(answer);
        press(w, QDialogButtonBox::Ok);
        if (!costly) {
            QVERIFY(Dialogs::requests().isEmpty());
            QCOMPARE(Settings::TOKEN_DEFINITION, definition);
            return;
        }
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("question"));
        QVERIFY(Dialogs::requests().first().text.startsWith(QStringLiteral("The token definition is costly.")));
        // Yes lets OK go through and close the window. No withdraws the definition and leaves the
        // window open.
        QCOMPARE(w.isVisible(), answer != QMessageBox::Yes);
        QCOMPARE(Settings::TOKEN_DEFINITION, answer == QMessageBox::Yes ? definition : QStringLiteral("[\\p{L}]+"));
    }
};

// QTEST_MAIN supplies main, creates the application object and runs every private slot as a test.
QTEST_MAIN(TestSettingsWindow)
#include "test_settingswindow.moc"
