/*
 * Wraps the application's file dialogs. The constructor builds the filter list from the
 * extensions. Each open or save call hands that list and a remembered folder to the dialog, and a
 * successful choice moves the load or save folder to the chosen file's folder. Loads and saves
 * keep separate folders, both starting at the home folder. The filters are rebuilt only in
 * set_file_type, so it must be called again after validExtensions changes.
 */
#include "widgets/shared/FileIOGUI.h"

#include "core/PathOrder.h"
#include "core/Platform.h"
#include "documents/FileIO.h"
#include "widgets/shared/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace tallymere
{

namespace
{
// Native dialogs are used only on Windows and macOS; elsewhere Qt's own dialog is forced, on top
// of any options the caller passes.
QFileDialog::Options dialogOptions(QFileDialog::Options extra = {})
{
    const Platform platform = currentPlatform();
    if (platform != Platform::Windows && platform != Platform::MacOS)
        extra |= QFileDialog::DontUseNativeDialog;
    return extra;
}

// The folder of a chosen path, when it exists.
QString existingFolderOf(const QString &path)
{
    const QFileInfo info(path);
    // Empty when the chosen file's folder is missing, so callers keep their previous folder
    // instead of remembering one that does not exist.
    return info.absoluteDir().exists() ? info.absolutePath() : QString();
}

} // namespace

FileIOGUI::FileIOGUI(const QStringList &extensions)
    : validExtensions(extensions.isEmpty() ? QStringList { QStringLiteral(".txt") } : extensions)
    , load_directory(QDir::homePath())
    , save_directory(QDir::homePath())
{
    set_file_type();
}

QString FileIOGUI::filterFor(const QString &extension)
{
    // The .valid_documents key is not a file extension; it groups the three document types into
    // one filter.
    static const QList<std::pair<QString, QString>> known {
        { QStringLiteral(".valid_documents"), QStringLiteral("All Documents (*.txt *.TXT *.pdf *.PDF *.docx *.DOCX)") },
        { QStringLiteral(".txt"), QStringLiteral("Text Documents (*.txt *.TXT)") },
        { QStringLiteral(".pdf"), QStringLiteral("PDF Documents (*.pdf *.PDF)") },
        { QStringLiteral(".docx"), QStringLiteral("Word Documents (*.docx *.DOCX)") },
        { QStringLiteral(".zip"), QStringLiteral("ZIP Files (*.zip *.ZIP)") },
        { QStringLiteral(".html"), QStringLiteral("HTML Files (*.html *.HTML)") },
        { QStringLiteral(".ini"), QStringLiteral("Config Files (*.ini *.INI)") },
        { QStringLiteral(".tlysettings"), QStringLiteral("Tallymere Settings (*.tlysettings *.TLYSETTINGS)") },
        { QStringLiteral(".tsv"), QStringLiteral("Table Files (*.tsv *.TSV)") },
        { QStringLiteral(".xlsx"), QStringLiteral("Excel Files (*.xlsx *.XLSX)") },
        { QStringLiteral(".png"), QStringLiteral("PNG Images (*.png *.PNG)") },
        { QStringLiteral(".svg"), QStringLiteral("SVG Images (*.svg *.SVG)") },
    };
    // Linear search; an unknown extension gives an empty string, which set_file_type drops.
    for (const auto &[ext, filter] : known)
        if (ext == extension)
            return filter;
    return QString();
}

void FileIOGUI::set_file_type()
{
    filters.clear();
    for (const QString &extension : std::as_const(validExtensions)) {
        const QString filter = filterFor(extension);
        if (!filter.isEmpty())
            filters << filter;
    }
    // All Files always comes last: extensions {".txt", ".xyz"} give the text filter, then All
    // Files, and .xyz adds nothing.
    filters << QStringLiteral("All Files (*.*)");
}

QStringList FileIOGUI::open_files(QWidget *parent, const QString &caption)
{
    // The dialog's order is replaced by orderPaths, and only the first path's folder is
    // remembered.
    const QStringList chosen
        = orderPaths(FileDialog::getOpenFileNames(parent, caption, load_directory, filterText(), dialogOptions()));
    if (!chosen.isEmpty()) {
        const QString folder = existingFolderOf(chosen.first());
        if (!folder.isEmpty())
            load_directory = folder;
    }
    return chosen;
}

QString FileIOGUI::open_file(QWidget *parent, const QString &caption)
{
    const QString chosen = FileDialog::getOpenFileName(parent, caption, load_directory, filterText(), dialogOptions());
    if (!chosen.isEmpty()) {
        const QString folder = existingFolderOf(chosen);
        if (!folder.isEmpty())
            load_directory = folder;
    }
    return chosen;
}

QStringList FileIOGUI::open_dir(QWidget *parent, const QString &caption)
{
    // This dialog opens with no start folder, unlike get_directory_name, which starts at
    // load_directory.
    const QString folder
        = FileDialog::getExistingDirectory(parent, caption, QString(), dialogOptions(QFileDialog::ShowDirsOnly));
    // A cancelled dialog or a path that is not a folder leaves load_directory unchanged and gives
    // no files.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    load_directory = folder;
    // The same rule as the target list's: ESSAY.TXT is a text as essay.txt is.
    return orderPaths(pathsWithExtension(FileIO::walkFilePaths(folder), validExtensions));
}

QString FileIOGUI::get_directory_name(QWidget *parent, const QString &caption)
{
    const QString folder
        = FileDialog::getExistingDirectory(parent, caption, load_directory, dialogOptions(QFileDialog::ShowDirsOnly));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    load_directory = folder;
    return folder;
}

QString FileIOGUI::save_file(QWidget *parent, const QString &caption, const QString &fileName,
    const std::function<QString(const QString &)> &refusal)
{
    // The save folder and name are joined with '/': folder /home/u and name report.txt propose
    // /home/u/report.txt.
    const QString proposed = save_directory + QLatin1Char('/') + fileName;
    const QString chosen
        = FileDialog::getSaveFileName(parent, caption, proposed, filterText(), dialogOptions(), refusal);
    if (!chosen.isEmpty()) {
        const QString folder = existingFolderOf(chosen);
        if (!folder.isEmpty())
            save_directory = folder;
    }
    return chosen;
}

} // namespace tallymere
