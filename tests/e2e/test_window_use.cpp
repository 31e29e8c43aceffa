#include "CliRun.h"
#include "config/Settings.h"
#include "files/ListWidgetDragDrop.h"
#include "mainwindow/MainWindow.h"
#include "profiler/FileProfiler.h"
#include "profiler/WidgetListWidgetCopyAll.h"
#include "shared/Dialogs.h"
#include "statistics/StatsExport.h"
#include "stats/StatsViewer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::shown;

using WidgetFixture::child;

// The assembled window on a real (virtual) display, driven as a person drives
// it: its menus, shortcuts and focus, with the store read back afterwards.
class TestWindowUse : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    MainWindow &window() { return *m_window; }
    template <typename T> T *find(const char *name) { return child<T>(m_window.get(), QLatin1String(name)); }
    void trigger(const char *action) { find<QAction>(action)->trigger(); }
    FileProfiler *profiler() { return find<FileProfiler>("fileProfiler"); }
    QTextEdit *edit() { return find<QTextEdit>("textEdit"); }
    ListWidgetDragDrop *targetList() { return find<ListWidgetDragDrop>("listWidgetTarCorpus"); }

    QString write(const QString &relative, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), relative, bytes);
    }

    // Opens texts through File > Open Target Files.
    void openTexts(const QStringList &paths)
    {
        FileDialog::setNextFileNames(paths);
        trigger("actionOpen_TarFiles");
        QCOMPARE(targetList()->get_file_names().size(), paths.size());
    }

    // A double-click on the text's row, then the wait for its coloured text.
    void showText(const QString &path)
    {
        const int row = targetList()->get_id_for_file_name(path);
        QVERIFY(row >= 0);
        QListWidgetItem *item = targetList()->item(row);
        targetList()->scrollToItem(item);
        const QPoint centre = targetList()->visualItemRect(item).center();
        QTest::mouseClick(targetList()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(targetList()->viewport(), Qt::LeftButton, {}, centre);
        waitForProfile();
    }

    void waitForProfile()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!profiler()->isProfilePending() && !profiler()->isLoading(), 60000);
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Selects the first whole-word occurrence of a word in the editor.
    void selectWord(const QString &word)
    {
        const QTextCursor found = edit()->document()->find(word, 0, QTextDocument::FindWholeWords);
        QVERIFY(!found.isNull());
        edit()->setTextCursor(found);
    }

