// The main window's shared steps and its reactions to the views' signals.
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/ForgetTexts.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/profiler/WidgetListWidgetCopyAll.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/EngineReports.h"
#include "widgets/stats/StatsViewer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextEdit>

namespace tallymere
{

namespace
{
// The status once the active text's profile is shown.
const QString kLoadedProfile = QStringLiteral("Loaded file profile");
} // namespace

// ViewReset values are compared with >=, so this relies on their declared order. Colours clears
// only the profiler's formatting, Text or higher clears the whole profiler, and Results also
// resets the statistics view. Every level deselects the target list, resets the coverage viewers
// and zeroes the progress bar.
void MainWindow::reset_views(ViewReset reset)
{
    // A row of -1 leaves no target text selected.
    listWidgetTarCorpus->setCurrentRow(-1);
    widgetCoverageViewers->reset_all();
    if (reset == ViewReset::Colours)
        fileProfiler->clear_format();
    else if (reset >= ViewReset::Text)
        fileProfiler->clear_all();
    if (reset == ViewReset::Results)
        statsViewer->reset_stats_view();
    set_progress_value(0);
    // What the status said belongs to the text or results just cleared.
    if (reset >= ViewReset::Text)
        labelStatus->clear();
    // The colouring has gone with the profile the status spoke of.
    else if (reset == ViewReset::Colours && labelStatus->text() == kLoadedProfile)
        labelStatus->clear();
}

void MainWindow::clear_results_views()
{
    reset_views(ViewReset::Results);
}

void MainWindow::clear_all()
{
    reset_views(ViewReset::Colours);
}

void MainWindow::set_progress_value(int value)
{
    // -1 sets the range to 0–0, which QProgressBar shows as a busy indicator with no value; any
    // other value is shown on a 0–100 scale.
    if (value == -1) {
        progressBar->setRange(0, 0);
        return;
    }
    progressBar->setRange(0, 100);
    progressBar->setValue(value);
}

// Only -1 and 100 change the status text; values in between move the bar alone.
void MainWindow::handle_file_profile_progress(int value)
{
    set_progress_value(value);
    if (value == -1)
        labelStatus->setText(QStringLiteral("Loading file profile..."));
    else if (value == 100)
        labelStatus->setText(kLoadedProfile);
}

void MainWindow::reflect_user_file_list_changes()
{
    labelTarFileCount->setText(QString::number(listWidgetTarCorpus->count()));
}

void MainWindow::reflect_ref_file_list_changes()
{
    labelRefFileCount->setText(QString::number(widgetCoverageViewers->get_number_of_ref_lists()));
}

void MainWindow::reflect_ignore_word_changes()
{
    EngineReports::showBaseTablesReport(this, BaseTables::rebuild_ignore_set());
    fileProfiler->sync_ignore_list_extras_view();
}

void MainWindow::add_level_list_info_to_db()
{
    // The viewers' lists and colours are copied to Settings before the level tables are rebuilt on
    // con.
    Settings::LEVEL_LISTS = widgetCoverageViewers->get_file_paths();
    Settings::level_color_pairs = widgetCoverageViewers->get_level_color_pairs();
    EngineReports::showBaseTablesReport(this, BaseTables::rebuild_level_tables(con));
}

// Only the colours are refreshed here; the level lists in Settings stay as they are.
void MainWindow::add_colors_info_to_db()
{
    Settings::level_color_pairs = widgetCoverageViewers->get_level_color_pairs();
    EngineReports::showBaseTablesReport(this, BaseTables::rebuild_level_colors(con));
}

void MainWindow::remove_target_file_info_from_db(const QStringList &paths)
{
    EngineReports::checkStatus(this, forget_texts(con, paths));
}

void MainWindow::update_coverage_viewers(const QString &file_path)
{
    // An empty path shows empty coverage in both the viewers and the profiler counts.
    if (file_path.isEmpty()) {
        show_coverage(CoverageStats());
        return;
    }
    Result<CoverageStats> read = CreateProfileTable(con).get_coverage_stats(file_path);
    // On a failed read the viewers are emptied but show_coverage is skipped, so the profiler keeps
    // its previous type and token counts.
    if (!read.ok()) {
        widgetCoverageViewers->reset_all();
        show_warning(read.error());
        return;
    }
    show_coverage(read.value());
}

void MainWindow::show_coverage(const CoverageStats &stats)
{
    widgetCoverageViewers->set_coverage(stats);
    fileProfiler->show_text_file_stats(coverageTypeCount(stats), coverageTokenCount(stats));
}

void MainWindow::edit_copy()
{
    // A list or field with the focus copies its own selection.
    QWidget *focus = QApplication::focusWidget();
    // The focused widget takes priority: the target list, then the extras list, then a line edit.
    // Without one of these, tab 0 copies from the profiler, and any other tab copies the current
    // statistics view, if there is one.
    if (auto *targets = qobject_cast<ListWidgetDragDrop *>(focus))
        targets->copy_selection();
    else if (auto *extras = qobject_cast<WidgetListWidgetCopyAll *>(focus))
        extras->copy_selection();
    else if (auto *field = qobject_cast<QLineEdit *>(focus))
        field->copy();
    else if (tabWidget->currentIndex() == 0)
        fileProfiler->copy();
    else if (WidgetViewCopyContents *view = currentStatsView())
        view->copyTableItems();
}

void MainWindow::edit_select_all()
{
    QWidget *focus = QApplication::focusWidget();
    // Only these two list types select all; any other QListWidget falls through to the tab-based
    // branches.
    if (auto *list = qobject_cast<QListWidget *>(focus);
        list && (qobject_cast<ListWidgetDragDrop *>(list) || qobject_cast<WidgetListWidgetCopyAll *>(list)))
        list->selectAll();
    else if (auto *field = qobject_cast<QLineEdit *>(focus))
        field->selectAll();
    else if (tabWidget->currentIndex() == 0)
        fileProfiler->select_all();
    else if (WidgetViewCopyContents *view = currentStatsView())
        view->selectAll();
}

} // namespace tallymere
