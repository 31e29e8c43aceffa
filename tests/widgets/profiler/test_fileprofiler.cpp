/*
 * Drives a FileProfiler view over a store that is built afresh for each test with level colours,
 * and checks how it loads a file or typed text, colours its tokens by level, and reports coverage
 * and progress through its signals. Dialogs are put in answer mode and their requests are
 * recorded, so tests read Dialogs::requests() instead of looking at windows. profileFile starts a
 * load and waits until storeBusy() turns false, since reading and profiling run asynchronously.
 * Other tests cover refused overlapping runs, unreadable and cancelled reads, the release of
 * workers, selection statistics, the ignore-word list and the context menu.
 */
#include "config/Settings.h"
#include "profiling/LoadFileProfile.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/profiler/WidgetListWidgetCopyAll.h"
#include "widgets/shared/Dialogs.h"

#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// Under "Non-List Words": lists neutral, ignored green, out of lists orange.
const LevelColorPairs nonListColours { { 0, QStringLiteral("black") }, { 1, QStringLiteral("black") },
    { 2, QStringLiteral("green") }, { 3, QStringLiteral("orange") } };

void selectWord(QTextEdit *edit, const QString &word)
{
    // Selects the first whole-word match from the document's start.
    edit->setTextCursor(edit->document()->find(word, 0, QTextDocument::FindWholeWords));
}
} // namespace

class TestFileProfiler : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<StoreConnection> m_con;
    std::unique_ptr<FileProfiler> m_view;

    QString writeText(const QString &name, const QByteArray &text)
    {
        return TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/") + name, text);
    }

    void profileFile(const QString &path)
    {
        // Row 0 stands for a selected row; with -1 the view does nothing, as
        // unreadableFileChangesNothing shows.
        m_view->add_file_to_profile(0, path);
        // The load is asynchronous; storeBusy() turns false only once the run has ended.
        QTRY_VERIFY(!m_view->storeBusy());
    }

