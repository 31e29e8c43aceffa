// The main window's settings commands: the settings window, and exporting,
// importing and resetting the settings.
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "settings/LoadSettings.h"
#include "settings/SettingsFile.h"
#include "store/FileHashTableManager.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/settings/SettingsWindow.h"
#include "widgets/shared/EngineReports.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace tallymere
{

namespace
{
// Returns the absolute folder of a path with forward slashes, so "/home/u/texts/a.txt" gives
// "/home/u/texts"; a relative path is first resolved against the current directory.
QString folderOf(const QString &path)
{
    return QDir::fromNativeSeparators(QFileInfo(path).absolutePath());
}
} // namespace

// Default loading and import replace the whole set-up, so they are routed through whenStoreFree;
// opening the settings window and exporting run at once.
void MainWindow::set_settings_connections()
{
    connect(actionGlobal_settings, &QAction::triggered, this, &MainWindow::show_settings);
    // Both rebuild every table: they wait for a profile or update that holds the store.
    connect(actionLoad_Default_Settings, &QAction::triggered, this,
        [this] { whenStoreFree([this] { load_default_settings(); }, QStringLiteral("Load Default Settings")); });
    connect(actionLoad_Settings, &QAction::triggered, this,
        [this] { whenStoreFree([this] { load_settings(); }, QStringLiteral("Import Settings")); });
    connect(actionSave_settings, &QAction::triggered, this, &MainWindow::save_settings);
    // All four settings actions are enabled here, once their slots are connected.
    for (QAction *action :
        { actionGlobal_settings, actionLoad_Default_Settings, actionLoad_Settings, actionSave_settings })
        action->setEnabled(true);
    add_recent_settings_menu();
}

// The dialog is modal; whatever it changed, the views are then cleared with ViewReset::Colours,
// which drops the colouring but keeps the text.
void MainWindow::show_settings()
{
    SettingsWindow dialog;
    dialog.exec();
    clear_all();
}

// With SetupChange::Whole, the texts are removed and the ignore set, file registry and default tab
// are renewed as well. Any other change keeps the texts and rebuilds only the reference count, the
// level tables and the views.
void MainWindow::change_setup(SetupChange change, const std::function<void()> &refill, ViewReset reset)
{
    const bool whole = change == SetupChange::Whole;
    {
        // The views are emptied and refilled without their list and colour
        // signals: each would rebuild the level tables or colours, or profile
        // again, for a set-up only half made.
        const QSignalBlocker panel(widgetCoverageViewers);
        const QSignalBlocker texts(listWidgetTarCorpus);
        const QSignalBlocker highlight(radioButtonInLists);
        widgetCoverageViewers->close_all_files();
        if (whole)
            listWidgetTarCorpus->remove_all_files();
        refill();
    }
    // The count labels are set here, after the blockers end, because the refill ran with the list
    // signals blocked.
    if (whole)
        reflect_user_file_list_changes();
    reflect_ref_file_list_changes();
    // Then each table once: the ignore word set, the level lists with their
    // colours and the empty profile, the file registry, the statistics.
    if (whole)
        reflect_ignore_word_changes();
    // This runs for every change, so the level tables always match the viewers as just refilled.
    add_level_list_info_to_db();
    if (whole) {
        // The file registry is reset only when the texts were removed too, so a partial change
        // keeps the records of the texts still listed.
        EngineReports::checkStatus(this, FileHashTableManager(con).initialize_table());
        tabWidget->setCurrentIndex(Settings::DEFAULT_TAB);
    }
    reset_views(reset);
}

// apply must come first: the refill reads the target paths, level lists and colour mode from the
// Settings globals that apply has just written.
void MainWindow::replace_setup(const std::function<void()> &apply)
{
    change_setup(SetupChange::Whole, [this, &apply] {
        apply();
        listWidgetTarCorpus->add_files(Settings::TARGET_FILES_PATHS);
        widgetCoverageViewers->append_files(Settings::LEVEL_LISTS);
        // Both buttons are set explicitly, and the colours are switched directly, because the
        // blocker on radioButtonInLists suppresses its toggle reaction.
        radioButtonInLists->setChecked(Settings::SHOW_LEVELS);
        radioButtonOutLists->setChecked(!Settings::SHOW_LEVELS);
        widgetCoverageViewers->toggle_colors(Settings::SHOW_LEVELS);
    });
}

void MainWindow::load_default_settings()
{
    replace_setup([] { LoadSettings().load_settings(); });
    show_information(QStringLiteral("The default settings have been loaded."));
}

void MainWindow::load_settings()
{
    // An empty path, for instance from a cancelled dialog, leaves the set-up unchanged.
    const QString path = loadSettingsFileIOGUI.open_file(this, QStringLiteral("Open Settings file"));
    if (path.isEmpty()) {
        show_warning(QStringLiteral("No file was chosen."));
        return;
    }
    open_settings_file(path, QStringLiteral("user settings"));
}

void MainWindow::open_settings_file(const QString &path, const QString &label)
{
    if (import_settings_file(path, label))
        show_information(QStringLiteral("The %1 file has been loaded.").arg(label));
}

// Returns true only when the file exists, reads without error and has been applied; on false
// nothing is replaced and the recent list is not touched.
bool MainWindow::import_settings_file(const QString &path, const QString &label)
{
    if (!QFileInfo::exists(path)) {
        show_warning(QStringLiteral("The %1 file does not exist.").arg(label));
        return false;
    }
    // The whole file is read and checked first: a file that is refused
    // leaves the lists, texts and ignore list as they are.
    const Result<SettingsDict> read = SettingsFile::read_settings_file(path);
    if (!read.ok()) {
        show_warning(QStringLiteral("The %1 file could not be loaded. The current settings are kept. See the error "
                                    "below.\n%2")
                         .arg(label, read.error()));
        return false;
    }
    // read is captured by reference; this is valid because replace_setup runs apply synchronously
    // before returning.
    replace_setup([&read] { LoadSettings::apply_settings(read.value()); });
    remember_settings_file(path);
    return true;
}

void MainWindow::save_settings()
{
    const QString path = saveSettingsFileIOGUI.save_file(
        this, QStringLiteral("Save Settings file"), QStringLiteral("custom.tlysettings"));
    if (path.isEmpty()) {
        show_warning(QStringLiteral("No setting file was chosen."));
        return;
    }
    // The window's current state is copied into the Settings globals, which init_save_settings
    // then writes. The globals keep these values even if the write fails.
    const QStringList targets = listWidgetTarCorpus->get_file_names();
    const QStringList levelLists = widgetCoverageViewers->get_file_paths();
    // An empty list leaves the stored folder as it was.
    if (!targets.isEmpty())
        Settings::TARGET_FILES_FOLDER = folderOf(targets.first());
    if (!levelLists.isEmpty())
        Settings::LEVEL_LISTS_FOLDER = folderOf(levelLists.first());
    Settings::TARGET_FILES_PATHS = targets;
    Settings::LEVEL_LISTS = levelLists;
    Settings::SHOW_LEVELS = radioButtonInLists->isChecked();
    Settings::DEFAULT_TAB = tabWidget->currentIndex();
    Settings::NATION_FORMAT = QStringLiteral("auto");

    const Status saved = SettingsFile::init_save_settings(path);
    // Only a file that was written successfully is added to the recent list.
    if (saved.ok()) {
        remember_settings_file(path);
        show_information(QStringLiteral("The settings have been saved."));
    } else
        show_warning(QStringLiteral("The settings could not be saved. See the error below:\n\n") + saved.error());
}

} // namespace tallymere
