// File profiler benchmark, offscreen: a generated text of 200k tokens (words of
// the built-in lists and made-up words, with punctuation and line breaks). It times
//   (a) QTextEdit::setPlainText of the text, the baseline;
//   (b) the main window's file profiler from add_file_to_profile to the
//       coloured text and the coverage shown and painted: reading, tagging on
//       the worker, coverage refresh and the document, built on a thread of its
//       own while the worker writes the rows; the end of the run (the rows
//       written, signalProgress(100)) is timed after it;
// under each highlight mode, and prints b/a with the time of each step. The
// editor lays out what it shows first; the rest of the layout, done in steps
// while the window stays responsive, is timed after (b) on its own. Then the
// shown text is coloured anew, as after a change of highlight. Last, the
// cost of one selection change (Shift+Right) with the selected word's figures
// shown, against the same keys in a plain editor.
//
// Usage: bench_fileprofiler [TOKENS [--recolouring]]   (default: 200000)
// With --recolouring, only the text shown under List Words and its colouring
// anew.

#include "config/Settings.h"
#include "documents/DocumentReader.h"
#include "profiling/LoadFileProfile.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/profiler/TaggedTextDocument.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/shared/Dialogs.h"

#include "TextGenerator.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <random>

using namespace tallymere;

namespace
{

double timeSetPlainText(const QString &text)
{
    QTextEdit edit;
    QElapsedTimer clock;
    clock.start();
    edit.setPlainText(text);
    return double(clock.nsecsElapsed()) / 1e9;
}

FileProfiler *profiler(const MainWindow &window)
{
    return window.findChild<FileProfiler *>(QStringLiteral("fileProfiler"));
}

// CPU seconds (user + system) of the whole process, every thread.
double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A moment of a run: wall and process CPU seconds from add_file_to_profile.
struct Moment {
    double wall = 0;
    double cpu = 0;
};

// The steps of one run in the window.
struct RunSteps {
    Moment read; // add_file_to_profile returned: file read, worker scheduled
    Moment arrived; // the worker's profile arrived
    Moment coverage; // its coverage is shown
    Moment document; // the coloured document is set on the editor
    Moment painted; // the first paint of the editor once both are shown
    Moment whole; // the whole coloured text set, for a long text shown first in part
    Moment ended; // the run has ended: its rows are written (signalProgress(100))
    Moment laidOut; // the whole document laid out (the rest of the layout,
                    // which the editor does in steps in the background)
};

RunSteps timeProfile(MainWindow &window, const QString &path)
{
    RunSteps steps;
    QElapsedTimer clock;
    double cpuStart = 0;
    const auto now = [&clock, &cpuStart] {
        return Moment { double(clock.nsecsElapsed()) / 1e9, processCpuSeconds() - cpuStart };
    };
    QEventLoop loop;
    auto *edit = window.findChild<QTextEdit *>(QStringLiteral("textEdit"));
    const QList<QMetaObject::Connection> connections {
        QObject::connect(profiler(window), &FileProfiler::signalProgress, &loop,
            [&](int value) {
                if (value == 100 && steps.ended.wall == 0)
                    steps.ended = now();
            }),
        QObject::connect(profiler(window), &FileProfiler::signalShowCoverage, &loop,
            [&](const CoverageStats &) { steps.arrived = now(); }),
        QObject::connect(edit, &QTextEdit::textChanged, &loop,
            [&] {
                if (steps.coverage.wall > 0 && steps.document.wall == 0) {
                    steps.document = now();
                    loop.quit();
                }
            }),
        QObject::connect(window.findChild<TextEditor *>(QStringLiteral("textEditor")),
            &TextEditor::signalTaggedTextShown, &loop, [&] { steps.whole = now(); }),
    };
    // The window's own coverage slot goes between the two timestamps.
    QObject::disconnect(profiler(window), &FileProfiler::signalShowCoverage, &window, &MainWindow::show_coverage);
    QObject::connect(profiler(window), &FileProfiler::signalShowCoverage, &window, &MainWindow::show_coverage);
    const auto shown = QObject::connect(profiler(window), &FileProfiler::signalShowCoverage, &loop,
        [&](const CoverageStats &) { steps.coverage = now(); });
    cpuStart = processCpuSeconds();
    clock.start();
    profiler(window)->add_file_to_profile(0, path);
    steps.read = now();
    loop.exec();
    edit->viewport()->repaint();
    steps.painted = now();
    // The rows may still be being written.
    while (steps.ended.wall == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (steps.whole.wall == 0)
        steps.whole = steps.document;
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    QObject::disconnect(shown);
    edit->document()->documentLayout()->documentSize(); // finishes the layout
    steps.laidOut = now();
    return steps;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype tokens = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200000;
    const bool recolouringOnly = argc > 2 && QByteArray(argv[2]) == "--recolouring";
    QTemporaryDir dir;
    Settings::reset_to_defaults();
    Settings::DB_PATH = dir.filePath(QStringLiteral("database.db"));
    Dialogs::setAnswerMode(true);

    const QString text = TextGenerator::generateText(tokens);
    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the text");
    file.write(text.toUtf8());
    file.close();

    auto store = StoreConnection::open(Settings::DB_PATH);
    if (!store.ok())
        qFatal("cannot open the store: %s", qPrintable(store.error()));
    MainWindow window(std::move(store).value());
    window.findChild<ListWidgetDragDrop *>(QStringLiteral("listWidgetTarCorpus"))->add_files({ path });

    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    timeSetPlainText(text); // warm-up: fonts and shaping caches
    std::printf("file profiler, %lld tokens, %lld characters\n", static_cast<long long>(tokens),
        static_cast<long long>(text.size()));
    // A new text under each mode, then the same text again (its earlier rows
    // are deleted first).
    struct Run {
        const char *name;
        bool listWords;
        QString path;
    };
    const QString again = dir.filePath(QStringLiteral("bench-list.txt"));
    QFile::copy(path, again);
    window.findChild<ListWidgetDragDrop *>(QStringLiteral("listWidgetTarCorpus"))->add_files({ again });
    QList<Run> runs { Run { "Non-List Words", false, path }, Run { "List Words", true, again },
        Run { "List, again", true, again } };
    if (recolouringOnly)
        runs = { runs.at(1) };
    for (const Run &run : std::as_const(runs)) {
        // Switch the colours only; the timed run profiles the file.
        window.findChild<CoverageViewers *>(QStringLiteral("widgetCoverageViewers"))->toggle_colors(run.listWords);
        const double a = timeSetPlainText(text);
        const RunSteps b = timeProfile(window, run.path);
        std::printf("  %-15s (a) setPlainText %.3f s   (b) profile and show %.3f s (CPU %.3f s)   b/a %.2f\n", run.name,
            a, b.painted.wall, b.painted.cpu, b.painted.wall / a);
        const auto step = [](const char *name, const Moment &from, const Moment &to) {
            std::printf("    %-44s %7.3f s  CPU %7.3f s\n", name, to.wall - from.wall, to.cpu - from.cpu);
        };
        step("read, worker scheduled", Moment {}, b.read);
        step("worker: text tagged, coverage counted", b.read, b.arrived);
        step("coverage shown", b.arrived, b.coverage);
        step("coloured text set (a long one: in part)", b.coverage, b.document);
        step("shown and painted", b.document, b.painted);
        step("then the whole coloured text (own thread)", b.painted, b.whole);
        step("the rows written, the run ended (from paint)", b.painted, b.ended);
        step("then the rest of the layout (background)",
            std::max(b.ended, b.whole, [](const Moment &x, const Moment &y) { return x.wall < y.wall; }), b.laidOut);
    }

    // The shown text coloured anew (Start after a change of highlight), to the
    // other mode and back: from the request to the colours all on and the run
    // ended, the longest the event loop was held meanwhile, then the rest of
    // the layout.
    for (const bool listWords : { false, true, false }) {
        window.findChild<CoverageViewers *>(QStringLiteral("widgetCoverageViewers"))->toggle_colors(listWords);
        auto *edit = window.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        QElapsedTimer clock;
        QElapsedTimer tick;
        qint64 longestHold = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestHold = std::max(longestHold, tick.nsecsElapsed());
            tick.restart();
        });
        const double cpuStart = processCpuSeconds();
        clock.start();
        tick.start();
        ticks.start();
        bool ended = false;
        const auto end = QObject::connect(profiler(window), &FileProfiler::signalProgress, [&ended](int value) {
            if (value == 100)
                ended = true;
        });
        profiler(window)->create_file_profile();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QObject::disconnect(end);
        ticks.stop();
        const double coloured = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = processCpuSeconds() - cpuStart;
        edit->viewport()->repaint();
        edit->document()->documentLayout()->documentSize();
        const double laidOut = double(clock.nsecsElapsed()) / 1e9;
        std::printf("  re-colouring (%s): run and colours %.3f s (CPU %.3f s), event loop held at most %.3f s,\n"
                    "    then the rest of the layout %.3f s\n",
            listWords ? "List Words" : "Non-List Words", coloured, cpu, double(longestHold) / 1e9, laidOut - coloured);
    }

