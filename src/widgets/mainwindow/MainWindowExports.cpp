// The main window's exports of the editor's text and of the level lists, and
// the validation of the level lists.
#include "widgets/mainwindow/MainWindow.h"

#include "documents/DocxWriter.h"
#include "formats/LevelListExport.h"
#include "formats/PlainTextExport.h"
#include "validation/ListValidator.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/files/TargetPaths.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/MessageBoxScroll.h"
#include "widgets/validation/ValidateDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace tallymere
{

// The profiler's own save request goes the plain-text way, the same as the "txt" menu action.
void MainWindow::set_export_connections()
{
    connect(fileProfiler, &FileProfiler::signalSaveFile, this, [this] { save_file(QStringLiteral("txt")); });
    connect(actionSave_File_TXT, &QAction::triggered, this, [this] { save_file(QStringLiteral("txt")); });
    connect(actionSave_File_DOCX, &QAction::triggered, this, [this] { save_file(QStringLiteral("docx")); });
    connect(actionExport_Level_Lists, &QAction::triggered, this, [this] { save_level_lists(QStringLiteral("rows")); });
    connect(actionExport_Level_List_Trees, &QAction::triggered, this,
        [this] { save_level_lists(QStringLiteral("trees")); });
    connect(actionValidate_Level_Lists, &QAction::triggered, this, &MainWindow::validate_level_lists);
    connect(actionMake_Word_Families, &QAction::triggered, this, &MainWindow::make_word_families);
}

// Any file_type other than "txt" or "docx" returns without a message. For either of those, the
// user picks a path in the save dialog, which is given the refusal check below, and the outcome is
// reported in a box.
void MainWindow::save_file(const QString &file_type)
{
    const bool docx = file_type == QLatin1String("docx");
    if (!docx && file_type != QLatin1String("txt"))
        return;
    // While a profile run goes on the text is being replaced, and a long one is
    // coloured in full only at the end.
    if (storeWork().isBusy()) {
        show_warning(QStringLiteral("Wait for the previous action to finish."));
        return;
    }

    // The name and folder proposed are those of the text shown, whatever row
    // of the target list is highlighted, through every colouring anew of it.
    QString basePath;
    // The refusal lambda captures targets by value, so it checks against the list as it stood when
    // the command began.
    const QStringList targets = listWidgetTarCorpus->get_file_names();
    const std::optional<QString> shown = fileProfiler->shownFile();
    // With no target texts loaded the editor may still hold typed text: only a Yes goes on to save
    // that view. hasText is consulted only when targets exist.
    if (targets.isEmpty()) {
        const auto answer = MessageBox::question(this, QStringLiteral("Save Information"),
            QStringLiteral("No files are loaded. Do you want to save the current view?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    } else if (!fileProfiler->hasText()) {
        show_warning(QStringLiteral("There is no file to save."));
        return;
    }
    // A text typed into the editor has no file of its own.
    basePath = shown ? *shown : getBaseNames.get_writable_path(QStringLiteral("temp.txt"));

    // The texts of this session, closed ones too, and the source of the text
    // shown are the user's own: an export never proposes or replaces them.
    QStringList sources = listWidgetTarCorpus->sessionFileNames();
    if (shown)
        sources << *shown;
    // Gives an empty string for an acceptable path and a message otherwise. Loaded targets are
    // checked first, so a file that is both loaded and in the session is reported as loaded.
    const auto refusal = [targets, sources](const QString &path) {
        if (TargetPaths::indexOfSameFile(targets, path) >= 0)
            return QStringLiteral("The file was not saved: %1 is a loaded target text, which an export never "
                                  "replaces. Choose another name.")
                .arg(QDir::toNativeSeparators(path));
        if (TargetPaths::indexOfSameFile(sources, path) >= 0)
            return QStringLiteral("The file was not saved: %1 was a target text in this session, which an export "
                                  "never replaces. Choose another name.")
                .arg(QDir::toNativeSeparators(path));
        return QString();
    };

    const QString extension = QLatin1Char('.') + file_type;
    const QString proposed = TargetPaths::savePathBeside(basePath, extension, sources);
    // The shared saveFileIOGUI is set up anew on each call, because the extension differs between
    // the two formats and save_level_lists asks for its folder through the same object.
    saveFileIOGUI.save_directory = QFileInfo(proposed).absolutePath();
    saveFileIOGUI.validExtensions = { extension };
    saveFileIOGUI.set_file_type();
    const QString path
        = saveFileIOGUI.save_file(this, QStringLiteral("Save Target file"), QFileInfo(proposed).fileName(), refusal);
    // An empty path ends the command without a message.
    if (path.isEmpty())
        return;

    // A docx export writes the profiler's document content, a txt export its plain text. The error
    // of a failed write is appended to the warning.
    const Status saved
        = docx ? DocxWriter::save(path, fileProfiler->docx_content()) : savePlainText(path, fileProfiler->text());
    if (!saved.ok()) {
        show_warning(QStringLiteral("The file could not be saved.\n%1").arg(saved.error()));
        return;
    }
    show_information(QStringLiteral("The file has been saved."));
}

// Reads the lists from the store in the chosen layout, checks their file names and only then asks
// for a folder and writes. A format that levelListLayout does not know makes the command do
// nothing.
void MainWindow::save_level_lists(const QString &format)
{
    const std::optional<LevelListLayout> layout = levelListLayout(format);
    if (!layout)
        return;
    // The store is read through con even while background work may be running; no isBusy check is
    // made here, unlike save_file.
    const Result<QList<LevelListFile>> files = readLevelListFiles(con, *layout);
    if (!files.ok()) {
        show_warning(QStringLiteral("The level lists could not be read from the store.\n%1").arg(files.error()));
        return;
    }
    if (files->isEmpty()) {
        show_warning(QStringLiteral("There are no lists to export: no reference list is loaded and there are no "
                                    "ignore words. Nothing was written."));
        return;
    }
    // Refused before the folder is asked for, so that nothing is written.
    if (const Status names = checkLevelListFileNames(files.value()); !names.ok()) {
        show_warning(QStringLiteral("The lists could not be exported.\n%1").arg(names.error()));
        return;
    }

    const QString folder
        = saveFileIOGUI.get_directory_name(this, QStringLiteral("Choose a folder in which to store the family lists."));
    // A cancelled folder dialog is reported as a warning, unlike a cancelled save dialog in
    // save_file.
    if (folder.isEmpty()) {
        show_warning(QStringLiteral("No folder selected."));
        return;
    }
    if (const Status written = writeLevelListFiles(folder, files.value()); !written.ok()) {
        show_warning(QStringLiteral("The lists could not be exported.\n%1").arg(written.error()));
        return;
    }
    show_information(QStringLiteral("The lists have been exported."));
}

// Validates the files of the coverage panel in the panel's order. Each list that could not be read
// gets its own scrolling warning before the result is shown. Without duplicate rows, an
// information box tells whether every list was read; otherwise the rows appear in a modal dialog.
void MainWindow::validate_level_lists()
{
    const QStringList paths = widgetCoverageViewers->get_file_paths();
    ListValidator validator(this);
    const ValidationResult result = validator.validate_level_lists(paths);
    for (const ListReadError &error : result.readErrors)
        MessageBoxScroll(this, QStringLiteral("Warning"),
            QStringLiteral("The following file could not be read during validation.\nSee the error report below."),
            error.reportText());
    if (result.rows.isEmpty()) {
        // This box has no parent window, unlike the warnings above it.
        MessageBox::information(nullptr, QStringLiteral("Validation results"), result.noDuplicatesText(),
            result.readErrors.isEmpty() ? QStringLiteral("No duplicates were found in the reference lists.")
                                        : result.unreadText(paths.size()));
        return;
    }
    ValidateDialog dialog(this);
    dialog.add_rows(result.rows);
    dialog.exec();
}

} // namespace tallymere
