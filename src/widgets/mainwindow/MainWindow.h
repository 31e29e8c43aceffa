#pragma once

#include "config/GetBaseNames.h"
#include "core/Result.h"
#include "files/FileIOGUI.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/UpdateCheckOptions.h"
#include "profiling/CoverageStats.h"
#include "updates/UpdateChecker.h"

#include <QPointer>
#include <QRect>
#include <QVariantMap>

#include <functional>

class QProgressDialog;

namespace tallymere
{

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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    GetBaseNames getBaseNames;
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
    void set_help_connections();
    // Results of update checks, shown one after another even while a box is open.
    void deliver_update_result(std::function<void()> show);
    void on_update_available(const QVariantMap &manifest);
    void on_no_update(const QString &version, bool silent);
    void on_check_failed(const QString &message, bool silent);

    UpdateCheckOptions updateCheckOptions;
    QPointer<UpdateChecker> checker;
    QList<std::function<void()>> pendingUpdateResults;
    bool deliveringUpdateResults = false;
    void resetAfterListChange();
    // Adds opened target texts to the file list, or reference lists to the panel.
    void add_opened_paths(const QString &kind, const QStringList &paths);
};

} // namespace tallymere
