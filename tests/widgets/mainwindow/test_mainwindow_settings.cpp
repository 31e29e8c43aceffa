/*
 * These tests drive the main window's settings commands through their menu actions. The commands
 * export a settings file, import it, load the defaults and open the Global Settings dialog.
 * Dialogs run in answer mode, so each test queues file names or choices before triggering an
 * action. Each test then reads back the recorded requests and shown messages along with the
 * window's texts, lists, radio buttons, tab and Settings values. An exported file is JSON whose
 * "global" object holds one entry per setting. The last test checks that statistics built in the
 * window after an import match, byte for byte, those the command-line stats run writes from the
 * same file.
 */
#include "CliRun.h"
#include "config/Settings.h"
#include "core/RebuildCounter.h"
#include "settings/LoadSettings.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsUpdate.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::shown;

using WidgetFixture::child;

// The settings commands of the main window: the settings window, and the
// export, import and reset of the settings.
class TestMainWindowSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Holds the texts, lists, settings files and database for the whole test object; files from
    // one test function remain for the next.
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

    // Opens a new window on m_dir and replaces any earlier one; every test function opens its own
    // window after init.
    MainWindow &openWindow()
    {
        m_window = MainWindowFixture::open(m_dir);
        return *m_window;
    }

    // Looks the action up by object name, so a renamed action fails the lookup and not a later
    // check.
    void trigger(const char *action) { child<QAction>(m_window.get(), QLatin1String(action))->trigger(); }

    QStringList targets() const
    {
        return child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"))->get_file_names();
    }
    QStringList levelLists() const
    {
        return child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"))->get_file_paths();
    }
    bool listWordsChecked() const
    {
        return child<QRadioButton>(m_window.get(), QStringLiteral("radioButtonInLists"))->isChecked();
    }
    int currentTab() const { return child<QTabWidget>(m_window.get(), QStringLiteral("tabWidget"))->currentIndex(); }

    // Queues the path for the save dialog before triggering the action; the path is returned
    // whether or not the save succeeded.
    QString exportSettings(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        FileDialog::setNextFileName(path);
        trigger("actionSave_settings");
        return path;
    }

    // The path is queued first because the load action asks for its file through the file dialog.
    void importSettings(const QString &path)
    {
        FileDialog::setNextFileName(path);
        trigger("actionLoad_Settings");
    }

    // Returns an empty object when the file cannot be opened, so a missing export shows up as
    // failed value checks.
    static QJsonObject globalOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("global")).toObject();
    }

