// Settings files opened from outside the import dialog: named on the command
// line, handed over by a later start of the real program to a running window,
// and chosen in File > Open Recent Settings.
#include "config/Settings.h"
#include "settings/RecentSettingsFiles.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/InstanceSocketPlace.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/mainwindow/SingleInstance.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "NamedPipe.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;
using WidgetFixture::shown;

class TestSettingsFileOpen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

    // A course's set-up: a level list of its own, a text and a token definition.
    QString writeCourse(const QString &name, const QString &list, const QString &text)
    {
        return write(name,
            "{\n    \"__format__\": \"tallymere_settings_v1\",\n    \"global\": {\n"
            "        \"Settings.LEVEL_LISTS\": [\""
                + list.toUtf8() + "\"],\n        \"Settings.TARGET_FILES_PATHS\": [\"" + text.toUtf8()
                + "\"],\n        \"Settings.TOKEN_DEFINITION\": \"[a-z]+\"\n    }\n}\n");
    }

    // The target files, in the list's own (natural) order.
    QStringList targets() const
    {
        return child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"))->get_file_names();
    }
    static QStringList sorted(QStringList paths)
    {
        paths.sort();
        return paths;
    }
    QStringList levelLists() const
    {
        return child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"))->get_file_paths();
    }
    FileProfiler *profiler() const { return child<FileProfiler>(m_window.get(), QStringLiteral("fileProfiler")); }
    QMenu *recentMenu() const { return child<QMenu>(m_window.get(), QStringLiteral("menuRecent_Settings")); }

    // The entries of Open Recent Settings as the menu shows them on opening.
    QList<QAction *> recentEntries() const
    {
        QMenu *menu = recentMenu();
        Q_EMIT menu->aboutToShow();
        return menu->actions();
    }

    // Listens as the window of the store under the folder does, handing
    // what it hears to the window.
    void listenAsTheWindow(SingleInstance &instance, const QTemporaryDir &home)
    {
        const QString store = home.filePath(QStringLiteral("brackenfold.tallymere/database.db"));
        QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
        const Result<QString> name = InstanceSocketPlace::serverName(InstanceSocketPlace::currentEnvironment(store));
        QVERIFY2(name.ok(), qPrintable(name.error()));
        QVERIFY(instance.listen(name.value()).isEmpty());
        connect(&instance, &SingleInstance::argumentsReceived, m_window.get(), &MainWindow::open_handed_over_paths);
    }

    // A later start of the real program in the folder, on the store under home.
    void startLater(QProcess &later, const QTemporaryDir &home, const QString &folder, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        later.setProcessEnvironment(environment);
        later.setWorkingDirectory(folder);
        later.start(QStringLiteral(TALLYMERE_APP), arguments);
        QVERIFY(later.waitForStarted());
    }

