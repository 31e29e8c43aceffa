#include "CliRun.h"
#include "config/Settings.h"
#include "formats/TableFormats.h"
#include "statistics/FrequencyTableBuilder.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"
#include "text/LevelLabels.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/profiler/WidgetListWidgetCopyAll.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"
#include "widgets/stats/StatsViewer.h"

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
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

#include <sys/stat.h>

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

    void waitForProfile() { QTRY_VERIFY_WITH_TIMEOUT(!profiler()->storeBusy(), 60000); }

    // Selects the first whole-word occurrence of a word in the editor.
    void selectWord(const QString &word)
    {
        const QTextCursor found = edit()->document()->find(word, 0, QTextDocument::FindWholeWords);
        QVERIFY(!found.isNull());
        edit()->setTextCursor(found);
    }

    // A journey through the target list: "open NAME" (File > Open Target
    // Files), "show NAME" (a double-click on its row) or "remove NAME" (its
    // row clicked, then File > Close Selected Input File(s)), on the texts
    // texts/NAME.txt.
    void walk(const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString path
                = m_dir.filePath(QStringLiteral("texts/") + step.section(QLatin1Char(' '), 1) + QStringLiteral(".txt"));
            if (verb == QLatin1String("open")) {
                FileDialog::setNextFileNames({ path });
                trigger("actionOpen_TarFiles");
                QVERIFY(targetList()->get_file_names().contains(path));
            } else if (verb == QLatin1String("show")) {
                showText(path);
                QCOMPARE(profiler()->shownFile(), std::optional<QString>(path));
            } else {
                QCOMPARE(verb, QStringLiteral("remove"));
                const int row = targetList()->get_id_for_file_name(path);
                QVERIFY(row >= 0);
                targetList()->clearSelection();
                QTest::mouseClick(targetList()->viewport(), Qt::LeftButton, {},
                    targetList()->visualItemRect(targetList()->item(row)).center());
                trigger("actionClose_TarFiles");
                QVERIFY(!targetList()->get_file_names().contains(path));
            }
        }
    }

