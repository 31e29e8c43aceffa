// The window program's command line: what it answers without a window, and
// the texts and folders it opens.
#include "config/Settings.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/AppCommandLine.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"

#include <sys/stat.h>

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// Each test function gets a freshly opened main window from init, which cleanup destroys. The
// data-driven parses test drives AppCommandLine alone, without a window. The other tests hand
// paths to open_command_line_paths and read back the texts list, the profiler and the recorded
// dialog requests.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // The folder lives as long as the test object, so files written by one test function are still
    // there for the later ones. It is also the working folder that relative paths are resolved
    // against.
    QTemporaryDir m_dir;
    // Replaced in each init and reset in cleanup, so no test function sees the windows, dialogs or
    // selection of another.
    std::unique_ptr<MainWindow> m_window;

    // Returns the written file's path, which the tests compare directly with the names the texts
    // list reports.
    QString write(const QString &name, const QByteArray &text)
    {
        return TestSupport::writeFile(m_dir.path(), name, text);
    }
    ListWidgetDragDrop *targets() const
    {
        return child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"));
    }

private Q_SLOTS:
    // The window is opened on m_dir, so its store and settings stay inside the temporary folder.
    void init() { m_window = MainWindowFixture::open(m_dir); }

    void cleanup() { m_window.reset(); }

    // The first argument is always the program path, as in a process's own argument list.
    // withoutWindow marks the inputs answered by text alone: help, short help, version and an
    // unknown option. paths is only checked for rows that open a window.
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withoutWindow");
        QTest::addColumn<QStringList>("paths");
        const QString program = QStringLiteral("/usr/bin/tallymere");
        QTest::newRow("no arguments") << QStringList { program } << false << QStringList();
        QTest::newRow("files") << QStringList { program, QStringLiteral("a.txt"), QStringLiteral("b dir") } << false
                               << QStringList { QStringLiteral("a.txt"), QStringLiteral("b dir") };
        // "--" ends the options, so the "--help" after it is taken as a file name and not as a
        // request for help.
        QTest::newRow("a file named like an option, after --") << QStringList { program, QStringLiteral("--"),
            QStringLiteral("--help") } << false << QStringList { QStringLiteral("--help") };
        QTest::newRow("help") << QStringList { program, QStringLiteral("--help") } << true << QStringList();
        QTest::newRow("short help") << QStringList { program, QStringLiteral("-h") } << true << QStringList();
        QTest::newRow("version") << QStringList { program, QStringLiteral("--version") } << true << QStringList();
        QTest::newRow("unknown option") << QStringList { program, QStringLiteral("--frobnicate") } << true
                                        << QStringList();
    }

    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withoutWindow);
        QFETCH(QStringList, paths);
        AppCommandLine commandLine;
        commandLine.parse(arguments);
        QCOMPARE(commandLine.answersWithoutWindow(), withoutWindow);
        // Paths only matter when a window opens; for answers without a window they are left
        // unchecked.
        if (!withoutWindow)
            QCOMPARE(commandLine.paths(), paths);
    }

    void helpNamesTheProgramAndItsArguments()
    {
        AppCommandLine commandLine;
        // The program is given with a full folder path, yet the usage line must name only its base
        // name.
        commandLine.parse({ QStringLiteral("/some/where/bin/tallymere"), QStringLiteral("--help") });
        const QString help = commandLine.helpText();
        // On failure the whole help text is printed, so a wrong first line can be seen in the log.
        QVERIFY2(help.startsWith(QStringLiteral("Usage: tallymere [options] [FILE|FOLDER...]\n")), qPrintable(help));
        QVERIFY(help.contains(QStringLiteral("--version")));
    }

    // The names are chosen so that the first text given (z.txt) sorts last in the list. This shows
    // that the active text is picked by the order given, not by its place in the list.
    void opensFilesAndFoldersFirstActive()
    {
        const QString second = write(QStringLiteral("b.txt"), "dog dogs");
        const QString first = write(QStringLiteral("z.txt"), "cat sat");
        write(QStringLiteral("corpus/ch10.txt"), "mat");
        write(QStringLiteral("corpus/ch2.txt"), "cat");
        write(QStringLiteral("corpus/deep/notes.txt"), "dog");
        write(QStringLiteral("corpus/picture.png"), "not a text");
        // Tab 1 is made current beforehand, so the switch back to tab 0 below shows that the
        // window moved to the shown text.
        child<QTabWidget>(m_window.get(), QStringLiteral("tabWidget"))->setCurrentIndex(1);

        // Relative to the working folder; a path given twice is listed once.
        m_window->open_command_line_paths(
            { QStringLiteral("z.txt"), QStringLiteral("corpus"), second, QStringLiteral("./z.txt") }, m_dir.path());
        // Ends in a slash so the file names can be appended directly.
        const QString corpus = m_dir.path() + QStringLiteral("/corpus/");
        // The five paths are listed by path and not in the order given: b.txt, then the corpus
        // folder's texts, then z.txt. ch2 comes before ch10, so the numbers are compared as
        // numbers. The subfolder's notes.txt is included, picture.png is left out, and "./z.txt"
        // adds nothing beside "z.txt".
        QCOMPARE(targets()->get_file_names(),
            (QStringList { second, corpus + QStringLiteral("ch2.txt"), corpus + QStringLiteral("ch10.txt"),
                corpus + QStringLiteral("deep/notes.txt"), first }));
        // Skipping the picture and dropping the repeated path both pass without any dialog.
        QVERIFY(Dialogs::requests().isEmpty());

        // The first text given is the active one, profiled and shown.
        FileProfiler *profiler = child<FileProfiler>(m_window.get(), QStringLiteral("fileProfiler"));
        // Profiling ends after the call returns, so the test waits until the profiler's store is
        // idle before checking what is shown.
        QTRY_VERIFY(!profiler->storeBusy());
        QCOMPARE(profiler->shownFile().value_or(QString()), first);
        // Row 4 is z.txt, the last of the five sorted entries.
        QCOMPARE(targets()->currentRow(), 4);
        QCOMPARE(child<QTabWidget>(m_window.get(), QStringLiteral("tabWidget"))->currentIndex(), 0);
        QCOMPARE(
            child<QTextEdit>(m_window.get(), QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("cat sat"));
    }

    // Three paths are given: one that does not exist, a .docx that holds plain text, and a
    // readable text. The first existing text is the broken one, so it is the one the window tries
    // to show.
    void reportsMissingAndUnreadablePaths()
    {
        const QString broken = write(QStringLiteral("not_a_docx.docx"), "plain text, not a package");
        const QString good = write(QStringLiteral("good.txt"), "cat");
        m_window->open_command_line_paths(
            { QStringLiteral("missing.txt"), QStringLiteral("not_a_docx.docx"), good }, m_dir.path());
        // Waits until the attempt to profile the first existing text has finished, so its report
        // is among the requests below.
        QTRY_VERIFY(!child<FileProfiler>(m_window.get(), QStringLiteral("fileProfiler"))->storeBusy());

        // Both texts that exist are listed; the missing one is reported by
        // name, and the unreadable first text as a double-click reports it.
        QCOMPARE(targets()->get_file_names(), (QStringList { good, broken }));
        const QList<Dialogs::Request> &requests = Dialogs::requests();
        // Exactly two reports, one for the missing path and one for the unreadable text; good.txt
        // adds none.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).kind, QStringLiteral("scroll"));
        // The missing path is named as it was given, relative and unresolved, followed by its
        // reason on the next line.
        QVERIFY(requests.at(0).detail.startsWith(QStringLiteral("missing.txt\n")));
        QCOMPARE(requests.at(1).kind, QStringLiteral("scroll"));
        QVERIFY(requests.at(1).detail.startsWith(broken));
        // The failed active text leaves the profiler empty; good.txt is not shown in its place.
        QVERIFY(!child<FileProfiler>(m_window.get(), QStringLiteral("fileProfiler"))->shownFile());
    }

    // A link to a device and a named pipe are named for what they are, never
    // opened (a pipe would block the window, a device fill its memory).
    void reportsSpecialFilesForWhatTheyAre()
    {
        // The link's .txt name would pass a check by extension alone, so only the kind of file it
        // points to can stop it.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_dir.filePath(QStringLiteral("zero.txt"))));
        // A named pipe created with owner read and write; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.pdf"))).constData(), 0600), 0);
        m_window->open_command_line_paths({ QStringLiteral("zero.txt"), QStringLiteral("pipe.pdf") }, m_dir.path());

        QVERIFY(targets()->get_file_names().isEmpty());
        const QList<Dialogs::Request> &requests = Dialogs::requests();
        // Both refusals come in one dialog, in the order given, each as the name followed by its
        // reason on the next line.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).detail,
            QStringLiteral("zero.txt\nNot a regular file: it is a device.\n"
                           "pipe.pdf\nNot a regular file: it is a named pipe."));
    }
};

// Builds the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
