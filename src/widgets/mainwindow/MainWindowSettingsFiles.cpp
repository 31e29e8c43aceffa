// The main window's settings files from outside the import dialog: a file
// given on the command line or handed over by a later start of the program
// (a double-click on a .tlysettings file in a file manager), and the files of
// "Open Recent Settings".
#include "widgets/mainwindow/MainWindow.h"

#include "documents/RegularFile.h"
#include "widgets/settings/RecentSettingsMenu.h"
#include "widgets/shared/Dialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace tallymere
{

namespace
{
const QString kLabel = QStringLiteral("user settings");

// A file named as a settings file; a folder, a device or a pipe of that name
// is reported with the texts as what it is.
bool isSettingsFile(const QFileInfo &info)
{
    return info.suffix().compare(QStringLiteral("tlysettings"), Qt::CaseInsensitive) == 0 && !info.isDir()
        && RegularFile::otherKind(info.absoluteFilePath()).isEmpty();
}
} // namespace

void MainWindow::open_command_line_paths(
    const QStringList &paths, const QString &working_directory, bool ask_before_replacing)
{
    const QDir base(working_directory);
    QStringList settingsFiles;
    QStringList texts;
    for (const QString &given : paths) {
        const QFileInfo info(base.absoluteFilePath(given));
        if (isSettingsFile(info))
            settingsFiles << QDir::fromNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
        else
            texts << given;
    }
    if (settingsFiles.isEmpty()) {
        open_command_line_texts(texts, working_directory);
        return;
    }
    // The import closes every text and list first, so the texts given beside
    // the file are added after it; both wait for a profile or update that
    // holds the store.
    whenStoreFree([this, settingsFiles, texts, working_directory, ask_before_replacing] {
        for (const QString &path : settingsFiles) {
            if (ask_before_replacing && QFileInfo::exists(path) && !confirm_replacing_set_up(path))
                continue;
            if (import_settings_file(path, kLabel))
                labelStatus->setText(QStringLiteral("Loaded the settings of %1").arg(QFileInfo(path).fileName()));
        }
        open_command_line_texts(texts, working_directory);
    });
}

void MainWindow::open_handed_over_paths(const QString &working_directory, const QStringList &paths)
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    open_command_line_paths(paths, working_directory, true);
}

bool MainWindow::confirm_replacing_set_up(const QString &path)
{
    const auto answer = MessageBox::question(this, QStringLiteral("Import Settings"),
        QStringLiteral("Replace the current set-up with the settings file \"%1\"?\n\nThe target files, the reference "
                       "lists, the ignore and master lists and the settings of this window are replaced by those of "
                       "the file.")
            .arg(QFileInfo(path).fileName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

void MainWindow::add_recent_settings_menu()
{
    auto *file = findChild<QMenu *>(QStringLiteral("menuFile"));
    if (!file)
        return;
    recentSettingsMenu = new RecentSettingsMenu(file);
    // Between the import and the export of the settings.
    file->insertMenu(actionSave_settings, recentSettingsMenu);
    connect(recentSettingsMenu, &RecentSettingsMenu::fileChosen, this, [this](const QString &path) {
        whenStoreFree(
            [this, path] {
                if (!QFileInfo::exists(path))
                    recentSettingsMenu->files().remove(path);
                open_settings_file(path, kLabel);
            },
            QStringLiteral("Open Recent Settings"));
    });
}

void MainWindow::remember_settings_file(const QString &path)
{
    if (!recentSettingsMenu)
        return;
    // The list only helps: a configuration folder that cannot be written
    // costs the list, not the import or export.
    if (const QString error = recentSettingsMenu->files().add(path); !error.isEmpty())
        labelStatus->setText(error);
}

} // namespace tallymere
