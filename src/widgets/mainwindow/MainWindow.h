#pragma once

#include "config/GetBaseNames.h"
#include "core/Result.h"
#include "core/StoreWorkGate.h"
#include "profiling/CoverageStats.h"
#include "updates/UpdateChecker.h"
#include "widgets/mainwindow/FileKind.h"
#include "widgets/mainwindow/MainWindowLayout.h"
#include "widgets/mainwindow/UpdateCheckOptions.h"
#include "widgets/shared/FileIOGUI.h"
#include "widgets/stats/StatsTableData.h"

#include <QPointer>
#include <QRect>
#include <QVariantMap>

#include <functional>

class QProgressDialog;

namespace tallymere
{

class GoalsPage;
class OffListRun;
class ReadinessPage;
class ReadinessRun;
class RecentSettingsMenu;
class StatsUpdateRun;
class WidgetViewCopyContents;
struct StatsUpdateReport;

// The application window: opens nothing itself but fills the views from the
// configuration, builds the store's base tables and binds every action and
// view signal to its command.
class MainWindow : public MainWindowLayout
{
    Q_OBJECT
public:
    // Sets DB_PATH to the writable "database.db" and opens the store there.
    static Result<std::unique_ptr<StoreConnection>> open_store();

    explicit MainWindow(std::unique_ptr<StoreConnection> connection, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Where the bundled resources and the user's files are looked up.
    const GetBaseNames &baseNames() const { return getBaseNames; }
    void setBaseNames(const GetBaseNames &names) { getBaseNames = names; }
    void setReleaseYear(const QString &text) { releaseYear = text; }
    void setReleaseDate(const QString &text) { releaseDate = text; }
    void setInitialDescription(const QString &text) { description = text; }

    // Background work on the store (a profile run, a statistics update) calls
    // begin() and finish() on this gate; the window's store commands wait for it.
    StoreWorkGate &storeWork() { return storeWorkGate; }
    // Runs a command that rebuilds or deletes store rows now, or queues it
    // until the store's background work has ended (see StoreWorkGate::run).
    void whenStoreFree(std::function<void()> command, const QString &key = QString());

    // The edit commands, run on the active text.
    void edit_copy();
    void edit_select_all();

    void show_warning(const QString &message);
    void show_information(const QString &message);
    // The window's rectangle on an available screen area: 0.8 of each side, centred.
    static QRect main_window_geometry(const QRect &available, double width_percent = 0.8, double height_percent = 0.8);
    void resize_main_window(double width_percent = 0.8, double height_percent = 0.8);
    // The window's rectangle as above, grown (centred, up to the whole area)
    // where its content needs more than that share of the area.
    static QRect fitted_window_geometry(
        const QRect &available, const QSize &minimum, double width_percent = 0.8, double height_percent = 0.8);
    // Sizes and places the window on an available screen area.
    void fit_main_window(const QRect &available, double width_percent = 0.8, double height_percent = 0.8);

    // Shared steps of the commands: the views emptied of every result, and
    // of the coverage and colours of the active text.
    void clear_results_views();
    void clear_all();
    void set_progress_value(int value);
    void handle_file_profile_progress(int value);
    void reflect_user_file_list_changes();
    void reflect_ref_file_list_changes();
    void reflect_ignore_word_changes();
    void add_level_list_info_to_db();
    void add_colors_info_to_db();
    void remove_target_file_info_from_db(const QStringList &paths);
    // Reads the text's coverage from the store and shows it; an empty path shows zeros.
    void update_coverage_viewers(const QString &file_path);
    // Shows a coverage in the panel and the token count line.
    void show_coverage(const CoverageStats &stats);

    // Commands on files and lists of a kind.
    void open_files(FileKind kind);
    void open_dir(FileKind kind);
    void close_files(FileKind kind);
    void close_all_files(FileKind kind, bool keep_results = false);
    void open_file(FileKind kind);
    void close_file(FileKind kind);
    void load_inbuilt_reference_lists();
    // File › Make Word Families...: the families of a chosen plain list, saved to a new file.
    void make_word_families();
    // Asks, for each list that holds headwords only, whether to add its word
    // forms; gives the lists to load as they are. The others are made into
    // family lists, each loaded when saved.
    QStringList offer_word_families(const QStringList &paths);
    // Asks where to save the families of the list and makes them off the
    // interface thread; false when no file was chosen.
    bool make_families_of(const QString &list, bool loadResult);
    // Adds the texts, and the texts under the folders, given on the command
    // line (relative to the working folder) to the target files and makes the
    // first one active; paths that do not exist are reported. A settings file
    // (.tlysettings) among them is imported first, as Import Settings...
    // would; with ask_before_replacing, only once the user agrees that it
    // replaces the set-up.
    void open_command_line_paths(
        const QStringList &paths, const QString &working_directory, bool ask_before_replacing = false);
    // What a later start of the program hands over: the window comes to the
    // front, then opens the paths, asking before a settings file replaces its set-up.
    void open_handed_over_paths(const QString &working_directory, const QStringList &paths);

    // Exports: the editor's text as "txt" or "docx"; the level lists as "rows" or "trees".
    void save_file(const QString &file_type);
    void save_level_lists(const QString &format);
    // Checks the panel's level lists, in its order, for forms in more than one list.
    void validate_level_lists();

    // Settings commands: the settings window, the defaults, and the settings file.
    void show_settings();
    void load_default_settings();
    void load_settings();
    // Loads a settings file into the window; label names it in the messages ("user settings").
    void open_settings_file(const QString &path, const QString &label);
    // The same without the message of success; true when the file was loaded.
    bool import_settings_file(const QString &path, const QString &label);
    void save_settings();

    // Help menu (MainWindowHelp.cpp).
    void help_view(const QString &title, const QString &relativePath);
    void help_about();
    // The About box's rich text for a system and machine architecture.
    QString about_text(Platform platform, const QString &architecture) const;
    // Starts the silent check 1000 ms from now when checkOnStartup is set.
    void schedule_update_check_on_startup();
    void checkForUpdatesOnStartup();
    void helpCheckForUpdates();
    static bool _should_check_for_updates();
    void _perform_update_check(bool silent);
    void setUpdateCheckOptions(const UpdateCheckOptions &options) { updateCheckOptions = options; }
    // The check under way or last started, while it exists.
    UpdateChecker *updateChecker() const { return checker; }

    // Statistics: profiles every target text and builds the six tables off the
    // interface thread, then refreshes the viewer's tabs.
    void update_stats();
    bool isStatsUpdateRunning() const;
    // Saves the current statistics tab ("tsv") or every tab ("xlsx") as shown.
    void save_stats(const QString &format);

    // Off-list words (MainWindowOffList.cpp): fills the page from the store off
    // the interface thread, adds types to the extra ignore words (then the
    // active profile and the statistics are refreshed) and saves types as a list file.
    void refresh_off_list();
    void add_off_list_to_ignore_words(const QStringList &types);
    void save_off_list(const QStringList &types);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    GetBaseNames getBaseNames;
    FileIOGUI loadFileIOGUI { { QStringLiteral(".valid_documents"), QStringLiteral(".txt"), QStringLiteral(".pdf"),
        QStringLiteral(".docx") } };
    FileIOGUI saveFileIOGUI { { QStringLiteral(".txt"), QStringLiteral(".docx") } };
    FileIOGUI loadSettingsFileIOGUI { { QStringLiteral(".tlysettings") } };
    FileIOGUI saveSettingsFileIOGUI { { QStringLiteral(".tlysettings") } };
    StoreWorkGate storeWorkGate;
    QString releaseDate;
    QString releaseYear;
    QString description;

    void init_interface();
    void initialize_db();
    void set_connections();
    void set_export_connections();
    void set_help_connections();
    // Results of update checks, shown one after another even while a box is open.
    void deliver_update_result(std::function<void()> show);
    // A newer version was found; a check the user asked for (interactive)
    // reports it even when the user chose to skip that version.
    void on_update_available(const QVariantMap &manifest, bool interactive);
    void on_no_update(const QString &version, bool silent);
    void on_check_failed(const QString &message, bool silent);

    UpdateCheckOptions updateCheckOptions;
    QPointer<UpdateChecker> checker;
    // A check runs from its start until its thread ends; interactive once the
    // user asked for it, even when it began silently.
    bool updateCheckRunning = false;
    bool updateCheckInteractive = false;
    QPointer<QProgressDialog> updateProgress;
    void show_update_progress();
    void close_update_progress();
    QList<std::function<void()>> pendingUpdateResults;
    bool deliveringUpdateResults = false;
    // Asks before a command closes all of the count texts; true when the user agrees.
    bool confirm_close_all(qsizetype count);
    // Adds opened target texts to the file list, or reference lists to the panel.
    void add_opened_paths(FileKind kind, const QStringList &paths);
    // Makes the file the ignore list or the master list and rebuilds the tables.
    void use_list_file(FileKind kind, const QString &path);
    void set_settings_connections();
    // How far a reset of the views goes: each step empties what the one
    // before does and more.
    enum class ViewReset {
        Coverage, // the coverage panel, the progress bar and the current target row
        Colours, // and the colours of the text shown
        Text, // the text shown itself, in place of its colours, and the status line
        Results, // and the statistics tables
    };
    void reset_views(ViewReset reset);
    // What a change of the set-up replaces: the level lists alone, or the
    // whole set-up with the texts.
    enum class SetupChange { LevelLists, Whole };
    // Empties the level lists (and for the whole set-up the target texts)
    // without the views' signals and runs refill, which fills them anew;
    // then rebuilds each base table the change touches once and resets the views.
    void change_setup(SetupChange change, const std::function<void()> &refill, ViewReset reset = ViewReset::Results);
    // Replaces the whole set-up: apply sets the configuration, which the
    // views then show (texts, level lists, highlight, tab).
    void replace_setup(const std::function<void()> &apply);
    // Settings files opened from outside the import dialog (MainWindowSettingsFiles.cpp):
    // "Open Recent Settings", filled from the files imported and exported.
    RecentSettingsMenu *recentSettingsMenu = nullptr;
    void add_recent_settings_menu();
    void remember_settings_file(const QString &path);
    // Adds the texts and folders of a command line (no settings file) to the target files.
    void open_command_line_texts(const QStringList &paths, const QString &working_directory);
    // Asks whether the settings file may replace the current set-up.
    bool confirm_replacing_set_up(const QString &path);

    StatsUpdateRun *statsUpdateRun = nullptr;
    // The view of the current statistics tab; none when the viewer has no tabs.
    WidgetViewCopyContents *currentStatsView() const;
    int statsUpdateTabIndex = -1;
    void connect_stats_commands();
    // Adds the coverage curve page after the goals page and feeds it the goals
    // that page computes (MainWindowCurve.cpp).
    void connect_coverage_curve();
    OffListRun *offListRun = nullptr;
    void connect_off_list_commands();
    void stats_update_finished(const StatsUpdateReport &report, const QStringList &warnings, const QString &storeError,
        const StatsTableSet &tables);
    // The commands that change the statistics tables or what they are built
    // from, disabled while an update runs; the one place that lists them.
    void set_table_commands_enabled(bool enabled);

    GoalsPage *goalsPage = nullptr;
    void add_goals_page();
    // The "Readability by level" page, refilled after each update (MainWindowReadiness.cpp).
    ReadinessPage *readinessPage = nullptr;
    ReadinessRun *readinessRun = nullptr;
    void add_readiness_page();
    void refresh_readiness();
};

} // namespace tallymere