private Q_SLOTS:
    void init()
    {
        Dialogs::setAnswerMode(true);
        // Clearing the log makes each test's request counts start at zero.
        Dialogs::clearRequests();
        WidgetFixture::configure(m_dir);
        m_con = WidgetFixture::openStore();
        WidgetFixture::buildTables(*m_con, nonListColours);
        m_view = std::make_unique<FileProfiler>(*m_con);
    }

    void cleanup()
    {
        // The view is destroyed before the store connection it was built on.
        m_view.reset();
        m_con.reset();
    }

    void profilesAFileInColour()
    {
        const QString path = writeText(QStringLiteral("story.txt"), "The cat sat on a <b>mat</b> & Dogs ran.\nthe end");
        QSignalSpy reset(m_view.get(), &FileProfiler::signalUpdateCoverage);
        QSignalSpy coverage(m_view.get(), &FileProfiler::signalShowCoverage);
        QSignalSpy progress(m_view.get(), &FileProfiler::signalProgress);
        profileFile(path);
        QVERIFY(Dialogs::requests().isEmpty());
        QCOMPARE(m_view->shownFile(), std::optional<QString>(path));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTargetFile"))->text(), QStringLiteral("story.txt"));
        // The panel is reset when the load starts, then given the worker's coverage:
        // 12 tokens, 2 at each list and at the ignore level, 6 out of the lists.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(reset.first().first().toString(), QString());
        QCOMPARE(coverage.size(), 1);
        const auto shown = coverage.first().first().value<CoverageStats>();
        QCOMPARE(shown.coverage.keys(), (QList<int> { 0, 1, 2, 3 }));
        // Out of the lists: 6 of 12 tokens, so coverage values are percentages.
        QCOMPARE(shown.coverage.value(3), 50.0);
        // The two ignored tokens, "The" and "the": 2 of 12, as a percentage.
        QCOMPARE(shown.coverage.value(2), 200.0 / 12.0);
        // The first progress value is -1 and the last is 100.
        QCOMPARE(progress.first().first().toInt(), -1);
        QCOMPARE(progress.last().first().toInt(), 100);

        QTextDocument *doc = child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->document();
        // Markup and symbols stay in the shown text exactly as they were read.
        QCOMPARE(doc->toPlainText(), QStringLiteral("The cat sat on a <b>mat</b> & Dogs ran.\nthe end"));
        QCOMPARE(WidgetFixture::colourOf(doc, QStringLiteral("cat")), QColor(Qt::black));
        QCOMPARE(WidgetFixture::colourOf(doc, QStringLiteral("Dogs")), QColor(Qt::black));
        QCOMPARE(WidgetFixture::colourOf(doc, QStringLiteral("The")), QColor(QStringLiteral("green")));
        QCOMPARE(WidgetFixture::colourOf(doc, QStringLiteral("on")), QColor(QStringLiteral("orange")));
        // The tag name inside "<b>" is a token too, coloured as out of the lists.
        QCOMPARE(WidgetFixture::colourOf(doc, QStringLiteral("b")), QColor(QStringLiteral("orange")));
        // The editor's font takes its point size from the TextEditor control.
        QCOMPARE(child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->currentFont().pointSize(),
            child<TextEditor>(m_view.get(), QStringLiteral("textEditor"))->pointSize());
    }

    // A long text is shown before its whole coloured document is built; the
    // run ends, and its one final progress of 100 comes, only once that is shown.
    void longTextRunEndsWhenItsWholeColouredTextIsShown()
    {
        QByteArray words;
        for (int i = 0; i < 12000; ++i)
            words += "cat on ";
        // Ending on "on" means the last character is orange only once the whole document has been
        // coloured.
        words += "on";
        const QString path = writeText(QStringLiteral("long.txt"), words);
        auto *edit = child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"));
        bool wholeWhenEnded = false;
        int ends = 0;
        connect(m_view.get(), &FileProfiler::signalProgress, this, [&](int value) {
            if (value != 100)
                return;
            ++ends;
            QTextCursor last(edit->document());
            last.movePosition(QTextCursor::End);
            last.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            // At the moment of 100, the editor must be writable again and the last character
            // already orange.
            wholeWhenEnded = !edit->isReadOnly() && last.charFormat().foreground().color() == QColor("orange");
        });
        profileFile(path);
        // Only one 100 arrives for the whole run, not one per stage.
        QCOMPARE(ends, 1);
        QVERIFY(wholeWhenEnded);
        QCOMPARE(edit->toPlainText(), QString::fromLatin1(words));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("on")), QColor(QStringLiteral("orange")));
    }

    void refusesASecondRunWhileOneIsPending()
    {
        const QString first = writeText(QStringLiteral("a.txt"), "cat sat");
        const QString second = writeText(QStringLiteral("b.txt"), "dog");
        // The first file is being read, then profiled: both requests wait.
        m_view->add_file_to_profile(0, first);
        // The view is busy as soon as the call returns, before the file has been read.
        QVERIFY(m_view->storeBusy());
        m_view->add_file_to_profile(1, second);
        m_view->create_file_profile();
        // Both the second file and the re-profiling are refused, one warning dialog each.
        QCOMPARE(Dialogs::requests().size(), 2);
        QCOMPARE(Dialogs::requests().at(0).text, QStringLiteral("Wait for the previous action to finish."));
        QCOMPARE(Dialogs::requests().at(0).title, QStringLiteral("Warning"));
        QTRY_VERIFY(!m_view->storeBusy());
        // Only the first file is loaded and shown.
        QCOMPARE(m_view->shownFile(), std::optional<QString>(first));
        QCOMPARE(child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("cat sat"));
    }

    // Each run re-profiles a copy of the text; a worker left alive keeps it.
    void finishedRunsLeaveNoWorker()
    {
        // Counts are compared against this starting value, not against zero.
        const int before = LoadFileProfile::liveCount();
        const QString path = writeText(QStringLiteral("runs.txt"), "cat sat on the mat");
        for (int run = 0; run < 3; ++run) {
            profileFile(path);
            m_view->create_file_profile();
            QTRY_VERIFY(!m_view->storeBusy());
        }
        // Polled, because a finished worker may go only after the run has ended.
        QTRY_COMPARE(LoadFileProfile::liveCount(), before);
        // A view closed while its run is scheduled deletes that worker too.
        m_view->create_file_profile();
        // Scheduling a run creates its worker at once, before anything runs.
        QCOMPARE(LoadFileProfile::liveCount(), before + 1);
        m_view.reset();
        // Destroying the view deletes the scheduled worker at the same moment, with no wait.
        QCOMPARE(LoadFileProfile::liveCount(), before);
    }

    void unreadableFileChangesNothing()
    {
        const QString good = writeText(QStringLiteral("good.txt"), "dog");
        profileFile(good);
        // Created after the good load, so only updates caused by the missing file would count.
        QSignalSpy coverage(m_view.get(), &FileProfiler::signalUpdateCoverage);
        const QString missing = m_dir.filePath(QStringLiteral("texts/missing.txt"));
        QSignalSpy nothing(m_view.get(), &FileProfiler::signalNothingLoaded);
        m_view->add_file_to_profile(1, missing);
        // The read fails asynchronously; the signal is polled for.
        QTRY_COMPARE(nothing.size(), 1);
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("scroll"));
        QCOMPARE(Dialogs::requests().first().text,
            QStringLiteral("The following file could not be read.\nSee the error report below."));
        // The report's detail begins with the missing path on its own line.
        QVERIFY(Dialogs::requests().first().detail.startsWith(missing + QLatin1Char('\n')));
        // The coverage panel is not reset, and the file already shown stays.
        QCOMPARE(coverage.size(), 0);
        QVERIFY(!m_view->storeBusy());
        QCOMPARE(m_view->shownFile(), std::optional<QString>(good));
        QCOMPARE(child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("dog"));
        // No current row: nothing at all.
        m_view->add_file_to_profile(-1, good);
        // With no current row the call returns without starting anything.
        QVERIFY(!m_view->storeBusy());
    }

    // A document is read off the interface thread; Cancel in its progress box
    // leaves everything as it was, and the text read late is dropped.
    void readingCanBeCancelled()
    {
        const QString good = writeText(QStringLiteral("good.txt"), "dog");
        profileFile(good);
        const QString other = writeText(QStringLiteral("other.txt"), "cat sat");
        QSignalSpy nothing(m_view.get(), &FileProfiler::signalNothingLoaded);
        m_view->add_file_to_profile(1, other);
        QVERIFY(m_view->storeBusy());
        // The progress box exists as soon as the read starts.
        auto *progress = m_view->findChild<QProgressDialog *>();
        QVERIFY(progress);
        QCOMPARE(progress->labelText(), QStringLiteral("Reading other.txt..."));
        // The box shows only after a moment; its Cancel button is pressed at once.
        auto *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        // Cancel takes effect at once: the view reports that nothing was loaded and is no longer
        // busy.
        cancel->click();
        QCOMPARE(nothing.size(), 1);
        QVERIFY(!m_view->storeBusy());
        // Gives the read time to finish; the unchanged display shows its late text is dropped.
        QTest::qWait(300);
        QCOMPARE(m_view->shownFile(), std::optional<QString>(good));
        QCOMPARE(child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("dog"));
        // A cancelled read raises no dialog.
        QVERIFY(Dialogs::requests().isEmpty());
        // The next file is read and shown as ever.
        profileFile(other);
        QCOMPARE(child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("cat sat"));
    }

    void inlineStartAndTokenLine()
    {
        // Starts a run with nothing in the editor.
        child<QPushButton>(m_view.get(), QStringLiteral("pushButtonStart"))->click();
        QTRY_VERIFY(!m_view->storeBusy());
        // A typed text has no file: the label never shows the store's name for it.
        QVERIFY(child<QLabel>(m_view.get(), QStringLiteral("labelTargetFile"))->text().isEmpty());
        QVERIFY(!m_view->shownFile());
        // Zero takes the plural forms, while 1 below takes the singular.
        m_view->show_text_file_stats(0, 0);
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTargetFileTokens"))->text(),
            QStringLiteral(" (0 types, 0 tokens)"));
        m_view->show_text_file_stats(1, 1);
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTargetFileTokens"))->text(),
            QStringLiteral(" (1 type, 1 token)"));

        child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->setPlainText(QStringLiteral("dogs & cats"));
        // Profiling typed text keeps it as typed, symbols included.
        m_view->create_file_profile();
        QTRY_VERIFY(!m_view->storeBusy());
        QCOMPARE(
            child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("dogs & cats"));
        // Clearing the format removes the colours but leaves the text.
        m_view->clear_format();
        QCOMPARE(WidgetFixture::colourOf(
                     child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->document(), QStringLiteral("dogs")),
            child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->palette().color(QPalette::Text));
        QCOMPARE(
            child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("dogs & cats"));
    }

    void selectionStatistics()
    {
        QByteArray text = "cat, cat and cat the dog";
        for (int i = 0; i < 234; ++i)
            text += " zz";
        // 6 words plus 234 "zz" make 240 tokens; "cat" appears 3 times, 3 / 240 = 1.25%.
        profileFile(writeText(QStringLiteral("long.txt"), text));
        QTextEdit *edit = child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"));

        selectWord(edit, QStringLiteral("cat"));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelection"))->text(), QStringLiteral("cat"));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionCount"))->text(),
            QStringLiteral("3 (1.25%)"));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionLevel"))->text(), QStringLiteral("1"));
        // Ignore is disabled for a word already in a list, such as "cat" at level 1.
        QVERIFY(!child<QPushButton>(m_view.get(), QStringLiteral("pushButtonIgnore"))->isEnabled());

        // Leading spaces and a second word: the first word alone counts.
        QTextCursor cursor(edit->document());
        // Positions 16 to 24 cover " the dog".
        cursor.setPosition(16); // " the dog"
        cursor.setPosition(24, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        // The leading space is dropped and only "the" counts: 1 / 240 = 0.4166..., shown as 0.42%.
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelection"))->text(), QStringLiteral("the"));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionCount"))->text(),
            QStringLiteral("1 (0.42%)"));
        QCOMPARE(
            child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionLevel"))->text(), QStringLiteral("Ignored"));

        selectWord(edit, QStringLiteral("dog"));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionLevel"))->text(), QStringLiteral("2"));
        selectWord(edit, QStringLiteral("and"));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionLevel"))->text(),
            QStringLiteral("Out of lists"));
        // Ignore is enabled only for a word out of the lists.
        QVERIFY(child<QPushButton>(m_view.get(), QStringLiteral("pushButtonIgnore"))->isEnabled());
        child<QPushButton>(m_view.get(), QStringLiteral("pushButtonIgnore"))->click();
        // Ignoring adds the word both to the extra words and to the whole ignore list.
        QVERIFY(Settings::IGNORE_LIST_EXTRAS.contains(QStringLiteral("and")));
        QVERIFY(Settings::IGNORE_LIST.contains(QStringLiteral("and")));
        QCOMPARE(child<QListWidget>(m_view.get(), QStringLiteral("listWidgetIgnoreWords"))->count(), 1);
        // Not profiled again: the text keeps its colour until the next profiling.
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("and")), QColor(QStringLiteral("orange")));
    }

    void greekSelectionFindsTheStoredForm()
    {
        // The store holds the capital word lower-cased with its final sigma.
        m_view->add_to_ignore_list_extras(QStringLiteral("\u03bf\u03b4\u03bf\u03c2"));
        profileFile(writeText(QStringLiteral("greek.txt"),
            QStringLiteral("\u039f\u0394\u039f\u03a3 \u03ba\u03b1\u03b9 \u03bf\u03b4\u03bf\u03c2 "
                           "\u039f\u0394\u039f\u03a3")
                .toUtf8()));
        QTextEdit *edit = child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"));
        selectWord(edit, QStringLiteral("\u039f\u0394\u039f\u03a3"));
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelection"))->text(),
            QStringLiteral("\u03bf\u03b4\u03bf\u03c2"));
        // The two capital forms and the lower-case one are 3 of the 4 tokens, 75%.
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionCount"))->text(),
            QStringLiteral("3 (75.00%)"));
        QCOMPARE(
            child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionLevel"))->text(), QStringLiteral("Ignored"));
        // The caller owns the returned menu and must delete it.
        std::unique_ptr<QMenu> menu(m_view->build_context_menu());
        QVERIFY(menu);
        QCOMPARE(
            menu->actions().first()->text(), QStringLiteral("Word \"\u03bf\u03b4\u03bf\u03c2\" is in the ignore list"));
    }

    void unicodeWordDefinitionAgreesWithTheProfile()
    {
        // \w+ covers letters beyond ASCII in the editor as in the store.
        Settings::TOKEN_DEFINITION = QStringLiteral("\\w+");
        // Five tokens, the hyphen splitting the third word from "x2".
        const QString text = QStringLiteral("Caf\u00e9 na\u00efve, \u03a9mega-x2 caf\u00e9");
        profileFile(writeText(QStringLiteral("unicode.txt"), text.toUtf8()));
        const Rows stored = m_con
                                ->rows(QStringLiteral("SELECT DISTINCT token_lc FROM profile WHERE file_offset > 0 "
                                                      "ORDER BY token_lc"))
                                .value();
        QStringList profileWords;
        for (const Row &row : stored)
            profileWords << row.value(QStringLiteral("token_lc")).toString();
        // Four distinct words, as both forms of the first word lower-case to one.
        QCOMPARE(profileWords.size(), 4);
        // The same words, and in the same order, as the store's sorted query.
        QCOMPARE(FileProfiler::convert_selection_to_list(text), profileWords);

        QTextEdit *edit = child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"));
        selectWord(edit, QStringLiteral("na\u00efve"));
        // 1 of the 5 tokens is 20%.
        QCOMPARE(child<QLabel>(m_view.get(), QStringLiteral("labelTextSelectionCount"))->text(),
            QStringLiteral("1 (20.00%)"));

        // The empty search moves from word to word as the profile cuts them.
        edit->moveCursor(QTextCursor::Start);
        QStringList found;
        // Five forward searches land on the five tokens in turn.
        for (int i = 0; i < 5; ++i) {
            child<TextEditor>(m_view.get(), QStringLiteral("textEditor"))->search_text_edit(QStringLiteral("forward"));
            found << edit->textCursor().selectedText();
        }
        QCOMPARE(found,
            (QStringList { QStringLiteral("Caf\u00e9"), QStringLiteral("na\u00efve"), QStringLiteral("\u03a9mega"),
                QStringLiteral("x2"), QStringLiteral("caf\u00e9") }));
    }

    void contextMenuEntries()
    {
        profileFile(writeText(QStringLiteral("menu.txt"), "cat the dog & zebra"));
        QTextEdit *edit = child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"));
        const auto firstEntry = [this] {
            std::unique_ptr<QMenu> menu(m_view->build_context_menu());
            // An empty string stands in when no menu is built.
            return menu ? menu->actions().first()->text() : QString();
        };
        selectWord(edit, QStringLiteral("zebra"));
        QCOMPARE(firstEntry(), QStringLiteral("Add \"zebra\" to ignore list"));
        selectWord(edit, QStringLiteral("the"));
        QCOMPARE(firstEntry(), QStringLiteral("Word \"the\" is in the ignore list"));
        selectWord(edit, QStringLiteral("dog"));
        QCOMPARE(firstEntry(), QStringLiteral("Word \"dog\" is in level 2"));

        // With the cursor at the end and nothing selected, only the editor's own entries are
        // listed, each separator shown as "-".
        edit->moveCursor(QTextCursor::End);
        std::unique_ptr<QMenu> plain(m_view->build_context_menu());
        QStringList texts;
        for (QAction *action : plain->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts,
            (QStringList { QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"), QStringLiteral("Cut"),
                QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Delete"), QStringLiteral("-"),
                QStringLiteral("Select All") }));
    }

    void pastedExtraWords()
    {
        QSignalSpy unused(m_view.get(), &FileProfiler::signalProgress);
        // The three case forms of "Zebra" merge into one word, while "cats", "THE" and "Mat" are
        // not added.
        m_view->addPastedIgnoreWords(QStringLiteral("Zebra zebra ZEBRA, cats and THE Mat"));
        QCOMPARE(Settings::IGNORE_LIST_EXTRAS, (WordSet { QStringLiteral("zebra"), QStringLiteral("and") }));
        QCOMPARE(child<QListWidget>(m_view.get(), QStringLiteral("listWidgetIgnoreWords"))->count(), 2);
        // Of the two extra words, "and" is listed first.
        QCOMPARE(child<QListWidget>(m_view.get(), QStringLiteral("listWidgetIgnoreWords"))->item(0)->text(),
            QStringLiteral("and"));

        child<QListWidget>(m_view.get(), QStringLiteral("listWidgetIgnoreWords"))->item(1)->setSelected(true);
        // Only the selected row, "zebra", is removed.
        child<QPushButton>(m_view.get(), QStringLiteral("pushButtonIgnoreClear"))->click();
        QCOMPARE(Settings::IGNORE_LIST_EXTRAS, WordSet { QStringLiteral("and") });
        // Removal also takes the word out of the whole ignore list.
        QVERIFY(!Settings::IGNORE_LIST.contains(QStringLiteral("zebra")));
        // Changing the ignore words raises no progress signal.
        QCOMPARE(unused.size(), 0);
    }

    void clearAllForgetsTheText()
    {
        profileFile(writeText(QStringLiteral("c.txt"), "cat"));
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zz") };
        // Extra words set directly reach the list widget only through this call.
        m_view->sync_ignore_list_extras_view();
        m_view->clear_all();
        QVERIFY(!m_view->shownFile());
        QVERIFY(child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"))->toPlainText().isEmpty());
        QVERIFY(child<QLabel>(m_view.get(), QStringLiteral("labelTargetFile"))->text().isEmpty());
        // Clearing everything leaves the extra ignore words as they are.
        QCOMPARE(child<QListWidget>(m_view.get(), QStringLiteral("listWidgetIgnoreWords"))->count(), 1);
    }
};

QTEST_MAIN(TestFileProfiler)
#include "test_fileprofiler.moc"