private Q_SLOTS:
    void init()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        WidgetFixture::configure(m_dir);
        m_window = std::make_unique<MainWindow>(WidgetFixture::openStore());
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // The editor's own text, profiled by a change of highlight, never joins
    // the statistics: the tables equal the command line tool's on the texts.
    void statisticsCountTheTargetTextsOnly()
    {
        const QStringList texts { write(QStringLiteral("texts/one.txt"), "The cat sat on the mat. Cats sat.\n"),
            write(QStringLiteral("texts/two.txt"), "A dog and two dogs sat on a zebra.\n") };
        openTexts(texts);
        showText(texts.first());
        find<QRadioButton>("radioButtonInLists")->click();
        waitForProfile();
        QCOMPARE(profiler()->currentFile(), std::optional<QString>(QStringLiteral("viewer_inline_data")));

        QTest::mouseClick(find<QPushButton>("pushButtonUpdateStats"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().isStatsUpdateRunning(), 60000);
        const Result<QVariant> inputs = window().connection().scalar(
            QStringLiteral("SELECT COUNT(*) FROM stats_input_files WHERE file_name = 'viewer_inline_data'"));
        QVERIFY2(inputs.ok(), qPrintable(inputs.error()));
        QCOMPARE(inputs->toInt(), 0);

        const QString windowTables = m_dir.filePath(QStringLiteral("window"));
        QVERIFY(QDir().mkpath(windowTables));
        QVERIFY(export_stats_tsv(window().connection(), windowTables).isEmpty());
        const QString setup = m_dir.filePath(QStringLiteral("setup.tlysettings"));
        FileDialog::setNextFileName(setup);
        trigger("actionSave_settings");
        const QString cliTables = m_dir.filePath(QStringLiteral("cli"));
        QString out, err;
        QCOMPARE(CliRun::run(QStringList { QStringLiteral("stats"), QStringLiteral("--settings"), setup,
                                 QStringLiteral("--out"), cliTables }
                         + texts,
                     &out, &err),
            0);
        const QStringList tables = QDir(windowTables).entryList(QDir::Files);
        QCOMPARE(tables.size(), 6);
        for (const QString &table : tables)
            QCOMPARE(readAll(QDir(windowTables).filePath(table)), readAll(QDir(cliTables).filePath(table)));
    }

    // A teacher's course file brings back its lists and text from File > Open
    // Recent Settings; a word off the lists is replaced by a simpler one from
    // the word pane with the keyboard, and Ctrl+Z in the editor takes it back.
    // The source text on disk is never touched.
    void aCourseFileThenASimplerWord()
    {
        Settings::WORDNET_FOLDER = TestSupport::dataPath(QStringLiteral("wordnet"));
        const QStringList lists { write(QStringLiteral("lists/list1.txt"), "check\nanimal\tanimals\nexamine\n"),
            write(QStringLiteral("lists/list2.txt"), "inspect\nprobe\n") };
        const QByteArray original = "Dogs scrutinized the mice.\n";
        const QString text = write(QStringLiteral("texts/week1.txt"), original);
        trigger("actionClose_All_RefFiles");
        FileDialog::setNextFileNames(lists);
        trigger("actionOpen_RefFiles");
        openTexts({ text });
        const QString course = m_dir.filePath(QStringLiteral("course.tlysettings"));
        FileDialog::setNextFileName(course);
        trigger("actionSave_settings");
        QVERIFY(QFileInfo::exists(course));
        trigger("actionClose_All_TarFiles");
        trigger("actionClose_All_RefFiles");
        QTRY_VERIFY(!window().storeWork().isBusy());
        QVERIFY(targetList()->get_file_names().isEmpty());

        auto *recent = find<QMenu>("menuRecent_Settings");
        Q_EMIT recent->aboutToShow();
        auto *first = recent->findChild<QAction *>(QStringLiteral("actionRecent_Settings_1"));
        QVERIFY(first && first->isEnabled());
        QCOMPARE(first->data().toString(), course);
        first->trigger();
        QCOMPARE(targetList()->get_file_names(), QStringList { text });
        showText(text);

        selectWord(QStringLiteral("scrutinized"));
        auto *simpler = find<QListWidget>("listWidgetSimplerWords");
        QTRY_VERIFY(simpler->count() > 0);
        QCOMPARE(simpler->item(0)->text(), QStringLiteral("inspect (2)"));
        simpler->setFocus();
        simpler->setCurrentRow(0);
        QTest::keyClick(simpler, Qt::Key_Return);
        QCOMPARE(edit()->toPlainText(), QStringLiteral("Dogs inspected the mice.\n"));
        waitForProfile();
        // The new word stays selected, with its figures from the new profile.
        QCOMPARE(edit()->textCursor().selectedText(), QStringLiteral("inspected"));
        QTRY_COMPARE(find<QLabel>("labelTextSelectionCount")->text(), QStringLiteral("1 (25.00%)"));
        QTest::qWait(200);
        const QString shot = QStringLiteral(TALLYMERE_BUILD_DIR) + QStringLiteral("/simpler_words.png");
        QVERIFY(window().grab().save(shot));
        qInfo("screenshot: %s", qPrintable(shot));

        QCOMPARE(find<QLabel>("labelTargetFile")->text(), QStringLiteral("week1.txt"));

        // Ctrl+Z takes the replacement back and the redo key puts it back, each
        // profiled again.
        const QColor replacedColour = WidgetFixture::colourOf(edit()->document(), QStringLiteral("inspected"));
        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit()->toPlainText(), QString::fromUtf8(original));
        waitForProfile();
        QTest::keySequence(edit(), QKeySequence::Redo);
        QCOMPARE(edit()->toPlainText(), QStringLiteral("Dogs inspected the mice.\n"));
        waitForProfile();
        QCOMPARE(WidgetFixture::colourOf(edit()->document(), QStringLiteral("inspected")), replacedColour);
        QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit()->toPlainText(), QString::fromUtf8(original));
        waitForProfile();
        QCOMPARE(find<QLabel>("labelTargetFile")->text(), QStringLiteral("week1.txt"));
        QCOMPARE(readAll(text), original);
    }

    // The export of the shown text proposes its own name beside it, never a
    // loaded text's path, and refuses to write over any loaded text.
    void savingNeverReplacesALoadedText()
    {
        const QString one = write(QStringLiteral("texts/one.txt"), "The cat sat.\n");
        const QString two = write(QStringLiteral("other/two.txt"), "A dog sat.\n");
        openTexts({ one, two });
        showText(one);
        // The other row highlighted, the first text still shown.
        targetList()->setCurrentRow(1);

        trigger("actionSave_File_TXT");
        QCOMPARE(
            shown(QStringLiteral("save")), QStringList { m_dir.filePath(QStringLiteral("texts/one_profile.txt")) });

        const QString docx = m_dir.filePath(QStringLiteral("texts/one.docx"));
        Dialogs::clearRequests();
        FileDialog::setNextFileName(docx);
        trigger("actionSave_File_DOCX");
        QCOMPARE(shown(QStringLiteral("save")), QStringList { docx });
        QVERIFY(QFileInfo::exists(docx));

        const QStringList spellings { two, m_dir.path() + QStringLiteral("/other/./two.txt"), one };
        for (const QString &spelling : spellings) {
            Dialogs::clearRequests();
            FileDialog::setNextFileName(spelling);
            trigger("actionSave_File_TXT");
            QCOMPARE(shown(QStringLiteral("warning")).size(), 1);
            QVERIFY(shown(QStringLiteral("warning")).first().contains(QStringLiteral("is a loaded target text")));
        }
        QCOMPARE(readAll(one), QByteArray("The cat sat.\n"));
        QCOMPARE(readAll(two), QByteArray("A dog sat.\n"));
    }

    void importsThatAreRefusedKeepTheSession_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a value of the wrong kind")
            << QByteArray("Settings.IGNORE_CASE") << QByteArray("\"yes\"") << false;
        QTest::newRow("not JSON") << QByteArray("Settings.IGNORE_CASE") << QByteArray("") << false;
        QTest::newRow("a build number as a text") << QByteArray("Version.APP_BUILD_WIN") << QByteArray("\"2\"") << true;
        QTest::newRow("an about text of the wrong kind") << QByteArray("About.APP_NAME") << QByteArray("7") << true;
    }

    // A file is read and checked whole before anything is closed; values that
    // are never applied cannot refuse it.
    void importsThatAreRefusedKeepTheSession()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, value);
        QFETCH(bool, accepted);
        const QString text = write(QStringLiteral("texts/one.txt"), "The cat sat.\n");
        openTexts({ text });
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra") };
        const QString exported = m_dir.filePath(QStringLiteral("good.tlysettings"));
        FileDialog::setNextFileName(exported);
        trigger("actionSave_settings");
        // The entry's value, whatever it was, replaced.
        QString bytes = QString::fromUtf8(readAll(exported));
        const QRegularExpression line(QStringLiteral("(\"%1\": )[^\n]*?(,?)\n").arg(QString::fromLatin1(entry)));
        QVERIFY(bytes.contains(line));
        bytes.replace(line, QStringLiteral("\\1") + QString::fromLatin1(value) + QStringLiteral("\\2\n"));
        const QString file = write(QStringLiteral("edited.tlysettings"), bytes.toUtf8());
        const QStringList lists = Settings::LEVEL_LISTS;

        Dialogs::clearRequests();
        FileDialog::setNextFileName(file);
        trigger("actionLoad_Settings");
        QCOMPARE(targetList()->get_file_names(), QStringList { text });
        QCOMPARE(Settings::LEVEL_LISTS, lists);
        QCOMPARE(Settings::IGNORE_LIST_EXTRAS, WordSet { QStringLiteral("zebra") });
        if (accepted) {
            QCOMPARE(shown(QStringLiteral("information")),
                QStringList { QStringLiteral("The user settings file has been loaded.") });
            QVERIFY(shown(QStringLiteral("warning")).isEmpty());
        } else {
            QCOMPARE(shown(QStringLiteral("warning")).size(), 1);
            QVERIFY(shown(QStringLiteral("warning")).first().contains(QStringLiteral("current settings are kept")));
        }
    }

    // The text profiled and saved is the source's own, no-break spaces and all.
    void noBreakSpacesAreKept()
    {
        // Without a final line end, which the export adds.
        const QByteArray source = "The\xc2\xa0"
                                  "cat sat\xc2\xa0on\xc2\xa0the mat.";
        const QString text = write(QStringLiteral("texts/nbsp.txt"), source);
        openTexts({ text });
        showText(text);
        QCOMPARE(profiler()->text().count(QChar(0x00a0)), 3);
        QTest::mouseClick(find<QPushButton>("pushButtonStart"), Qt::LeftButton);
        waitForProfile();
        QCOMPARE(profiler()->text().count(QChar(0x00a0)), 3);
        QTest::mouseClick(find<QPushButton>("pushButtonClearFormat"), Qt::LeftButton);
        QCOMPARE(profiler()->text().count(QChar(0x00a0)), 3);
        const QString saved = m_dir.filePath(QStringLiteral("saved.txt"));
        FileDialog::setNextFileName(saved);
        trigger("actionSave_File_TXT");
        QCOMPARE(readAll(saved), source + '\n');
    }

    // Available before any update: with no table the command says so and asks for no file.
    void statisticsTablesCanBeSavedFromTheStart()
    {
        openTexts({ write(QStringLiteral("texts/one.txt"), "The cat sat.\n") });
        for (const char *name : { "actionSave_Stats_Table_tsv", "actionSave_Stats_Tables_xlsx" }) {
            QVERIFY(find<QAction>(name)->isEnabled());
            Dialogs::clearRequests();
            trigger(name);
            QCOMPARE(shown(QStringLiteral("warning")),
                QStringList { QStringLiteral("There is no statistics table to save.") });
            QVERIFY(shown(QStringLiteral("save")).isEmpty());
        }
    }

    // With the focus in a list, Ctrl+C and Ctrl+A (and Edit > Copy) act on the list.
    void listsHandleTheirOwnCopyAndSelectAll()
    {
        const QStringList texts { write(QStringLiteral("texts/one.txt"), "The cat sat.\n"),
            write(QStringLiteral("texts/two.txt"), "A dog sat.\n") };
        openTexts(texts);
        showText(texts.first());
        selectWord(QStringLiteral("cat"));
        profiler()->add_to_ignore_list_extras(QStringLiteral("ancestral"));
        profiler()->add_to_ignore_list_extras(QStringLiteral("zebra"));

        auto *extras = find<WidgetListWidgetCopyAll>("listWidgetIgnoreWords");
        extras->setFocus();
        QTRY_VERIFY(extras->hasFocus());
        extras->setCurrentRow(0);
        QTest::keyClick(extras, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ancestral"));
        QTest::keyClick(extras, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(extras->selectedItems().size(), 2);
        QApplication::clipboard()->clear();
        trigger("actionCopy");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ancestral\nzebra"));
        // The editor's own selection is untouched by the list's keys.
        QCOMPARE(edit()->textCursor().selectedText(), QStringLiteral("cat"));

        targetList()->setFocus();
        QTRY_VERIFY(targetList()->hasFocus());
        QTest::keyClick(targetList(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(targetList()->selectedItems().size(), 2);
        QTest::keyClick(targetList(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), texts.join(QLatin1Char('\n')));
        QCOMPARE(edit()->textCursor().selectedText(), QStringLiteral("cat"));
    }

    // Smaller / Larger Text resize the shown text at once and keep the
    // selection, the colours and the undo history.
    void fontSizeButtonsResizeTheShownText()
    {
        const QString text = write(QStringLiteral("texts/one.txt"), "The cat sat on the mat with a dog.\n");
        openTexts({ text });
        showText(text);
        edit()->setFocus();
        QTest::keyClicks(edit(), QStringLiteral("A "));
        const int undoSteps = edit()->document()->availableUndoSteps();
        QVERIFY(undoSteps > 0);
        selectWord(QStringLiteral("cat"));
        const QColor catColour = WidgetFixture::colourOf(edit()->document(), QStringLiteral("cat"));
        const auto shownSize = [this] {
            QTextCursor cursor(edit()->document()->findBlockByNumber(0));
            cursor.setPosition(QStringLiteral("A The c").size());
            return cursor.charFormat().font().pointSize();
        };
        const int before = shownSize();

        QTest::mouseClick(find<QToolButton>("toolButtonFontInc"), Qt::LeftButton);
        QTest::mouseClick(find<QToolButton>("toolButtonFontInc"), Qt::LeftButton);
        QCOMPARE(shownSize(), before + 2);
        QCOMPARE(QFontInfo(edit()->currentFont()).pointSize() > 0, true);
        QCOMPARE(edit()->textCursor().selectedText(), QStringLiteral("cat"));
        QCOMPARE(WidgetFixture::colourOf(edit()->document(), QStringLiteral("cat")), catColour);
        QCOMPARE(edit()->document()->availableUndoSteps(), undoSteps);
        QTest::mouseClick(find<QToolButton>("toolButtonFontDec"), Qt::LeftButton);
        QCOMPARE(shownSize(), before + 1);
        // Text typed now takes the shown size.
        QTextCursor end(edit()->document());
        end.movePosition(QTextCursor::End);
        edit()->setTextCursor(end);
        QTest::keyClicks(edit(), QStringLiteral("zz"));
        end.movePosition(QTextCursor::End);
        QCOMPARE(end.charFormat().font().pointSize(), before + 1);
    }

    // Return in the search field finds the next match and keeps the focus
    // there; Escape gives it back to the text.
    void returnInTheSearchFieldFindsAgain()
    {
        const QString text = write(QStringLiteral("texts/one.txt"), "cat one cat two cat three\n");
        openTexts({ text });
        showText(text);
        const QString before = edit()->toPlainText();
        auto *search = find<QLineEdit>("lineEditSearch");
        QTest::mouseClick(search, Qt::LeftButton);
        QTRY_VERIFY(search->hasFocus());
        QTest::keyClicks(search, QStringLiteral("cat"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(search->hasFocus());
        QCOMPARE(edit()->textCursor().selectionStart(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(search->hasFocus());
        QCOMPARE(edit()->textCursor().selectionStart(), 8);
        QCOMPARE(edit()->toPlainText(), before);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(edit()->hasFocus());
        QCOMPARE(edit()->toPlainText(), before);
    }

    void recolouringKeepsThePlace_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("highlight") << QStringLiteral("highlight");
        QTest::newRow("tick") << QStringLiteral("tick");
        QTest::newRow("start") << QStringLiteral("start");
    }

    // The reader stays where they were reading when the text is coloured anew.
    void recolouringKeepsThePlace()
    {
        QFETCH(QString, how);
        QByteArray lines;
        for (int i = 0; i < 2000; ++i)
            lines += "The cat sat on the mat, line " + QByteArray::number(i) + ".\n";
        const QString text = write(QStringLiteral("texts/long.txt"), lines);
        openTexts({ text });
        showText(text);
        QScrollBar *bar = edit()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 10000);
        bar->setValue(bar->maximum() / 2);
        const int place = bar->value();
        const int cursor = edit()->textCursor().position();
        if (how == QLatin1String("highlight"))
            find<QRadioButton>("radioButtonInLists")->click();
        else if (how == QLatin1String("tick"))
            QTest::mouseClick(
                child<QCheckBox>(find<QWidget>("reflist_viewer_0"), QStringLiteral("checkBox")), Qt::LeftButton);
        else
            QTest::mouseClick(find<QPushButton>("pushButtonStart"), Qt::LeftButton);
        waitForProfile();
        QCOMPARE(bar->value(), place);
        QCOMPARE(edit()->textCursor().position(), cursor);
    }

    void colouringAnewKeepsTheNameAndTheHistory_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QColor>("typed");
        QTest::newRow("highlight") << QStringLiteral("highlight") << QColor(Qt::black);
        QTest::newRow("tick") << QStringLiteral("tick") << QColor(QStringLiteral("orange"));
        QTest::newRow("start") << QStringLiteral("start") << QColor(QStringLiteral("orange"));
    }

    // A text coloured anew keeps its name, its folder for a save and its undo
    // history: the typed word takes its colour, and Ctrl+Z and the redo key take it
    // back and put it back.
    void colouringAnewKeepsTheNameAndTheHistory()
    {
        QFETCH(QString, how);
        QFETCH(QColor, typed);
        const QString text = write(QStringLiteral("texts/one.txt"), "The cat sat on the mat.\n");
        openTexts({ text });
        showText(text);
        const QPointer<QTextDocument> document = edit()->document();
        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit(), QStringLiteral("zebra"));
        const QString typedText = QStringLiteral("The cat sat on the mat.\nzebra");
        QCOMPARE(edit()->toPlainText(), typedText);

        if (how == QLatin1String("highlight"))
            QTest::mouseClick(find<QRadioButton>("radioButtonInLists"), Qt::LeftButton);
        else if (how == QLatin1String("tick"))
            QTest::mouseClick(
                child<QCheckBox>(find<QWidget>("reflist_viewer_0"), QStringLiteral("checkBox")), Qt::LeftButton);
        else
            QTest::mouseClick(find<QPushButton>("pushButtonStart"), Qt::LeftButton);
        waitForProfile();
        QCOMPARE(document.data(), edit()->document());
        QCOMPARE(WidgetFixture::colourOf(edit()->document(), QStringLiteral("zebra")), typed);
        QCOMPARE(find<QLabel>("labelTargetFile")->text(), QStringLiteral("one.txt"));
        Dialogs::clearRequests();
        trigger("actionSave_File_TXT");
        QCOMPARE(
            shown(QStringLiteral("save")), QStringList { m_dir.filePath(QStringLiteral("texts/one_profile.txt")) });

        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit()->toPlainText(), QStringLiteral("The cat sat on the mat.\n"));
        QTest::keySequence(edit(), QKeySequence::Redo);
        QCOMPARE(edit()->toPlainText(), typedText);
        QCOMPARE(find<QLabel>("labelTargetFile")->text(), QStringLiteral("one.txt"));
    }

    // An edited text closed from the targets is still never written over: its
    // export proposes another name, and its source, like a loaded text, is
    // refused before any question about replacing a file.
    void savingAClosedTextNeverReplacesIt()
    {
        const QByteArray original = "The cat sat.\n";
        const QString one = write(QStringLiteral("texts/one.txt"), original);
        const QString two = write(QStringLiteral("texts/two.txt"), "A dog sat.\n");
        const QString other = write(QStringLiteral("texts/other.txt"), "old\n");
        const QByteArray checksum = QCryptographicHash::hash(original, QCryptographicHash::Sha256);
        openTexts({ one, two });
        showText(one);
        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit(), QStringLiteral("Edited."));
        targetList()->setCurrentRow(targetList()->get_id_for_file_name(one));
        trigger("actionClose_TarFiles");
        QTRY_COMPARE(targetList()->get_file_names(), QStringList { two });

        const QString proposed = m_dir.filePath(QStringLiteral("texts/one_profile.txt"));
        const auto saveAs = [this](const QString &path) {
            Dialogs::clearRequests();
            if (!path.isEmpty())
                FileDialog::setNextFileName(path);
            trigger("actionSave_File_TXT");
        };
        saveAs(QString());
        QCOMPARE(shown(QStringLiteral("save")), QStringList { proposed });
        for (const auto &[path, reason] : { std::pair { one, QStringLiteral("was a target text in this session") },
                 std::pair { two, QStringLiteral("is a loaded target text") } }) {
            saveAs(path);
            QCOMPARE(WidgetFixture::shown(QStringLiteral("question")), QStringList());
            QCOMPARE(shown(QStringLiteral("warning")).size(), 1);
            QVERIFY2(shown(QStringLiteral("warning")).first().contains(reason),
                qPrintable(shown(QStringLiteral("warning")).first()));
        }
        // Another file that exists is replaced only when the user agrees.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        saveAs(other);
        QCOMPARE(shown(QStringLiteral("question")).size(), 1);
        QCOMPARE(readAll(other), QByteArray("The cat sat.\nEdited.\n"));

        // With no text loaded at all, the closed one's export still goes beside it under another name.
        targetList()->setCurrentRow(0);
        trigger("actionClose_TarFiles");
        QTRY_VERIFY(targetList()->get_file_names().isEmpty());
        MessageBox::setNextAnswer(QMessageBox::Yes);
        saveAs(QString());
        QCOMPARE(shown(QStringLiteral("save")), QStringList { proposed });
        MessageBox::setNextAnswer(QMessageBox::Yes);
        saveAs(one);
        QVERIFY(
            shown(QStringLiteral("warning")).value(0).contains(QStringLiteral("was a target text in this session")));
        QCOMPARE(QCryptographicHash::hash(readAll(one), QCryptographicHash::Sha256), checksum);
        QCOMPARE(readAll(two), QByteArray("A dog sat.\n"));
    }

    // The selected word's figures come from the shown text's profile in
    // memory: they hold with the store's rows gone.
    void selectionStatisticsNeedNoStoreQuery()
    {
        const QString text = write(QStringLiteral("texts/one.txt"), "The cat sat. A cat and a dog.\n");
        openTexts({ text });
        showText(text);
        QVERIFY(window().connection().exec(QStringLiteral("DELETE FROM profile")).ok());
        selectWord(QStringLiteral("cat"));
        QCOMPARE(find<QLabel>("labelTextSelection")->text(), QStringLiteral("cat"));
        QCOMPARE(find<QLabel>("labelTextSelectionCount")->text(), QStringLiteral("2 (25.00%)"));
        QCOMPARE(find<QLabel>("labelTextSelectionLevel")->text(), QStringLiteral("1"));
        selectWord(QStringLiteral("and"));
        QCOMPARE(find<QLabel>("labelTextSelectionLevel")->text(), QStringLiteral("Out of lists"));
        QVERIFY(find<QPushButton>("pushButtonIgnore")->isEnabled());
    }

    // A long selected word is elided rather than widening the pane, and the
    // pane is cleared when another text is shown.
    void wordPaneKeepsItsWidthAndForgetsTheLastText()
    {
        const QString longWord(80, QLatin1Char('w'));
        const QString one = write(QStringLiteral("texts/one.txt"),
            (QStringLiteral("The ") + longWord + QStringLiteral(" tom sat.\n")).toUtf8());
        const QString two = write(QStringLiteral("texts/two.txt"), "A dog sat.\n");
        openTexts({ one, two });
        showText(one);
        auto *splitter = find<QSplitter>("splitterFileProfiler");
        const QList<int> sizes = splitter->sizes();
        selectWord(longWord);
        QApplication::processEvents();
        QCOMPARE(splitter->sizes(), sizes);
        QCOMPARE(find<QLabel>("labelTextSelection")->text(), longWord);
        QVERIFY(find<QLabel>("labelTextSelection")->width() < splitter->sizes().at(1));

        selectWord(QStringLiteral("tom"));
        QVERIFY(find<QPushButton>("pushButtonIgnore")->isEnabled());
        showText(two);
        QVERIFY(find<QLabel>("labelTextSelection")->text().isEmpty());
        QVERIFY(find<QLabel>("labelTextSelectionCount")->text().isEmpty());
        QVERIFY(find<QLabel>("labelTextSelectionLevel")->text().isEmpty());
        QVERIFY(!find<QPushButton>("pushButtonIgnore")->isEnabled());
    }

    // One text under several spellings is one target text, in the list and
    // in the statistics.
    void aTextGivenTwiceIsListedOnce()
    {
        const QString text = write(QStringLiteral("texts/one.txt"), "The cat sat.\n");
        const QString link = m_dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(text, link));
        FileDialog::setNextFileNames({ text, m_dir.path() + QStringLiteral("/texts/./one.txt"),
            m_dir.path() + QStringLiteral("//texts/one.txt"), link });
        trigger("actionOpen_TarFiles");
        QCOMPARE(targetList()->get_file_names(), QStringList { text });
        window().open_command_line_paths({ QStringLiteral("texts/../texts/one.txt") }, m_dir.path());
        QCOMPARE(targetList()->get_file_names(), QStringList { text });
    }

    void statusIsClearedWithTheResults_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("close all") << QStringLiteral("actionClose_All_TarFiles");
        QTest::newRow("defaults") << QStringLiteral("actionLoad_Default_Settings");
        QTest::newRow("import") << QStringLiteral("actionLoad_Settings");
    }

    void statusIsClearedWithTheResults()
    {
        QFETCH(QString, action);
        const QString text = write(QStringLiteral("texts/one.txt"), "The cat sat.\n");
        openTexts({ text });
        const QString setup = m_dir.filePath(QStringLiteral("setup.tlysettings"));
        FileDialog::setNextFileName(setup);
        trigger("actionSave_settings");
        showText(text);
        QCOMPARE(find<QLabel>("labelStatus")->text(), QStringLiteral("Loaded file profile"));
        FileDialog::setNextFileName(setup);
        find<QAction>(action.toLatin1().constData())->trigger();
        QVERIFY(find<QLabel>("labelStatus")->text().isEmpty());
    }
};

QTEST_MAIN(TestWindowUse)
#include "test_window_use.moc"
