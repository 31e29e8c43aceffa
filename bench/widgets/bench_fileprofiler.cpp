// File profiler benchmark, offscreen: a generated text of 200k tokens (words of
// the built-in lists and made-up words, with punctuation and line breaks). It times
//   (a) QTextEdit::setPlainText of the text, the baseline;
//   (b) the main window's file profiler from add_file_to_profile to
//       signalProgress(100): reading, background profiling, coverage refresh
//       and the coloured text in the editor;
// under each highlight mode, and prints b/a.
//
// Usage: bench_fileprofiler [TOKENS]   (default: 200000)

#include "config/Settings.h"
#include "coverage/CoverageViewers.h"
#include "documents/DocumentReader.h"
#include "files/ListWidgetDragDrop.h"
#include "mainwindow/MainWindow.h"
#include "profiler/FileProfiler.h"
#include "profiler/TaggedTextDocument.h"
#include "profiling/LoadFileProfile.h"
#include "shared/Dialogs.h"

#include "TextGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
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

double timeProfile(MainWindow &window, const QString &path)
{
    QEventLoop loop;
    const auto done = QObject::connect(profiler(window), &FileProfiler::signalProgress, &loop, [&loop](int value) {
        if (value == 100)
            loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    profiler(window)->add_file_to_profile(0, path);
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QObject::disconnect(done);
    // Let the run's thread finish before the next one.
    while (profiler(window)->isProfilePending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return seconds;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype tokens = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200000;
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

    timeSetPlainText(text); // warm-up: fonts and shaping caches
    std::printf("file profiler, %lld tokens, %lld characters\n", static_cast<long long>(tokens),
        static_cast<long long>(text.size()));
    for (const bool listWords : { false, true }) {
        // Switch the colours only; the timed run profiles the file.
        window.findChild<CoverageViewers *>(QStringLiteral("widgetCoverageViewers"))->toggle_colors(listWords);
        const double a = timeSetPlainText(text);
        const double b = timeProfile(window, path);
        std::printf("  %-15s (a) setPlainText %.3f s   (b) profile and show %.3f s   b/a %.2f\n",
            listWords ? "List Words" : "Non-List Words", a, b, b / a);
    }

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
    if (!Dialogs::requests().isEmpty())
        std::printf("  messages: %s\n", qPrintable(Dialogs::requests().first().text));
    return 0;
}
