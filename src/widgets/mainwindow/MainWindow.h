#pragma once

#include "config/GetBaseNames.h"
#include "core/Result.h"
#include "files/FileIOGUI.h"
#include "mainwindow/MainWindowLayout.h"
#include "profiling/CoverageStats.h"

#include <QRect>

namespace tallymere
{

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

    // Where the bundled resources and the user's files are looked up.
    const GetBaseNames &baseNames() const { return getBaseNames; }
    void setBaseNames(const GetBaseNames &names) { getBaseNames = names; }
    void setReleaseYear(const QString &text) { releaseYear = text; }
    void setReleaseDate(const QString &text) { releaseDate = text; }
    void setInitialDescription(const QString &text) { description = text; }

    // The edit commands, run on the active text.
    void edit_copy();
    void edit_select_all();

    void show_warning(const QString &message);
    void show_information(const QString &message);
    // The window's rectangle on an available screen area: 0.8 of each side, centred.
    static QRect main_window_geometry(const QRect &available, double width_percent = 0.8, double height_percent = 0.8);
    void resize_main_window(double width_percent = 0.8, double height_percent = 0.8);

    // Shared steps of the commands.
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

    // Commands on files and lists; kind is "Target", "Reference", "Ignore" or "Master".
    void open_files(const QString &kind);
    void open_dir(const QString &kind);
    void close_files(const QString &kind);
    void close_all_files(const QString &kind, bool keep_results = false);
    void open_file(const QString &kind);
    void close_file(const QString &kind);
    void load_inbuilt_reference_lists();

    // Statistics: profiles every target text and builds the six tables off the
    // interface thread, then refreshes the viewer's tabs.
    void update_stats();
    bool isStatsUpdateRunning() const;
    // Saves the current statistics tab ("tsv") or every tab ("xlsx") as shown.
    void save_stats(const QString &format);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    GetBaseNames getBaseNames;
    QString helpFile;
    QString licenseFile;
    QString versionHistoryFile;
    FileIOGUI loadFileIOGUI { { QStringLiteral(".valid_documents"), QStringLiteral(".txt"), QStringLiteral(".pdf"),
        QStringLiteral(".docx") } };
    FileIOGUI saveFileIOGUI { { QStringLiteral(".txt"), QStringLiteral(".docx") } };
    FileIOGUI loadSettingsFileIOGUI { { QStringLiteral(".tlysettings") } };
    FileIOGUI saveSettingsFileIOGUI { { QStringLiteral(".tlysettings") } };
    QString releaseDate;
    QString releaseYear;
    QString description;

    void init_interface();
    void initialize_db();
    void set_connections();
    void resetAfterListChange();
    // Adds opened target texts to the file list, or reference lists to the panel.
    void add_opened_paths(const QString &kind, const QStringList &paths);

    StatsUpdateRun *statsUpdateRun = nullptr;
    // The view of the current statistics tab; none when the viewer has no tabs.
    WidgetViewCopyContents *currentStatsView() const;
    int statsUpdateTabIndex = -1;
    void connect_stats_commands();
    void stats_update_finished(const StatsUpdateReport &report, const QStringList &warnings, const QString &storeError);
    // The commands that change the statistics tables or what they are built
    // from, disabled while an update runs; the one place that lists them.
    void set_table_commands_enabled(bool enabled);
};

} // namespace tallymere