    if (recolouringOnly)
        return 0;

    // Where the time of (b) goes, each step alone on this thread.
    QElapsedTimer clock;
    clock.start();
    const DocumentContent content = get_content(path);
    const double read = double(clock.nsecsElapsed()) / 1e9;
    TextProfile profiled;
    LoadFileProfile worker;
    worker.setup(path, content.text, true);
    QObject::connect(
        &worker, &LoadFileProfile::signalProfile, [&profiled](const TextProfile &result) { profiled = result; });
    clock.restart();
    worker.start();
    const double profile = double(clock.nsecsElapsed()) / 1e9;
    const TaggedText &rows = profiled.taggedText;
    clock.restart();
    window.show_coverage(profiled.coverage);
    const double coverage = double(clock.nsecsElapsed()) / 1e9;
    QTextDocument document;
    clock.restart();
    TaggedTextDocument::build(&document, rows, TaggedTextDocument::levelColours(Settings::level_color_pairs),
        QApplication::font(), Qt::black);
    const double build = double(clock.nsecsElapsed()) / 1e9;
    clock.restart();
    QTextDocument parsed;
    parsed.setHtml(TaggedTextDocument::markup(rows, QApplication::font(), Qt::black));
    const double markup = double(clock.nsecsElapsed()) / 1e9;
    std::printf("  steps: read %.3f s, worker (store, tagged text and coverage) %.3f s, coverage shown %.3f s,\n"
                "         document built from rows %.3f s (one markup string would take %.3f s)\n",
        read, profile, coverage, build, markup);

    // A selection moved key by key through the shown text: each change shows
    // the selected word's figures. Baseline: the same keys in a plain editor.
    constexpr int presses = 40;
    const auto timeSelection = [](QTextEdit *edit) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(int(edit->document()->characterCount() / 2));
        cursor.movePosition(QTextCursor::StartOfWord);
        edit->setTextCursor(cursor);
        edit->setFocus();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        return double(clock.nsecsElapsed()) / 1e9 / presses;
    };
    QTextEdit plain;
    plain.setPlainText(text);
    plain.show();
    const double plainPress = timeSelection(&plain);
    auto *shownEdit = window.findChild<QTextEdit *>(QStringLiteral("textEdit"));
    const double windowPress = timeSelection(shownEdit);
    std::printf("  selection, %d presses of Shift+Right: (a) plain editor %.3f ms   (b) with the word's figures "
                "%.3f ms a change   b/a %.2f\n",
        presses, plainPress * 1e3, windowPress * 1e3, windowPress / plainPress);
    if (!Dialogs::requests().isEmpty())
        std::printf("  messages: %s\n", qPrintable(Dialogs::requests().first().text));
    return 0;
}