private Q_SLOTS:
    void init()
    {
        m_window = MainWindowFixture::open(m_dir, [] { QFile::remove(RecentSettingsFiles::defaultLocation()); });
    }

    void cleanup() { m_window.reset(); }

    // The list of recent files is kept under the configuration folder the
    // fixture gives, never in the configuration of the user running the tests.
    void recentListLiesInTheTestsConfigurationFolder()
    {
        QVERIFY(RecentSettingsFiles::defaultLocation().startsWith(m_dir.path() + QLatin1Char('/')));
    }

    // "tallymere course.tlysettings b.txt": the file is imported as Import
    // Settings... would (no question, no box), then the text is added and shown.
    void startUpImportsTheFileThenAddsTheTexts()
    {
        const QString list = write(QStringLiteral("course/list.txt"), "sat\tsits\n");
        const QString inFile = write(QStringLiteral("course/a.txt"), "the cat sat");
        const QString given = write(QStringLiteral("b.txt"), "a cat sits");
        const QString course = writeCourse(QStringLiteral("course/Course.TLYSETTINGS"), list, inFile);

        m_window->open_command_line_paths({ QStringLiteral("course/Course.TLYSETTINGS"), given }, m_dir.path());
        QVERIFY2(Dialogs::requests().isEmpty(), qPrintable(Dialogs::requests().value(0).text));
        QCOMPARE(levelLists(), QStringList { list });
        QCOMPARE(Settings::LEVEL_LISTS, QStringList { list });
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[a-z]+"));
        QCOMPARE(targets(), sorted({ inFile, given }));
        QTRY_VERIFY(!profiler()->storeBusy());
        QCOMPARE(profiler()->shownFile().value_or(QString()), given);
        QCOMPARE(RecentSettingsFiles().paths(), QStringList { course });
    }

    // A refused file gives the import's message; the window keeps the set-up
    // it started with and the texts given beside the file are still added.
    void refusedFileAtStartUpKeepsTheStartingSetUp_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("warning");
        QTest::newRow("other format")
            << QByteArray("{\"__format__\": \"tallymere_settings_v9\", \"global\": {}}")
            << QStringLiteral("The user settings file could not be loaded. The current settings are kept. See the "
                              "error below.\nUnsupported settings file format.");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("The user settings file does not exist.");
    }
    void refusedFileAtStartUpKeepsTheStartingSetUp()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, warning);
        const QString text = write(QStringLiteral("t.txt"), "cat");
        const QString file = m_dir.filePath(QStringLiteral("bad.tlysettings"));
        QFile::remove(file);
        if (!bytes.isEmpty())
            write(QStringLiteral("bad.tlysettings"), bytes);
        const QStringList lists = levelLists();
        m_window->open_command_line_paths({ QStringLiteral("bad.tlysettings"), text }, m_dir.path());
        QCOMPARE(shown(QStringLiteral("warning")), QStringList { warning });
        QCOMPARE(shown(QStringLiteral("information")), QStringList());
        QCOMPARE(levelLists(), lists);
        QCOMPARE(targets(), QStringList { text });
        QVERIFY(RecentSettingsFiles().paths().isEmpty());
    }

    // A window already running asks before the file replaces its set-up; the
    // texts handed over with the file are added whatever the answer.
    void runningWindowAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void runningWindowAsksBeforeReplacing()
    {
        QFETCH(bool, agree);
        const QString list = write(QStringLiteral("course/list.txt"), "sat\n");
        const QString inFile = write(QStringLiteral("course/a.txt"), "cat");
        const QString given = write(QStringLiteral("given.txt"), "sat");
        const QString course = writeCourse(QStringLiteral("course/week 1.tlysettings"), list, inFile);
        const QString open = write(QStringLiteral("open.txt"), "mat");
        m_window->open_command_line_paths({ open }, m_dir.path());
        QTRY_VERIFY(!profiler()->storeBusy());
        const QStringList lists = levelLists();
        Dialogs::clearRequests();

        MessageBox::setNextAnswer(agree ? QMessageBox::Yes : QMessageBox::No);
        m_window->open_handed_over_paths(m_dir.path(), { QStringLiteral("course/week 1.tlysettings"), given });
        QCOMPARE(Dialogs::requests().size(), 1);
        const Dialogs::Request question = Dialogs::requests().first();
        QCOMPARE(question.kind, QStringLiteral("question"));
        QCOMPARE(question.title, QStringLiteral("Import Settings"));
        QVERIFY2(question.text.startsWith(
                     QStringLiteral("Replace the current set-up with the settings file \"week 1.tlysettings\"?")),
            qPrintable(question.text));
        QCOMPARE(levelLists(), agree ? QStringList { list } : lists);
        QCOMPARE(targets(), agree ? sorted({ inFile, given }) : sorted({ open, given }));
        QCOMPARE(RecentSettingsFiles().paths(), agree ? QStringList { course } : QStringList());
        QTRY_VERIFY(!profiler()->storeBusy());
    }

    // A second start of the real program hands its settings file over to the
    // window listening for its store, which asks, imports it and shows the text.
    void laterStartHandsTheFileOver()
    {
        QTemporaryDir home;
        const QString store = home.filePath(QStringLiteral("brackenfold.tallymere/database.db"));
        SingleInstance instance;
        listenAsTheWindow(instance, home);
        const QString list = write(QStringLiteral("course/list.txt"), "sat\n");
        const QString inFile = write(QStringLiteral("course/a.txt"), "cat");
        const QString course = writeCourse(QStringLiteral("course/handed.tlysettings"), list, inFile);
        const QString given = write(QStringLiteral("course/given.txt"), "a cat sat");

        QProcess later;
        startLater(later, home, m_dir.filePath(QStringLiteral("course")),
            { QStringLiteral("handed.tlysettings"), QStringLiteral("given.txt") });
        // The window answers from this event loop while the program waits.
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 60000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QVERIFY2(!QFile::exists(store), "the later start built a store of its own");

        QCOMPARE(shown(QStringLiteral("question")).size(), 1);
        QCOMPARE(levelLists(), QStringList { list });
        QCOMPARE(targets(), sorted({ inFile, given }));
        QTRY_VERIFY(!profiler()->storeBusy());
        QCOMPARE(profiler()->shownFile().value_or(QString()), given);
        QCOMPARE(RecentSettingsFiles().paths(), QStringList { course });
    }

    // A hand-over that opens a box at once, answered in a real box once the
    // later start has ended: the window lives on and acts on the answer.
    void handOverAnsweredInARealBox_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("settings file, yes")
            << QStringLiteral("boxed.tlysettings") << int(QMessageBox::Yes) << QStringLiteral("Import Settings");
        QTest::newRow("settings file, no")
            << QStringLiteral("boxed.tlysettings") << int(QMessageBox::No) << QStringLiteral("Import Settings");
        QTest::newRow("missing file, OK")
            << QStringLiteral("missing.txt") << int(QMessageBox::Ok) << QStringLiteral("Warning");
    }
    void handOverAnsweredInARealBox()
    {
        QFETCH(QString, given);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QTemporaryDir home;
        SingleInstance instance;
        // The later start has had its answer and its connection is closing
        // before the window handles the paths: a box the window opens then
        // runs no event loop under the socket's own handler.
        bool connectionOpenWhenHandled = false;
        connect(&instance, &SingleInstance::argumentsReceived, this, [&] {
            for (const QLocalSocket *socket : instance.findChildren<QLocalSocket *>())
                connectionOpenWhenHandled |= socket->state() == QLocalSocket::ConnectedState;
        });
        listenAsTheWindow(instance, home);
        const QString list = write(QStringLiteral("course/list.txt"), "sat\n");
        const QString inFile = write(QStringLiteral("course/a.txt"), "cat");
        writeCourse(QStringLiteral("course/boxed.tlysettings"), list, inFile);
        const QStringList lists = levelLists();

        QProcess later;
        QString shownTitle;
        int ticksAfterEnd = 0;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Answered only once the later start has gone and its
            // connection has closed under the box.
            if (!dialog || !dialog->isVisible() || later.state() != QProcess::NotRunning || ++ticksAfterEnd < 10)
                return;
            poll.stop();
            shownTitle = dialog->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                box->button(QMessageBox::StandardButton(answer))->click();
            else
                dialog->accept();
        });
        poll.start();
        Dialogs::setAnswerMode(false);
        startLater(later, home, m_dir.filePath(QStringLiteral("course")), { given });
        QTRY_VERIFY_WITH_TIMEOUT(!shownTitle.isEmpty(), 60000);
        Dialogs::setAnswerMode(true);
        QCOMPARE(shownTitle, title);
        QVERIFY(!connectionOpenWhenHandled);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_COMPARE(levelLists(), answer == QMessageBox::Yes ? QStringList { list } : lists);
        QTRY_VERIFY(!profiler()->storeBusy());
    }

    // Open Recent Settings sits between the import and the export, lists the
    // files imported and exported newest first (eight at most), shows a file
    // that is gone disabled until the list next changes, and imports the
    // file of the entry chosen.
    void recentMenuListsImportsAndExports()
    {
        auto *file = child<QMenu>(m_window.get(), QStringLiteral("menuFile"));
        const QList<QAction *> fileEntries = file->actions();
        const int at = int(fileEntries.indexOf(recentMenu()->menuAction()));
        QVERIFY(at > 0);
        QCOMPARE(fileEntries.at(at - 1)->objectName(), QStringLiteral("actionLoad_Settings"));
        QCOMPARE(fileEntries.at(at + 1)->objectName(), QStringLiteral("actionSave_settings"));
        QCOMPARE(recentMenu()->title(), QStringLiteral("Open R&ecent Settings"));
        QCOMPARE(recentEntries().size(), 1);
        QVERIFY(!recentEntries().first()->isEnabled());

        const QString list = write(QStringLiteral("list.txt"), "sat\n");
        const QString text = write(QStringLiteral("a.txt"), "cat");
        QStringList courses;
        for (int i = 1; i <= 9; ++i)
            courses << writeCourse(QStringLiteral("courses/c%1.tlysettings").arg(i), list, text);
        for (int i = 0; i < 8; ++i)
            m_window->open_settings_file(courses.at(i), QStringLiteral("user settings"));
        // Exported: the ninth file is written by the window.
        FileDialog::setNextFileName(courses.at(8));
        child<QAction>(m_window.get(), QStringLiteral("actionSave_settings"))->trigger();

        QList<QAction *> entries = recentEntries();
        QCOMPARE(entries.size(), 8);
        QCOMPARE(entries.first()->data().toString(), courses.at(8));
        QCOMPARE(entries.first()->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(courses.at(8)));
        QCOMPARE(entries.at(7)->data().toString(), courses.at(1));
        QCOMPARE(entries.at(7)->text().left(3), QStringLiteral("&8 "));

        QVERIFY(QFile::remove(courses.at(5)));
        entries = recentEntries();
        QCOMPARE(entries.size(), 8);
        QCOMPARE(entries.at(3)->data().toString(), courses.at(5));
        QVERIFY(!entries.at(3)->isEnabled());
        QVERIFY(entries.at(2)->isEnabled());

        // Chosen: imported as Import Settings... imports, moved to the top,
        // and the gone file leaves the list.
        Dialogs::clearRequests();
        m_window->open_command_line_paths({ text }, m_dir.path());
        QTRY_VERIFY(!profiler()->storeBusy());
        entries.at(4)->trigger();
        QCOMPARE(shown(QStringLiteral("information")),
            QStringList { QStringLiteral("The user settings file has been loaded.") });
        QCOMPARE(targets(), QStringList { text });
        const QStringList listed = RecentSettingsFiles().paths();
        QCOMPARE(listed,
            (QStringList { courses.at(4), courses.at(8), courses.at(7), courses.at(6), courses.at(3), courses.at(2),
                courses.at(1) }));
    }

    // An entry of Open Recent Settings whose file became a named pipe is
    // refused with the reason, without the pipe being opened (the window
    // would wait on it for good), and the set-up stays as it was.
    void recentEntryNamingAPipeIsRefused()
    {
        const QString list = write(QStringLiteral("list.txt"), "sat\n");
        const QString text = write(QStringLiteral("a.txt"), "cat");
        const QString course = writeCourse(QStringLiteral("pipe.tlysettings"), list, text);
        m_window->open_settings_file(course, QStringLiteral("user settings"));
        QVERIFY(QFile::remove(course));
        NamedPipe pipe(course);
        QVERIFY(pipe.made());

        Dialogs::clearRequests();
        const QList<QAction *> entries = recentEntries();
        QCOMPARE(entries.size(), 1);
        QVERIFY(entries.first()->isEnabled());
        entries.first()->trigger();
        QTRY_COMPARE(shown(QStringLiteral("warning")),
            QStringList { QStringLiteral("The user settings file could not be loaded. The current settings are kept. "
                                         "See the error below.\n%1 is not a regular file (a named pipe)")
                              .arg(course) });
        QCOMPARE(pipe.readers(), 0);
        QCOMPARE(targets(), QStringList { text });
        QCOMPARE(levelLists(), QStringList { list });
    }

    // The list's own file: one of 300,000 entries opens the menu with its
    // first eight files at once; one that is a named pipe is reported in the
    // menu and leaves imports working, without being opened.
    void hostileRecentListFile()
    {
        const QString path = RecentSettingsFiles::defaultLocation();
        QStringList courses;
        for (int i = 1; i <= 9; ++i)
            courses << write(QStringLiteral("many/c%1.tlysettings").arg(i), "{}");
        QByteArray entries = courses.join(QStringLiteral(", ")).toUtf8();
        for (int i = 0; i < 300'000; ++i)
            entries += ", /r/" + QByteArray::number(i);
        TestSupport::writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(),
            "[General]\nrecentSettingsFiles=" + entries + "\n");
        QList<QAction *> shownEntries = recentEntries();
        QCOMPARE(shownEntries.size(), RecentSettingsFiles::kLimit);
        for (int i = 0; i < RecentSettingsFiles::kLimit; ++i)
            QCOMPARE(shownEntries.at(i)->data().toString(), courses.at(i));

        QVERIFY(QFile::remove(path));
        NamedPipe pipe(path);
        QVERIFY(pipe.made());
        shownEntries = recentEntries();
        QCOMPARE(shownEntries.size(), 1);
        QVERIFY(!shownEntries.first()->isEnabled());
        QCOMPARE(shownEntries.first()->text(), QStringLiteral("The list of recent settings files could not be read"));
        QVERIFY(shownEntries.first()->toolTip().contains(QStringLiteral("is not a regular file (a named pipe)")));

        const QString list = write(QStringLiteral("list.txt"), "sat\n");
        const QString text = write(QStringLiteral("a.txt"), "cat");
        Dialogs::clearRequests();
        m_window->open_settings_file(
            writeCourse(QStringLiteral("after.tlysettings"), list, text), QStringLiteral("user settings"));
        QCOMPARE(shown(QStringLiteral("information")),
            QStringList { QStringLiteral("The user settings file has been loaded.") });
        QCOMPARE(targets(), QStringList { text });
        QCOMPARE(pipe.readers(), 0);
    }
};

QTEST_MAIN(TestSettingsFileOpen)
#include "test_settingsfileopen.moc"
