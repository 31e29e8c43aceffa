// Statistics page benchmark, offscreen: TEXTS generated texts of TOKENS tokens
// each (the profiling benchmark's generator; 100 x 100k = 10M tokens by default).
// It times
//   (a) the shared update operation alone, as tallymere-cli stats runs it, and
//       then reading its six tables into memory as the window does;
//   (b) the window's update, from the button to the six tabs filled and shown;
// then sorting the type table by freq and filtering it with one letter, and the
// start of a second window over the tables the update left, and prints b/a and
// the peak memory (VmHWM). While (b) runs it also counts the
// progress bar's steps and the longest time the interface thread left a timer
// of 10 ms waiting (how long the window could not answer).
//
// Usage: bench_statsviewer [TEXTS] [TOKENS]   (default: 100 100000; a learner
//        corpus: 1000 250)

#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "statistics/StatsUpdate.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsTableData.h"
#include "widgets/stats/StatsViewer.h"

#include "TextGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace tallymere;

namespace
{
double seconds(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return QStringLiteral("unknown");
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int textCount = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    const qsizetype tokens = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100000;
    QTemporaryDir dir;
    Settings::reset_to_defaults();
    Settings::DB_PATH = dir.filePath(QStringLiteral("database.db"));
    Dialogs::setAnswerMode(true);

    QStringList paths;
    const QStringList words = TextGenerator::vocabulary();
    for (int i = 0; i < textCount; ++i) {
        const QString path = dir.filePath(QStringLiteral("text_%1.txt").arg(i, 3, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the texts");
        file.write(TextGenerator::generateText(words, tokens, 20261216u + unsigned(i)).toUtf8());
        paths << path;
    }
    Settings::TARGET_FILES_PATHS = paths;
    std::printf("statistics page, %d texts of %lld tokens\n", textCount, static_cast<long long>(tokens));

    // (a) the shared operation on a store of its own.
    double a = 0;
    {
        auto store = StoreConnection::open(dir.filePath(QStringLiteral("cli.db")));
        if (!store.ok() || !BaseTables::rebuild_all(*store.value()).ok())
            qFatal("cannot build the store");
        QElapsedTimer clock;
        clock.start();
        update_statistics(*store.value(), { .targetPaths = paths });
        a = seconds(clock);
    }
    std::printf("  (a) update_statistics            %8.2f s\n", a);
    {
        QElapsedTimer clock;
        clock.start();
        const Result<StatsTableSet> tables = StatsTableData::readAll(dir.filePath(QStringLiteral("cli.db")));
        if (!tables.ok())
            qFatal("cannot read the tables: %s", qPrintable(tables.error()));
        std::printf(
            "      then reading the six tables  %8.2f s   (part of b, on the update's thread)\n", seconds(clock));
    }

    // (b) the window, from the button to the tabs shown.
    auto store = StoreConnection::open(Settings::DB_PATH);
    if (!store.ok())
        qFatal("cannot open the store: %s", qPrintable(store.error()));
    MainWindow window(std::move(store).value());
    window.show();
    auto *viewer = window.findChild<StatsViewer *>(QStringLiteral("statsViewer"));
    window.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
    // The progress bar's steps, and the longest wait of a 10 ms timer.
    QSet<int> progressValues;
    if (auto *bar = window.findChild<QProgressBar *>())
        QObject::connect(bar, &QProgressBar::valueChanged, [&progressValues](int value) { progressValues << value; });
    QElapsedTimer tick;
    double longestWait = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, seconds(tick));
        tick.restart();
        ++ticks;
    });
    QElapsedTimer clock;
    clock.start();
    tick.start();
    ticker.start();
    viewer->updateButton()->click();
    while (window.isStatsUpdateRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    const double b = seconds(clock);
    // The tables are shown in the same event that ends the run: the wait of
    // that event is counted by the timer's next tick.
    for (const int before = ticks; ticks == before;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ticker.stop();
    std::printf("  (b) window update to tabs shown  %8.2f s   b/a %.2f\n", b, b / a);
    std::printf("  progress bar: %lld steps; longest wait of the interface thread %.3f s\n",
        static_cast<long long>(progressValues.size()), longestWait);

    viewer->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->setCurrentIndex(4);
    WidgetViewCopyContents *types = viewer->viewOfTab(4);
    std::printf("  type table: %d rows, %d columns\n", types->model()->rowCount(), types->model()->columnCount());
    clock.restart();
    types->sortByColumn(4, Qt::DescendingOrder);
    QCoreApplication::processEvents();
    std::printf("  sort by freq                     %8.3f s\n", seconds(clock));
    auto *filter = viewer->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))
                       ->widget(4)
                       ->findChild<QLineEdit *>(QStringLiteral("lineEditFilter"));
    clock.restart();
    filter->setText(QStringLiteral("a"));
    QCoreApplication::processEvents();
    std::printf(
        "  filter with one letter           %8.3f s   (%d rows shown)\n", seconds(clock), types->model()->rowCount());

    // A window started again over the tables this update left in the store.
    auto again = StoreConnection::open(Settings::DB_PATH);
    if (!again.ok())
        qFatal("cannot open the store again: %s", qPrintable(again.error()));
    clock.restart();
    MainWindow second(std::move(again).value());
    second.show();
    QCoreApplication::processEvents();
    std::printf("  a second window over these tables, to shown %8.3f s\n", seconds(clock));
    std::printf("  peak memory %s\n", qPrintable(peakMemory()));
    return 0;
}
