// The main window's start from the command line: the texts and folders given
// to the program become target files, the first one active (a settings file
// given with them is taken in MainWindowSettingsFiles.cpp).
#include "widgets/mainwindow/MainWindow.h"

#include "core/PathOrder.h"
#include "documents/FileIO.h"
#include "documents/RegularFile.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/MessageBoxScroll.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

namespace tallymere
{

void MainWindow::open_command_line_texts(const QStringList &paths, const QString &working_directory)
{
    const QDir base(working_directory);
    QStringList texts;
    QStringList missing;
    for (const QString &given : paths) {
        const QFileInfo info(base.absoluteFilePath(given));
        const QString path = QDir::fromNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
        if (info.isDir())
            texts << orderPaths(FileIO::walkFilePaths(path));
        else if (info.isFile())
            texts << path;
        else if (const QString kind = RegularFile::otherKind(path); !kind.isEmpty())
            missing << given + QStringLiteral("\nNot a regular file: it is %1.").arg(kind);
        else
            missing << given + QStringLiteral("\nNo such file or folder.");
    }
    if (!texts.isEmpty())
        listWidgetTarCorpus->add_files(texts);
    if (!missing.isEmpty())
        MessageBoxScroll(this, QStringLiteral("Warning"),
            QStringLiteral("The following files could not be opened.\nSee the error report below."),
            missing.join(QLatin1Char('\n')));

    // The first text the list took, in the order given, is made active as a
    // double-click would make it; a text it cannot read is reported there.
    // While a profile or an update runs, that waits for its end.
    whenStoreFree(
        [this, texts] {
            const QStringList listed = listWidgetTarCorpus->get_file_names();
            for (const QString &path : texts) {
                const int row = listWidgetTarCorpus->get_id_for_file_name(path);
                if (row < 0)
                    continue;
                listWidgetTarCorpus->setCurrentRow(row);
                fileProfiler->add_file_to_profile(row, listed.at(row));
                tabWidget->setCurrentIndex(0);
                break;
            }
        },
        QStringLiteral("command line"));
}

} // namespace tallymere