private Q_SLOTS:
    // Runs once before all test functions, so data the program writes under the user's data folder
    // goes to the temporary home.
    void initTestCase() { qputenv("XDG_DATA_HOME", m_home.path().toUtf8()); }

    // No window is built here; each test opens its own after setting up its files.
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
    }

    void cleanup() { m_window.reset(); }

    void exportThenImportRestoresTheSetUp()
    {
        MainWindow &w = openWindow();
        const QString a = write(QStringLiteral("texts/a.txt"), "The cat sat.");
        const QString b = write(QStringLiteral("texts/b.txt"), "A dog.");
        // The texts are chosen in the order b, a; after the import they are listed as a, b.
        FileDialog::setNextFileNames({ b, a });
        trigger("actionOpen_TarFiles");
        const QString master = write(QStringLiteral("lists/master.txt"), "cat\tkitten\n");
        FileDialog::setNextFileName(master);
        trigger("actionOpen_Master_List");
        // Changed directly in Settings, so the export must read the current values and not only
        // what the dialogs set.
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra") };
        Settings::TOKEN_DEFINITION = QStringLiteral("[a-z]+");
        Settings::IGNORE_CASE = false;
        child<QRadioButton>(&w, QStringLiteral("radioButtonInLists"))->click();
        QTRY_VERIFY(!child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy());
        child<QTabWidget>(&w, QStringLiteral("tabWidget"))->setCurrentIndex(1);
        const QStringList lists = levelLists();
        // Kept to check that the import brings back the same ignore list file.
        const QString ignore = Settings::IGNORE_LIST_PATH;
        // Two level lists at export time; the import must bring back exactly these.
        QCOMPARE(lists.size(), 2);

        Dialogs::clearRequests();
        const QString file = exportSettings(QStringLiteral("setup.tlysettings"));
        // The save dialog suggests custom.tlysettings and filters on both letter cases of the
        // extension.
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("save"));
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("Save Settings file"));
        QVERIFY(Dialogs::requests().first().text.endsWith(QStringLiteral("/custom.tlysettings")));
        QVERIFY(Dialogs::requests().first().detail.contains(
            QStringLiteral("Tallymere Settings (*.tlysettings *.TLYSETTINGS)")));
        QCOMPARE(shown(QStringLiteral("information")), QStringList { QStringLiteral("The settings have been saved.") });
        // The texts' folder is stored as an object with a "__path__" key holding the folder of the
        // opened texts.
        QCOMPARE(globalOf(file)
                     .value(QStringLiteral("Settings.TARGET_FILES_FOLDER"))
                     .toObject()
                     .value(QStringLiteral("__path__")),
            QJsonValue(m_dir.filePath(QStringLiteral("texts"))));

        Dialogs::clearRequests();
        // Defaults clear the texts, restore the default lists, radio button, tab and token
        // definition, and leave the database path as the window opened it.
        trigger("actionLoad_Default_Settings");
        QCOMPARE(shown(QStringLiteral("information")),
            QStringList { QStringLiteral("The default settings have been loaded.") });
        QVERIFY(targets().isEmpty());
        QCOMPARE(levelLists(), Settings::defaultLevelLists());
        QVERIFY(!listWordsChecked());
        QVERIFY(child<QRadioButton>(&w, QStringLiteral("radioButtonOutLists"))->isChecked());
        QCOMPARE(currentTab(), 0);
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[\\p{L}]+"));
        QCOMPARE(Settings::DB_PATH, m_dir.filePath(QStringLiteral("database.db")));

        Dialogs::clearRequests();
        importSettings(file);
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("Open Settings file"));
        // On failure the warnings are printed, joined by "|", so the cause shows in the log.
        QVERIFY2(shown(QStringLiteral("warning")).isEmpty(), qPrintable(shown(QStringLiteral("warning")).join(u'|')));
        QCOMPARE(shown(QStringLiteral("information")),
            QStringList { QStringLiteral("The user settings file has been loaded.") });
        // The exported setup comes back, overwriting every default that was just loaded.
        QCOMPARE(targets(), (QStringList { a, b }));
        QCOMPARE(levelLists(), lists);
        QCOMPARE(Settings::LEVEL_LISTS, lists);
        QCOMPARE(Settings::IGNORE_LIST_PATH, ignore);
        QCOMPARE(Settings::IGNORE_LIST_EXTRAS, WordSet { QStringLiteral("zebra") });
        // The ignore set holds "the" as well as the extra "zebra", so it joins the extras with
        // other words and is not the extras alone.
        QCOMPARE(Settings::IGNORE_LIST, (WordSet { QStringLiteral("the"), QStringLiteral("zebra") }));
        QCOMPARE(Settings::MASTER_LIST, master);
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[a-z]+"));
        QVERIFY(!Settings::IGNORE_CASE);
        QVERIFY(listWordsChecked());
        QCOMPARE(currentTab(), 1);
        // The database path is not taken from the file; it stays the window's own.
        QCOMPARE(Settings::DB_PATH, m_dir.filePath(QStringLiteral("database.db")));
    }

    // A change of the whole set-up rebuilds each base table and the statistics
    // once, however many lists and texts it brings. Closing all the lists, or
    // loading a built-in set in their place, rebuilds the level tables once
    // (the lists, their colours and the empty profile that takes its default
    // level from them) and empties the statistics once; the texts' registry
    // and the ignore set stay. Closing all the texts empties the profile and
    // the registry once; the lists stay, and the statistics keep what they
    // show until the next update.
    void setUpChangesRebuildEachTableOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("rebuilds");
        // Each base table and the statistics rebuilt exactly once.
        const QString everyTable
            = QStringLiteral("level colours 1, level lists 1, profile 1, file registry 1, ignore set 1, statistics 1");
        // Only the level tables and statistics are rebuilt; the file registry and ignore set are
        // untouched.
        const QString levelTables
            = QStringLiteral("level colours 1, level lists 1, profile 1, file registry 0, ignore set 0, statistics 1");
        QTest::newRow("import") << QStringLiteral("actionLoad_Settings") << everyTable;
        QTest::newRow("default settings") << QStringLiteral("actionLoad_Default_Settings") << everyTable;
        QTest::newRow("close all lists") << QStringLiteral("actionClose_All_RefFiles") << levelTables;
        // Only the profile and file registry are rebuilt; lists, colours and statistics keep their
        // counts at zero.
        QTest::newRow("close all texts")
            << QStringLiteral("actionClose_All_TarFiles")
            << QStringLiteral("level colours 0, level lists 0, profile 1, file registry 1, ignore set 0, statistics 0");
        QTest::newRow("built-in lists") << QStringLiteral("actionLoad_InBuilt_RefLists") << levelTables;
    }

    void setUpChangesRebuildEachTableOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, rebuilds);
        MainWindow &w = openWindow();
        FileDialog::setNextFileNames({ write(QStringLiteral("texts/a.txt"), "The cat sat."),
            write(QStringLiteral("texts/b.txt"), "A dog on the mat.") });
        trigger("actionOpen_TarFiles");
        // The extras and the radio button give the setup changes that an import or the defaults
        // must undo.
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra") };
        child<QRadioButton>(&w, QStringLiteral("radioButtonInLists"))->click();
        QTRY_VERIFY(!w.storeWork().isBusy());
        QCOMPARE(levelLists().size(), 2);
        // Exported before the counter is reset, so the counts below cover only the command under
        // test.
        const QString file = exportSettings(QStringLiteral("setup.tlysettings"));

        // From here on every rebuild the command causes is counted.
        RebuildCounter::reset();
        // Import queues its file and triggers the action itself; the built-in set needs its folder
        // name queued for the item dialog. Every other command is triggered directly below.
        if (command == QStringLiteral("actionLoad_Settings"))
            importSettings(file);
        else if (command == QStringLiteral("actionLoad_InBuilt_RefLists"))
            InputDialog::setNextItem(QStringLiteral("gsl_and_awl_1.0.0"));
        if (command != QStringLiteral("actionLoad_Settings"))
            trigger(qPrintable(command));
        // Waits until the store is idle and nothing is queued, so every rebuild the command
        // started has been counted.
        QTRY_VERIFY(!w.storeWork().isBusy() && w.storeWork().queuedCount() == 0);
        QCOMPARE(RebuildCounter::summary(), rebuilds);
        if (command == QStringLiteral("actionLoad_Settings")) {
            QCOMPARE(targets().size(), 2);
            QCOMPARE(levelLists().size(), 2);
            QVERIFY(listWordsChecked());
            QCOMPARE(Settings::IGNORE_LIST, (WordSet { QStringLiteral("the"), QStringLiteral("zebra") }));
        }
        if (command == QStringLiteral("actionLoad_InBuilt_RefLists"))
            QVERIFY(!levelLists().isEmpty());
    }

    // With no texts open, the export still writes the keys: an empty list of paths, an empty
    // folder and the national format "auto".
    void exportWithoutTargets()
    {
        openWindow();
        const QString file = exportSettings(QStringLiteral("empty.tlysettings"));
        const QJsonObject global = globalOf(file);
        QCOMPARE(global.value(QStringLiteral("Settings.TARGET_FILES_PATHS")), QJsonValue(QJsonArray()));
        QCOMPARE(global.value(QStringLiteral("Settings.TARGET_FILES_FOLDER")), QJsonValue(QString()));
        QCOMPARE(global.value(QStringLiteral("Settings.NATION_FORMAT")), QJsonValue(QStringLiteral("auto")));
    }

    void cancelledOrMissingChangesNothing()
    {
        openWindow();
        const QString a = write(QStringLiteral("texts/a.txt"), "cat");
        FileDialog::setNextFileNames({ a });
        trigger("actionOpen_TarFiles");
        Dialogs::clearRequests();
        // Nothing is queued, so the save and load dialogs return no file and each command only
        // warns.
        trigger("actionSave_settings");
        trigger("actionLoad_Settings");
        m_window->open_settings_file(
            m_dir.filePath(QStringLiteral("gone.tlysettings")), QStringLiteral("user settings"));
        // The three warnings come in the order of the three calls, and the open text is left in
        // place.
        QCOMPARE(shown(QStringLiteral("warning")),
            (QStringList { QStringLiteral("No setting file was chosen."), QStringLiteral("No file was chosen."),
                QStringLiteral("The user settings file does not exist.") }));
        QCOMPARE(targets(), QStringList { a });
    }

    void failedImportKeepsTheSession_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // A format tag other than v1 is refused as a whole.
        QTest::newRow("other format") << QByteArray("{\"__format__\": \"tallymere_settings_v0\", \"global\": {}}")
                                      << QStringLiteral("Unsupported settings file format.");
        // A single string where a list of texts is expected is refused, and the message names the
        // key.
        QTest::newRow("wrong kind") << QByteArray("{\"__format__\": \"tallymere_settings_v1\", \"global\": "
                                                  "{\"Settings.TARGET_FILES_PATHS\": \"/texts/a.txt\"}}")
                                    << QStringLiteral(
                                           "The value of \"Settings.TARGET_FILES_PATHS\" must be a list of texts.");
    }

    // The file is refused before anything is closed: the texts, lists and
    // settings stay as they were.
    void failedImportKeepsTheSession()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        openWindow();
        const QString a = write(QStringLiteral("texts/a.txt"), "cat");
        FileDialog::setNextFileNames({ a });
        trigger("actionOpen_TarFiles");
        Settings::TOKEN_DEFINITION = QStringLiteral("[a-z]+");
        const QStringList lists = levelLists();
        Dialogs::clearRequests();
        // The bad file is written in the same folder and imported through the load action.
        importSettings(write(QStringLiteral("bad.tlysettings"), bytes));
        // The warning is a fixed sentence, a newline, then the error of the data row.
        QCOMPARE(shown(QStringLiteral("warning")),
            QStringList { QStringLiteral("The user settings file could not be loaded. The current settings are kept. "
                                         "See the error below.\n")
                + error });
        QCOMPARE(shown(QStringLiteral("information")), QStringList());
        QCOMPARE(targets(), QStringList { a });
        QCOMPARE(levelLists(), lists);
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[a-z]+"));
    }

    void importDropsTargetsOfOtherExtensions()
    {
        openWindow();
        const QString a = write(QStringLiteral("texts/a.txt"), "cat");
        // Named first in the file, but its .md extension keeps it out of the texts list.
        const QString notes = write(QStringLiteral("texts/notes.md"), "cat");
        // The unknown key "Settings.FOO" does not stop the load; the success message is still
        // shown.
        const QString file = write(QStringLiteral("t.tlysettings"),
            "{\"__format__\": \"tallymere_settings_v1\", \"global\": {\"Settings.TARGET_FILES_PATHS\": [\""
                + notes.toUtf8() + "\", \"" + a.toUtf8() + "\"], \"Settings.FOO\": 1}}");
        importSettings(file);
        QCOMPARE(targets(), QStringList { a });
        QCOMPARE(shown(QStringLiteral("information")),
            QStringList { QStringLiteral("The user settings file has been loaded.") });
    }

    void settingsWindowCloseTakesTheColouringOff_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // OK and Cancel both close the dialog, and both must leave the text with no colouring.
    void settingsWindowCloseTakesTheColouringOff()
    {
        QFETCH(bool, ok);
        MainWindow &w = openWindow();
        const QString story = write(QStringLiteral("texts/story.txt"), "The cat ran far away");
        FileDialog::setNextFileNames({ story });
        trigger("actionOpen_TarFiles");
        auto *list = child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"));
        list->setCurrentRow(0);
        // Emitting the double-click signal opens the text's profile, as a user's double-click
        // would.
        Q_EMIT list->itemDoubleClicked(list->item(0));
        auto *profiler = child<FileProfiler>(&w, QStringLiteral("fileProfiler"));
        QTRY_VERIFY(!profiler->storeBusy());
        QTextDocument *document = child<QTextEdit>(&w, QStringLiteral("textEdit"))->document();
        // "far" takes the orange colour once the profile is loaded, giving a colour that closing
        // the dialog must remove.
        QCOMPARE(WidgetFixture::colourOf(document, QStringLiteral("far")), QColor(QStringLiteral("orange")));
        auto *status = child<QLabel>(&w, QStringLiteral("labelStatus"));
        QCOMPARE(status->text(), QStringLiteral("Loaded file profile"));

        bool closed = false;
        // trigger blocks while the modal dialog runs, so this zero timer fires inside the dialog's
        // own event loop. From there it finds the dialog, records whether its title matches and
        // closes it.
        QTimer::singleShot(0, [&closed, ok] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                closed = dialog->windowTitle() == QStringLiteral("Global Settings");
                if (ok)
                    dialog->accept();
                else
                    dialog->reject();
            }
        });
        trigger("actionGlobal_settings");
        // Confirms that the dialog that was closed was the Global Settings window and not some
        // other modal one.
        QVERIFY(closed);
        // The text stays in the editor while its colouring is gone.
        QVERIFY(document->toPlainText().contains(QStringLiteral("far away")));
        QVERIFY(WidgetFixture::colourOf(document, QStringLiteral("far")) != QColor(QStringLiteral("orange")));
        // The selection is cleared and the progress bar reset, so no row claims a profile.
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(child<QProgressBar>(&w, QStringLiteral("progressBar"))->value(), 0);
        // The status no longer speaks of a profile the text has lost.
        QCOMPARE(status->text(), QString());
    }

    // The window and the command line, given the same settings file and texts, must write
    // identical statistics tables.
    void sameTablesInWindowAndCommandLine()
    {
        MainWindow &w = openWindow();
        const QStringList texts { write(QStringLiteral("texts/one.txt"), "The Cat sat on the mat; cats sat.\n"),
            write(QStringLiteral("texts/two.txt"), "A dog, two dogs and a Zebra.\n") };
        FileDialog::setNextFileNames(texts);
        trigger("actionOpen_TarFiles");
        // The settings are moved away from the defaults so the comparison covers the extras, the
        // token definition and case.
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra"), QStringLiteral("a") };
        Settings::TOKEN_DEFINITION = QStringLiteral("[A-Za-z]+");
        Settings::IGNORE_CASE = false;
        const QString file = exportSettings(QStringLiteral("same.tlysettings"));
        // Loading the defaults and then the file builds the window's store from the file, as the
        // command-line run does.
        trigger("actionLoad_Default_Settings");
        importSettings(file);
        QCOMPARE(targets(), texts);

        // What "Update Statistics" runs, on the window's store after the import.
        const StatsUpdateReport report = update_statistics(w.connection(), { .targetPaths = targets() });
        QVERIFY(report.allTextsProfiled() && report.allTablesBuilt());
        const QString windowTables = m_dir.filePath(QStringLiteral("window"));
        QVERIFY(QDir().mkpath(windowTables));
        // An empty result from the export means the tables were written without errors.
        QVERIFY(export_stats_tsv(w.connection(), windowTables).isEmpty());

        const QString cliTables = m_dir.filePath(QStringLiteral("cli"));
        QString out, err;
        // The command-line run gets the same settings file and texts, with its own output folder,
        // and must exit with 0.
        QCOMPARE(CliRun::run(QStringList { QStringLiteral("stats"), QStringLiteral("--settings"), file,
                                 QStringLiteral("--out"), cliTables }
                         + texts,
                     &out, &err),
            0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        const QStringList tables = QDir(windowTables).entryList(QDir::Files);
        // Six table files are expected; the command line must write the same names.
        QCOMPARE(tables.size(), 6);
        QCOMPARE(QDir(cliTables).entryList(QDir::Files), tables);
        for (const QString &table : tables) {
            QFile mine(QDir(windowTables).filePath(table));
            QFile theirs(QDir(cliTables).filePath(table));
            QVERIFY(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
            // The contents are compared byte for byte.
            QCOMPARE(theirs.readAll(), mine.readAll());
        }
    }
};

// Builds the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TestMainWindowSettings)
#include "test_mainwindow_settings.moc"
