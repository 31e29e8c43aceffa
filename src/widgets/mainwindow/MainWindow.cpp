/*
 * Builds the main window on MainWindowLayout and wires its commands. Work that touches the store
 * is passed through whenStoreFree to storeWorkGate, and a key lets a later command of the same
 * kind join one already waiting. The constructor restores the saved files and options, rebuilds
 * the base tables and clears the result views. Only after that does it connect the signals.
 */
#include "widgets/mainwindow/MainWindow.h"

#include "config/About.h"
#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/EngineReports.h"
#include "widgets/stats/StatsViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

namespace tallymere
{

Result<std::unique_ptr<StoreConnection>> MainWindow::open_store()
{
    // The store's folder is created first, since it may not exist on a first start.
    // Settings::DB_PATH keeps the path for the rest of the program.
    Settings::DB_PATH = GetBaseNames().get_writable_path(QStringLiteral("database.db"));
    QDir().mkpath(QFileInfo(Settings::DB_PATH).absolutePath());
    // A failure goes back to the caller, which opens the store before the window is built.
    return StoreConnection::open(Settings::DB_PATH);
}

MainWindow::MainWindow(std::unique_ptr<StoreConnection> connection, QWidget *parent)
    : MainWindowLayout(std::move(connection), parent)
{
    setWindowTitle(About::APP_NAME);
    setWindowIcon(QIcon(getBaseNames.get_resource_path(QStringLiteral("icons/Tallymere.png"))));

    // Profiling shares the gate with the window's own store commands; a queued command puts a
    // waiting message in the status label.
    fileProfiler->setStoreWorkGate(&storeWorkGate);
    connect(&storeWorkGate, &StoreWorkGate::commandQueued, this,
        [this] { labelStatus->setText(QStringLiteral("Waiting for the current profile to finish...")); });

    // The order matters. initialize_db reads the level lists and colours from the coverage
    // viewers, which init_interface fills from the settings. The signals are connected last, so
    // restoring the radio buttons triggers no reprofile.
    init_interface();
    initialize_db();
    // Clearing the results opens the statistics viewer over emptied tables:
    // the tables of an earlier session are not read at start-up.
    clear_results_views();
    set_connections();
    set_help_connections();
    resize_main_window();
}

void MainWindow::init_interface()
{
    listWidgetTarCorpus->setValidExtensions(
        { QStringLiteral(".txt"), QStringLiteral(".docx"), QStringLiteral(".pdf") });
    listWidgetTarCorpus->add_files(Settings::TARGET_FILES_PATHS);
    reflect_user_file_list_changes();

    widgetCoverageViewers->append_files(Settings::LEVEL_LISTS);
    // The setting is read back from the viewers, so it names only the lists they hold.
    Settings::LEVEL_LISTS = widgetCoverageViewers->get_file_paths();
    reflect_ref_file_list_changes();

    // The ignore word set itself is built with the base tables (initialize_db).
    fileProfiler->sync_ignore_list_extras_view();

    radioButtonInLists->setChecked(Settings::SHOW_LEVELS);
    radioButtonOutLists->setChecked(!Settings::SHOW_LEVELS);
    widgetCoverageViewers->toggle_colors(radioButtonInLists->isChecked());

    tabWidget->setCurrentIndex(Settings::DEFAULT_TAB);
}

void MainWindow::initialize_db()
{
    Settings::LEVEL_LISTS = widgetCoverageViewers->get_file_paths();
    Settings::level_color_pairs = widgetCoverageViewers->get_level_color_pairs();
    EngineReports::showBaseTablesReport(this, BaseTables::rebuild_all(con));
}

void MainWindow::set_connections()
{
    connect(listWidgetTarCorpus, &ListWidgetDragDrop::signalFileListChanged, this,
        &MainWindow::reflect_user_file_list_changes);
    connect(listWidgetTarCorpus, &ListWidgetDragDrop::signalItemsRemoved, this,
        [this](const QStringList &paths) { whenStoreFree([this, paths] { remove_target_file_info_from_db(paths); }); });
    listWidgetTarCorpus->setRemoveAllQuestion([this](int count) { return confirm_close_all(count); });
    connect(listWidgetTarCorpus, &QListWidget::itemDoubleClicked, this, [this] {
        const int row = listWidgetTarCorpus->currentRow();
        // value(row) gives an empty name when no row is current (-1) rather than failing.
        fileProfiler->add_file_to_profile(row, listWidgetTarCorpus->get_file_names().value(row));
        tabWidget->setCurrentIndex(0);
    });
    // Each of these reads the views' state when it runs, so while the store is
    // busy a second change of the same kind joins the one already waiting.
    connect(radioButtonInLists, &QRadioButton::toggled, this, [this] {
        whenStoreFree(
            [this] {
                widgetCoverageViewers->toggle_colors(radioButtonInLists->isChecked());
                fileProfiler->create_file_profile();
            },
            QStringLiteral("highlight"));
    });
    connect(widgetCoverageViewers, &CoverageViewers::viewerClicked, this,
        [this] { whenStoreFree([this] { fileProfiler->create_file_profile(); }, QStringLiteral("reprofile")); });
    connect(widgetCoverageViewers, &CoverageViewers::viewerColorChanged, this,
        [this] { whenStoreFree([this] { add_colors_info_to_db(); }, QStringLiteral("colors")); });
    connect(widgetCoverageViewers, &CoverageViewers::signalFileListChanged, this, [this] {
        // The list display changes at once; only the store write waits, under the key "levels".
        reflect_ref_file_list_changes();
        whenStoreFree([this] { add_level_list_info_to_db(); }, QStringLiteral("levels"));
    });
    connect(fileProfiler, &FileProfiler::signalOpenFile, this, [this] { open_files(FileKind::Target); });
    connect(fileProfiler, &FileProfiler::signalUpdateCoverage, this, &MainWindow::update_coverage_viewers);
    connect(fileProfiler, &FileProfiler::signalShowCoverage, this, &MainWindow::show_coverage);
    connect(fileProfiler, &FileProfiler::signalProgress, this, &MainWindow::handle_file_profile_progress);
    connect(fileProfiler, &FileProfiler::signalNothingLoaded, this, [this] {
        set_progress_value(0);
        labelStatus->clear();
    });
    // Builds a slot that queues a member command for one file kind with no key, so each click
    // queues its own run. For example, gated(FileKind::Target, &MainWindow::close_files) closes
    // target files once the store is free.
    const auto gated = [this](FileKind kind, void (MainWindow::*command)(FileKind)) {
        return [this, kind, command] { whenStoreFree([this, kind, command] { (this->*command)(kind); }); };
    };
    connect(pushButtonTarCorpusClear, &QPushButton::clicked, this, gated(FileKind::Target, &MainWindow::close_files));
    connect(
        pushButtonRefCorpusClear, &QPushButton::clicked, this, gated(FileKind::Reference, &MainWindow::close_files));

    // Open commands are connected directly; close commands go through the gate.
    connect(actionOpen_TarFiles, &QAction::triggered, this, [this] { open_files(FileKind::Target); });
    connect(actionOpen_TarDir, &QAction::triggered, this, [this] { open_dir(FileKind::Target); });
    connect(actionClose_TarFiles, &QAction::triggered, this, gated(FileKind::Target, &MainWindow::close_files));
    connect(actionClose_All_TarFiles, &QAction::triggered, this,
        [this] { whenStoreFree([this] { close_all_files(FileKind::Target); }); });
    connect(actionLoad_InBuilt_RefLists, &QAction::triggered, this, &MainWindow::load_inbuilt_reference_lists);
    connect(actionOpen_RefFiles, &QAction::triggered, this, [this] { open_files(FileKind::Reference); });
    connect(actionOpen_RefDir, &QAction::triggered, this, [this] { open_dir(FileKind::Reference); });
    connect(actionClose_RefFiles, &QAction::triggered, this, gated(FileKind::Reference, &MainWindow::close_files));
    connect(actionClose_All_RefFiles, &QAction::triggered, this,
        [this] { whenStoreFree([this] { close_all_files(FileKind::Reference); }); });
    connect(actionOpen_IgnoreList, &QAction::triggered, this, [this] { open_file(FileKind::Ignore); });
    connect(actionClose_IgnoreList, &QAction::triggered, this, gated(FileKind::Ignore, &MainWindow::close_file));
    connect(actionOpen_Master_List, &QAction::triggered, this, [this] { open_file(FileKind::Master); });
    connect(actionClose_Master_List, &QAction::triggered, this, gated(FileKind::Master, &MainWindow::close_file));
    connect(actionCopy, &QAction::triggered, this, &MainWindow::edit_copy);
    connect(actionSelect_All, &QAction::triggered, this, &MainWindow::edit_select_all);
    // Quit closes the window, which ends in closeEvent.
    connect(actionQuit, &QAction::triggered, this, &QWidget::close);
    set_export_connections();
    set_settings_connections();
    connect_stats_commands();
    add_goals_page();
    connect_coverage_curve();
    connect_off_list_commands();
    add_readiness_page();
}

void MainWindow::whenStoreFree(std::function<void()> command, const QString &key)
{
    storeWorkGate.run(this, std::move(command), key);
}

void MainWindow::show_warning(const QString &message)
{
    MessageBox::warning(this, QStringLiteral("Warning"), message);
}

void MainWindow::show_information(const QString &message)
{
    MessageBox::information(this, QStringLiteral("Information"), message);
}

QRect MainWindow::main_window_geometry(const QRect &available, double width_percent, double height_percent)
{
    const int width = int(available.width() * width_percent);
    const int height = int(available.height() * height_percent);
    // The rectangle is centred in the available area, with sizes truncated: 1920×1040 at 80% by
    // 80% gives 1536×832 at (192, 104).
    return QRect(available.left() + (available.width() - width) / 2,
        available.top() + (available.height() - height) / 2, width, height);
}

void MainWindow::resize_main_window(double width_percent, double height_percent)
{
    // Without a primary screen, the window keeps its size.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        fit_main_window(screen->availableGeometry(), width_percent, height_percent);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Quitting is a normal end; the program leaves at once from its main loop.
    event->accept();
    QCoreApplication::quit();
}

} // namespace tallymere