private Q_SLOTS:
    void init()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_window = MainWindowFixture::open(m_dir);
        QVERIFY(MainWindowFixture::show(m_window.get(), MainWindowFixture::Shown::Active));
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
        QCOMPARE(profiler()->shownFile(), std::optional<QString>(texts.first()));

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
            QCOMPARE(TestSupport::readFile(QDir(windowTables).filePath(table)),
                TestSupport::readFile(QDir(cliTables).filePath(table)));
    }

    void statisticsFollowTheInputFileOrder_data()
    {
        // Path order (Zeta, alpha, text10, text9) is neither the target list's
        // natural order nor the order in which the journeys first show the texts.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("one at a time, shown as opened") << QStringList { QStringLiteral("open text9"),
            QStringLiteral("show text9"), QStringLiteral("open Zeta"), QStringLiteral("show Zeta"),
            QStringLiteral("open text10"), QStringLiteral("open alpha"), QStringLiteral("show alpha") };
        QTest::newRow("shown backwards, one removed and opened again") << QStringList { QStringLiteral("open alpha"),
            QStringLiteral("open text9"), QStringLiteral("open text10"), QStringLiteral("open Zeta"),
            QStringLiteral("show text10"), QStringLiteral("show text9"), QStringLiteral("remove alpha"),
            QStringLiteral("show Zeta"), QStringLiteral("open alpha"), QStringLiteral("show alpha") };
        // A journey drawn at random, the same at every run, that ends with all four texts open.
        QRandomGenerator random(38);
        const QStringList names { QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("text10"),
            QStringLiteral("text9") };
        QStringList open;
        QStringList steps;
        while (steps.size() < 16) {
            const QString name = names.at(random.bounded(int(names.size())));
            if (!open.contains(name)) {
                steps << QStringLiteral("open ") + name;
                open << name;
            } else if (open.size() > 1 && random.bounded(4) == 0) {
                steps << QStringLiteral("remove ") + name;
                open.removeOne(name);
            } else {
                steps << QStringLiteral("show ") + name;
            }
        }
        // Then every text closed on the way is opened again.
        for (const QString &name : names) {
            if (!open.contains(name))
                steps << QStringLiteral("open ") + name;
        }
        QTest::newRow("drawn at random") << steps;
    }

    // However the texts were opened, shown and removed, the window's six
    // tables and its workbook equal the command line tool's on the same texts,
    // and file column k of the type and headword tables is the text of row k
    // of the input file table.
    void statisticsFollowTheInputFileOrder()
    {
        QFETCH(QStringList, steps);
        // Each text has its own number of tokens, so that a column's sum names its text.
        write(QStringLiteral("texts/alpha.txt"), "The apple.\n");
        write(QStringLiteral("texts/text9.txt"), "The cat sat.\n");
        write(QStringLiteral("texts/text10.txt"), "The dog ran far.\n");
        write(QStringLiteral("texts/Zeta.txt"), "The zebra ate the grass.\n");
        walk(steps);
        const QStringList targets = targetList()->get_file_names();
        QVERIFY(!targets.isEmpty());

        QTest::mouseClick(find<QPushButton>("pushButtonUpdateStats"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window().isStatsUpdateRunning(), 60000);
        QTRY_COMPARE(find<QLabel>("labelStatus")->text(), QStringLiteral("Updated stats"));
        const QString windowBook = m_dir.filePath(QStringLiteral("window.xlsx"));
        FileDialog::setNextFileName(windowBook);
        trigger("actionSave_Stats_Tables_xlsx");
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("The tables have been saved."));

        const QString setup = m_dir.filePath(QStringLiteral("setup.tlysettings"));
        FileDialog::setNextFileName(setup);
        trigger("actionSave_settings");
        const QString cliTables = m_dir.filePath(QStringLiteral("cli"));
        const QString cliBook = m_dir.filePath(QStringLiteral("cli.xlsx"));
        QString out, err;
        QCOMPARE(CliRun::run(QStringList { QStringLiteral("stats"), QStringLiteral("--settings"), setup,
                                 QStringLiteral("--out"), cliTables, QStringLiteral("--xlsx"), cliBook }
                         + targets,
                     &out, &err),
            0);

        StatsViewer *viewer = find<StatsViewer>("statsViewer");
        for (int i = 0; i < 6; ++i) {
            const QString table = statsTables().at(i).table;
            QCOMPARE(tsvText(viewer->viewOfTab(i)->getContents()),
                QString::fromUtf8(TestSupport::readFile(QDir(cliTables).filePath(table + QStringLiteral(".tsv")))));
        }
        const QList<TestSupport::Sheet> windowSheets = TestSupport::readWorkbook(windowBook);
        const QList<TestSupport::Sheet> cliSheets = TestSupport::readWorkbook(cliBook);
        QVERIFY(windowSheets.size() >= 6 && cliSheets.size() >= 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(windowSheets.at(i), cliSheets.at(i));

        // Row k of the input file sheet (after its header) against column
        // file_k_freq of the type and headword sheets.
        const QList<QStringList> &inputs = windowSheets.at(0).second;
        QCOMPARE(inputs.size(), targets.size() + 2); // header, texts, TOTAL
        QStringList names;
        for (qsizetype k = 1; k <= targets.size(); ++k)
            names << inputs.at(k).first().section(QLatin1Char(':'), 1);
        QStringList byPath = names;
        std::sort(
            byPath.begin(), byPath.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
        QCOMPARE(names, byPath);
        for (const int sheet : { 4, 5 }) {
            const QList<QStringList> &rows = windowSheets.at(sheet).second;
            for (qsizetype k = 1; k <= targets.size(); ++k) {
                const qsizetype column
                    = rows.first().indexOf(QStringLiteral("text:") + FrequencyTableBuilder::frequencyColumn(int(k)));
                QVERIFY(column >= 0);
                double sum = 0;
                for (qsizetype r = 1; r < rows.size(); ++r)
                    sum += rows.at(r).at(column).section(QLatin1Char(':'), 1).toDouble();
                QCOMPARE(QStringLiteral("number:") + QString::number(sum), inputs.at(k).at(2));
            }
        }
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
        QCOMPARE(TestSupport::readFile(text), original);
    }

    // A simpler word goes into the text in the form and letter case of the
    // word it replaces, never as a made-up form; the word's figures then give
    // the level of the new word. A name gets no simpler words.
    void simplerWordsAreRealWords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("candidate"); // the start of its entry in the list
        QTest::addColumn<QString>("expected"); // the text after the replacement; empty: nothing offered
        QTest::newRow("irregular past") << QByteArray("They purchased bread.\n") << QStringLiteral("purchased")
                                        << QStringLiteral("buy (1)") << QStringLiteral("They bought bread.\n");
        QTest::newRow("capitalised") << QByteArray("Departed at noon, they ate.\n") << QStringLiteral("Departed")
                                     << QStringLiteral("go (1)") << QStringLiteral("Went at noon, they ate.\n");
        QTest::newRow("upper case, multi-word")
            << QByteArray("They ABANDONED it.\n") << QStringLiteral("ABANDONED") << QStringLiteral("give up (1)")
            << QStringLiteral("They GAVE UP it.\n");
        QTest::newRow("irregular head of a multi-word")
            << QByteArray("She pondered it.\n") << QStringLiteral("pondered") << QStringLiteral("think over (1)")
            << QStringLiteral("She thought over it.\n");
        QTest::newRow("doubled consonant") << QByteArray("He was stumbling.\n") << QStringLiteral("stumbling")
                                           << QStringLiteral("trip (1)") << QStringLiteral("He was tripping.\n");
        QTest::newRow("compound plural") << QByteArray("Inspectors came.\n") << QStringLiteral("Inspectors")
                                         << QStringLiteral("policeman (1)") << QStringLiteral("Policemen came.\n");
        QTest::newRow("plural lemma, upper case") << QByteArray("DOCUMENTS came.\n") << QStringLiteral("DOCUMENTS")
                                                  << QStringLiteral("papers (1)") << QStringLiteral("PAPERS came.\n");
        QTest::newRow("no known past: the base form, said")
            << QByteArray("They glanced at it.\n") << QStringLiteral("glanced")
            << QStringLiteral("hit (1), base form: no inflected form known") << QStringLiteral("They hit at it.\n");
        QTest::newRow("a name") << QByteArray("We met Tom at noon.\n") << QStringLiteral("Tom")
                                << QStringLiteral("Names get no simpler words.") << QString();
    }
    void simplerWordsAreRealWords()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, word);
        QFETCH(QString, candidate);
        QFETCH(QString, expected);
        Settings::WORDNET_FOLDER = TestSupport::dataPath(QStringLiteral("wordnet"));
        // Families with their forms, as real lists give them.
        const QStringList lists { write(QStringLiteral("lists/list1.txt"),
                                      "buy\tbought\ngo\twent\ngive\tgave\nup\nthink\tthought\nover\ntrip\ttripping\n"
                                      "policeman\tpolicemen\npapers\nhit\ntomcat\nblack\nthey\tthe\nat\nit\n"),
            write(QStringLiteral("lists/list2.txt"), "bread\n") };
        trigger("actionClose_All_RefFiles");
        FileDialog::setNextFileNames(lists);
        trigger("actionOpen_RefFiles");
        const QString path = write(QStringLiteral("texts/words.txt"), text);
        openTexts({ path });
        showText(path);
        selectWord(word);
        auto *simpler = find<QListWidget>("listWidgetSimplerWords");
        QTRY_VERIFY(simpler->count() > 0);
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < simpler->count() && !item; ++i) {
            if (simpler->item(i)->text().startsWith(candidate))
                item = simpler->item(i);
        }
        QStringList entries;
        for (int i = 0; i < simpler->count(); ++i)
            entries.append(simpler->item(i)->text());
        QVERIFY2(item, qPrintable(entries.join(QStringLiteral(" | "))));
        if (expected.isEmpty()) {
            QCOMPARE(simpler->count(), 1);
            return;
        }
        const QPoint centre = simpler->visualItemRect(item).center();
        QTest::mouseClick(simpler->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(simpler->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(edit()->toPlainText(), expected);
        waitForProfile();
        // The inserted word's own level: list 1, as its family holds it.
        QTRY_COMPARE(find<QLabel>("labelTextSelectionLevel")->text(), LevelLabels::selectionLabel(0, 3));
    }

    // A WordNet folder made to hang or to cost minutes (an index that is a
    // named pipe; a synset named thousands of times) never holds the window:
    // the words are looked up off the interface thread, and the list says
    // what is wrong.
    void aHostileWordNetFolderKeepsTheWindowFree()
    {
        const QDir fixture(TestSupport::dataPath(QStringLiteral("wordnet")));
        const QString folder = m_dir.filePath(QStringLiteral("hostile-wordnet"));
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : fixture.entryList(QDir::Files))
            QVERIFY(QFile::copy(fixture.filePath(name), QDir(folder).filePath(name)));
        // The only sense of "loop" names itself 2000 times as its hypernym, in an
        // index line that names it 2000 times.
        constexpr int n = 2000;
        const QByteArray header = "  1 made by the test\n";
        const QByteArray offset = QByteArray::number(header.size()).rightJustified(8, '0');
        QByteArray synset = offset + " 05 n 02 loop 0 look 0 " + QByteArray::number(n);
        QByteArray index = "loop n " + QByteArray::number(n) + " 1 @ " + QByteArray::number(n) + " 0";
        for (int i = 0; i < n; ++i) {
            synset += " @ " + offset + " n 0000";
            index += ' ' + offset;
        }
        TestSupport::writeFile(folder, QStringLiteral("data.noun"), header + synset + " | a loop\n");
        TestSupport::writeFile(folder, QStringLiteral("index.noun"), header + index + '\n');
        Settings::WORDNET_FOLDER = folder;
        const QStringList lists { write(QStringLiteral("lists/list1.txt"), "look\nthe\n"),
            write(QStringLiteral("lists/list2.txt"), "it\n") };
        trigger("actionClose_All_RefFiles");
        FileDialog::setNextFileNames(lists);
        trigger("actionOpen_RefFiles");
        const QString path = write(QStringLiteral("texts/loop.txt"), "The loop.\n");
        openTexts({ path });
        showText(path);
        auto *simpler = find<QListWidget>("listWidgetSimplerWords");
        selectWord(QStringLiteral("loop"));
        // Nothing was looked up on the interface thread: the list fills later.
        QCOMPARE(simpler->count(), 0);
        QTRY_COMPARE(simpler->count(), 1);
        QCOMPARE(simpler->item(0)->text(), QStringLiteral("look (1)"));

        // An index that is a named pipe is refused at once, with its name.
        const QString pipe = QDir(folder).filePath(QStringLiteral("index.verb"));
        QVERIFY(QFile::remove(pipe));
        if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
            QSKIP("named pipes cannot be made here");
        Settings::WORDNET_FOLDER = folder + QStringLiteral("/");
        selectWord(QStringLiteral("The"));
        selectWord(QStringLiteral("loop"));
        QTRY_COMPARE(simpler->count(), 1);
        QVERIFY2(
            simpler->item(0)->text().contains(QStringLiteral("a named pipe")), qPrintable(simpler->item(0)->text()));
        // The window still answers: Close All ends at once.
        trigger("actionClose_All_TarFiles");
        QTRY_VERIFY(targetList()->get_file_names().isEmpty());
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
        QCOMPARE(TestSupport::readFile(one), QByteArray("The cat sat.\n"));
        QCOMPARE(TestSupport::readFile(two), QByteArray("A dog sat.\n"));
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
        QString bytes = QString::fromUtf8(TestSupport::readFile(exported));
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
        QCOMPARE(TestSupport::readFile(saved), source + '\n');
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
        QTest::newRow("clear format") << QStringLiteral("clear");
    }

    // The reader stays where they were reading when a long text is coloured
    // anew, a part at a time, or loses its colours: the scroll position, the
    // selection and the undo history stay, and Ctrl+Z still takes back the
    // last thing typed.
    void recolouringKeepsThePlace()
    {
        QFETCH(QString, how);
        // Long enough to be coloured in steps.
        QByteArray lines;
        for (int i = 0; i < 4000; ++i)
            lines += "The cat sat on the mat, line " + QByteArray::number(i) + ".\n";
        const QString text = write(QStringLiteral("texts/long.txt"), lines);
        openTexts({ text });
        showText(text);
        const QString shown = edit()->toPlainText();
        const QColor catBefore = WidgetFixture::colourOf(edit()->document(), QStringLiteral("cat"));

        // A word typed at the end, then a selection and a place in the middle.
        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit(), QStringLiteral("zebra"));
        const int steps = edit()->document()->availableUndoSteps();
        QVERIFY(steps > 0);
        QTextCursor selection = edit()->document()->find(QStringLiteral("line 2000."));
        QVERIFY(!selection.isNull());
        edit()->setTextCursor(selection);
        QScrollBar *bar = edit()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 10000);
        bar->setValue(bar->maximum() / 2);
        const int place = bar->value();

        QSignalSpy progress(profiler(), &FileProfiler::signalProgress);
        if (how == QLatin1String("highlight"))
            find<QRadioButton>("radioButtonInLists")->click();
        else if (how == QLatin1String("tick"))
            QTest::mouseClick(
                child<QCheckBox>(find<QWidget>("reflist_viewer_0"), QStringLiteral("checkBox")), Qt::LeftButton);
        else if (how == QLatin1String("start"))
            QTest::mouseClick(find<QPushButton>("pushButtonStart"), Qt::LeftButton);
        else
            QTest::mouseClick(find<QPushButton>("pushButtonClearFormat"), Qt::LeftButton);
        waitForProfile();
        if (how == QLatin1String("clear")) {
            QVERIFY(progress.isEmpty());
            QCOMPARE(WidgetFixture::colourOf(edit()->document(), QStringLiteral("cat")),
                edit()->palette().color(QPalette::Text));
        } else {
            QVERIFY(!progress.isEmpty());
            QCOMPARE(progress.last().first().toInt(), 100);
            // Start colours the text anew in the colours it has.
            const QColor cat = WidgetFixture::colourOf(edit()->document(), QStringLiteral("cat"));
            if (how == QLatin1String("start"))
                QCOMPARE(cat, catBefore);
            else
                QVERIFY(cat != catBefore);
        }
        QCOMPARE(bar->value(), place);
        QCOMPARE(edit()->textCursor().anchor(), selection.anchor());
        QCOMPARE(edit()->textCursor().position(), selection.position());
        QCOMPARE(edit()->document()->availableUndoSteps(), steps);

        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit()->toPlainText(), shown);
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
        QCOMPARE(TestSupport::readFile(other), QByteArray("The cat sat.\nEdited.\n"));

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
        QCOMPARE(QCryptographicHash::hash(TestSupport::readFile(one), QCryptographicHash::Sha256), checksum);
        QCOMPARE(TestSupport::readFile(two), QByteArray("A dog sat.\n"));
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
        auto *label = qobject_cast<ElideLabel *>(find<QLabel>("labelTextSelection"));
        QVERIFY(label);
        QVERIFY(label->width() <= splitter->sizes().at(1));
        label->repaint();
        QVERIFY(label->shownText().endsWith(QChar(0x2026)));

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
