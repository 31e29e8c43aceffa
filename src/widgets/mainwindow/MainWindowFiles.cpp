// The main window's commands on target files, reference lists, the ignore
// list and the master list.
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "core/PathOrder.h"
#include "profiling/CreateProfileTable.h"
#include "store/FileHashTableManager.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/EngineReports.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tallymere
{

namespace
{
QStringList orderedPaths(const QFileInfoList &entries)
{
    QStringList paths;
    for (const QFileInfo &entry : entries)
        paths << QDir::fromNativeSeparators(entry.absoluteFilePath());
    return orderPaths(paths);
}
} // namespace

void MainWindow::add_opened_paths(FileKind kind, const QStringList &paths)
{
    if (kind == FileKind::Target) {
        listWidgetTarCorpus->add_files(paths);
    } else if (kind == FileKind::Reference) {
        const QStringList lists = offer_word_families(paths);
        if (lists.isEmpty())
            return;
        whenStoreFree([this, paths = lists] {
            widgetCoverageViewers->append_files(paths);
            clear_results_views();
        });
    }
}

void MainWindow::open_files(FileKind kind)
{
    const QStringList paths = loadFileIOGUI.open_files(this, QStringLiteral("Open %1 file(s)").arg(fileKindName(kind)));
    if (paths.isEmpty())
        return;
    add_opened_paths(kind, paths);
}

void MainWindow::open_dir(FileKind kind)
{
    const QStringList paths = loadFileIOGUI.open_dir(this, QStringLiteral("Open %1 Directory").arg(fileKindName(kind)));
    if (paths.isEmpty())
        return;
    add_opened_paths(kind, paths);
}

void MainWindow::close_files(FileKind kind)
{
    if (kind == FileKind::Target) {
        const QStringList before = listWidgetTarCorpus->get_file_names();
        // With no row selected the command closes every text, which no undo
        // brings back: a stray click must not empty the list unasked.
        if (listWidgetTarCorpus->getSelectedItems().isEmpty() && !before.isEmpty() && !confirm_close_all(before.size()))
            return;
        listWidgetTarCorpus->removeFiles();
        const QStringList after = listWidgetTarCorpus->get_file_names();
        const std::optional<QString> shown = fileProfiler->shownFile();
        if (shown && before.contains(*shown) && !after.contains(*shown))
            reset_views(ViewReset::Coverage);
    } else if (kind == FileKind::Reference) {
        widgetCoverageViewers->close_files();
        clear_results_views();
    }
}

bool MainWindow::confirm_close_all(qsizetype count)
{
    const QString text
        = count == 1 ? QStringLiteral("Close the only text?") : QStringLiteral("Close all %1 texts?").arg(count);
    return MessageBox::question(
               this, QStringLiteral("Information"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MainWindow::close_all_files(FileKind kind, bool keep_results)
{
    if (kind == FileKind::Target) {
        listWidgetTarCorpus->remove_all_files();
        if (EngineReports::checkStatus(this, CreateProfileTable(con).initialize_table()))
            EngineReports::checkStatus(this, FileHashTableManager(con).initialize_table());
        reset_views(ViewReset::Text);
    } else if (kind == FileKind::Reference) {
        change_setup(
            SetupChange::LevelLists, [] {}, keep_results ? ViewReset::Colours : ViewReset::Results);
    }
}

void MainWindow::open_file(FileKind kind)
{
    const QString path = loadFileIOGUI.open_file(this, QStringLiteral("Open %1 file(s)").arg(fileKindName(kind)));
    if (path.isEmpty())
        return;
    whenStoreFree([this, kind, path] { use_list_file(kind, path); });
}

void MainWindow::use_list_file(FileKind kind, const QString &path)
{
    if (kind == FileKind::Ignore) {
        Settings::IGNORE_LIST_PATH = path;
        reflect_ignore_word_changes();
        show_information(QStringLiteral("This Ignore list will now be used during processing."));
    } else if (kind == FileKind::Master) {
        Settings::MASTER_LIST = path;
        show_information(QStringLiteral("This Master list will now be used during processing."));
    } else {
        return;
    }
    add_level_list_info_to_db();
    clear_results_views();
}

void MainWindow::close_file(FileKind kind)
{
    if (kind == FileKind::Ignore) {
        Settings::IGNORE_LIST_PATH = QString();
        reflect_ignore_word_changes();
    } else if (kind == FileKind::Master) {
        Settings::MASTER_LIST = QString();
    } else {
        return;
    }
    add_level_list_info_to_db();
    clear_results_views();
}

void MainWindow::load_inbuilt_reference_lists()
{
    const QFileInfo folder(getBaseNames.get_resource_path(QStringLiteral("lists/ref_lists")));
    if (!folder.isDir()) {
        show_warning(QStringLiteral("The built-in reference lists folder could not be found."));
        return;
    }
    const QDir root(folder.absoluteFilePath());
    // The sets in the order of paths elsewhere: natural order, code points breaking ties.
    const QStringList sets = orderedPaths(root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden));
    if (sets.isEmpty()) {
        show_warning(QStringLiteral("No built-in reference lists are available."));
        return;
    }
    QStringList names;
    for (const QString &set : sets)
        names << QFileInfo(set).fileName();
    const QString chosen = InputDialog::getItem(this, QStringLiteral("Load In-Built Reference Lists"),
        QStringLiteral("Choose a reference list set:"), names, 0);
    if (chosen.isEmpty())
        return;
    const qsizetype index = names.indexOf(chosen);
    if (index < 0) {
        show_warning(QStringLiteral("The selected reference list set could not be found."));
        return;
    }
    const QDir setFolder(sets.at(index));
    QFileInfoList files = setFolder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    files.erase(std::remove_if(files.begin(), files.end(),
                    [](const QFileInfo &file) { return file.fileName().startsWith(QLatin1Char('.')); }),
        files.end());
    if (files.isEmpty()) {
        show_warning(QStringLiteral("The selected reference list set does not contain any files."));
        return;
    }
    const QStringList paths = orderedPaths(files);
    const QString folderPath = QDir::fromNativeSeparators(setFolder.absolutePath());
    whenStoreFree([this, paths, folderPath, chosen] {
        change_setup(SetupChange::LevelLists, [this, &paths, &folderPath] {
            Settings::LEVEL_LISTS_FOLDER = folderPath;
            widgetCoverageViewers->append_files(paths);
        });
        show_information(QStringLiteral("The built-in reference lists from '%1' have been loaded.").arg(chosen));
    });
}

} // namespace tallymere
