/*
 * Drives a main window for statistics-page tests. open writes the given texts into a temporary
 * folder and opens the window through MainWindowFixture; viewer and tabs find child widgets by
 * object name; runUpdate clicks the update button and waits for all follow-up work. runCli runs
 * the command-line tool over the same lists and texts, so its output can be set against the
 * window's tables. viewer, tabs, runUpdate and window need open to have run first.
 */
#include "StatsPageWindow.h"

#include "config/Settings.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/stats/StatsViewer.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "CliRun.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

StatsPageWindow::StatsPageWindow() = default;
StatsPageWindow::~StatsPageWindow() = default;

void StatsPageWindow::open(const QList<QPair<QString, QByteArray>> &texts)
{
    // The callback passed to the fixture writes the texts and points Settings::TARGET_FILES_PATHS
    // at them; texts is captured by reference.
    m_window = MainWindowFixture::open(m_dir, [this, &texts] {
        m_texts.clear();
        for (const auto &[name, content] : texts)
            m_texts << TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/") + name, content);
        Settings::TARGET_FILES_PATHS = m_texts;
    });
}

void StatsPageWindow::close()
{
    m_window.reset();
}

StatsViewer *StatsPageWindow::viewer() const
{
    return child<StatsViewer>(m_window.get(), QStringLiteral("statsViewer"));
}

QTabWidget *StatsPageWindow::tabs() const
{
    return child<QTabWidget>(viewer(), QStringLiteral("tabWidgetStats"));
}

// Waits in three stages: the running flag clears, the status label reads "Updated stats", and
// store work goes idle. Each stage has its own timeout, so the whole wait can reach three times
// timeoutMs.
void StatsPageWindow::runUpdate(int timeoutMs) const
{
    QTest::mouseClick(viewer()->updateButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isStatsUpdateRunning(), timeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(m_window.get(), QStringLiteral("labelStatus"))->text(),
        QStringLiteral("Updated stats"), timeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->storeWork().isBusy(), timeoutMs);
}

QString StatsPageWindow::runCli(const QString &command, const QStringList &arguments) const
{
    QDir(m_dir.path()).mkpath(QStringLiteral("cli"));
    QString out, err;
    // The argument order is the command, both level lists, the ignore list and a separate store
    // under cli/, then the extra arguments, then the texts last.
    const int status = CliRun::run(
        QStringList { command, QStringLiteral("--list"), Settings::LEVEL_LISTS.at(0), QStringLiteral("--list"),
            Settings::LEVEL_LISTS.at(1), QStringLiteral("--ignore-list"), Settings::IGNORE_LIST_PATH,
            QStringLiteral("--store"), m_dir.filePath(QStringLiteral("cli/store.db")) }
            + arguments + m_texts,
        &out, &err);
    // qFatal stops the whole test process, not only the current slot.
    if (status != 0)
        qFatal("tallymere-cli %s failed: %s", qPrintable(command), qPrintable(err));
    return out;
}

// Takes the rows by value and returns the trimmed copy; every row must have at least one cell.
QList<QStringList> StatsPageWindow::withoutFirstColumn(QList<QStringList> rows)
{
    for (QStringList &row : rows)
        row.removeFirst();
    return rows;
}

QList<QStringList> StatsPageWindow::tsvRows(const QString &text)
{
    QList<QStringList> rows;
    // SkipEmptyParts drops blank lines, including the one after a trailing newline.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char('\t'));
    return rows;
}
