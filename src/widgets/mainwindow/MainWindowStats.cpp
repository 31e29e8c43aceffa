// The main window's statistics commands: the update, the exports and the
// disabling of the table-changing commands while an update runs.
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "formats/TableFormats.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/EngineReports.h"
#include "widgets/stats/StatsUpdateRun.h"
#include "widgets/stats/StatsViewer.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace tallymere
{

void MainWindow::connect_stats_commands()
{
    statsUpdateRun = new StatsUpdateRun(this);
    connect(statsViewer, &StatsViewer::signalUpdateStats, this, &MainWindow::update_stats);
    connect(statsUpdateRun, &StatsUpdateRun::signalProgress, this, &MainWindow::set_progress_value);
    connect(statsUpdateRun, &StatsUpdateRun::signalFinished, this, &MainWindow::stats_update_finished);
    connect(actionSave_Stats_Table_tsv, &QAction::triggered, this, [this] { save_stats(QStringLiteral("tsv")); });
    connect(actionSave_Stats_Tables_xlsx, &QAction::triggered, this, [this] { save_stats(QStringLiteral("xlsx")); });
    // Available from the start: with no table yet, the command says so.
    actionSave_Stats_Table_tsv->setEnabled(true);
    actionSave_Stats_Tables_xlsx->setEnabled(true);
}

bool MainWindow::isStatsUpdateRunning() const
{
    return statsUpdateRun && statsUpdateRun->isRunning();
}

void MainWindow::update_stats()
{
    // Work that holds the store (a profile run, the goals) finishes first; the
    // update then starts by itself.
    if (storeWork().isBusy()) {
        whenStoreFree([this] { update_stats(); }, QStringLiteral("update"));
        return;
    }
    QTimer::singleShot(0, labelStatus, [label = labelStatus] { label->setText(QStringLiteral("Updating stats")); });
    set_progress_value(0);
    statsUpdateTabIndex = statsViewer->begin_update();
    set_table_commands_enabled(false);
    // Commands that reach the store while the update runs wait for its end.
    storeWork().begin();
    // The profiler's current file is left as it is: the texts are profiled
    // under their own paths on the worker's connection.
    statsUpdateRun->start(Settings::DB_PATH, listWidgetTarCorpus->get_file_names(), Settings::TOKEN_DEFINITION);
}

void MainWindow::stats_update_finished(const StatsUpdateReport &report, const QStringList &warnings,
    const QString &storeError, const StatsTableSet &tables)
{
    set_table_commands_enabled(true);
    if (!storeError.isEmpty())
        show_warning(QStringLiteral("The statistics could not be updated:\n") + storeError);
    EngineReports::showReadErrors(this,
        QStringLiteral("The following files could not be read.\nSee the error report below."), report.unreadableTexts);
    statsViewer->finish_update(statsUpdateTabIndex, warnings, tables);
    set_progress_value(100);
    storeWork().finish();
    // Commands the update held back (a text handed over meanwhile is shown,
    // say) run first: the status ends with the update's own word.
    whenStoreFree(
        [this] {
            QTimer::singleShot(
                0, labelStatus, [label = labelStatus] { label->setText(QStringLiteral("Updated stats")); });
        },
        QStringLiteral("updated stats"));
}

void MainWindow::set_table_commands_enabled(bool enabled)
{
    const QList<QAction *> actions { actionOpen_TarFiles, actionOpen_TarDir, actionClose_TarFiles,
        actionClose_All_TarFiles, actionLoad_InBuilt_RefLists, actionOpen_RefFiles, actionOpen_RefDir,
        actionClose_RefFiles, actionClose_All_RefFiles, actionOpen_IgnoreList, actionClose_IgnoreList,
        actionOpen_Master_List, actionClose_Master_List, actionSave_Stats_Table_tsv, actionSave_Stats_Tables_xlsx,
        actionLoad_Default_Settings, actionLoad_Settings };
    for (QAction *action : actions)
        action->setEnabled(enabled);
    const QList<QWidget *> widgets { statsViewer->updateButton(), pushButtonTarCorpusClear, pushButtonRefCorpusClear,
        listWidgetTarCorpus, widgetCoverageViewers, radioButtonInLists, radioButtonOutLists };
    for (QWidget *widget : widgets)
        widget->setEnabled(enabled);
}

WidgetViewCopyContents *MainWindow::currentStatsView() const
{
    return statsViewer->currentView();
}

void MainWindow::save_stats(const QString &format)
{
    if (listWidgetTarCorpus->count() == 0) {
        show_warning(QStringLiteral("No user files are loaded."));
        return;
    }
    const bool tsv = format == QStringLiteral("tsv");
    // A table is there once it has rows: before the first update the tabs
    // hold only their headings. A filter that hides every row leaves the
    // table there, and saving it writes its header line.
    const auto hasRows = [](const WidgetViewCopyContents *view) {
        if (!view)
            return false;
        const QAbstractItemModel *model = view->model();
        if (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
            model = proxy->sourceModel();
        return model && model->rowCount() > 0;
    };
    QList<WorkbookSheet> sheets;
    bool anyRows = false;
    for (const auto &[label, view] : statsViewer->labelledViews()) {
        sheets.append({ label, view->contentsSource() });
        anyRows = anyRows || hasRows(view);
    }
    // Asked before a file name is: nothing is written without a table.
    if (tsv ? !hasRows(currentStatsView()) : !anyRows) {
        show_warning(QStringLiteral("There is no statistics table to save."));
        return;
    }
    saveFileIOGUI.validExtensions = { tsv ? QStringLiteral(".tsv") : QStringLiteral(".xlsx") };
    saveFileIOGUI.set_file_type();
    const QString path = saveFileIOGUI.save_file(this,
        tsv ? QStringLiteral("Save statistics table") : QStringLiteral("Save statistics tables"),
        tsv ? QStringLiteral("results.tsv") : QStringLiteral("results.xlsx"));
    if (path.isEmpty())
        return;
    if (tsv) {
        const Status written = writeTsvFile(path, currentStatsView()->contentsSource());
        if (written.ok())
            show_information(QStringLiteral("The table has been saved."));
        else
            show_warning(QStringLiteral("The table could not be saved.\n See the error below:\n") + written.error());
        return;
    }
    const Status written = writeWorkbook(path, sheets);
    if (written.ok())
        show_information(QStringLiteral("The tables have been saved."));
    else
        show_warning(QStringLiteral("The tables could not be saved.\n See the error below:\n") + written.error());
}

} // namespace tallymere
