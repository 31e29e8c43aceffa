/*
 * Turns a word list into a word-families file. The families are made on a thread of their own,
 * behind a progress dialog that can cancel them; the result is saved where the user chose and,
 * when asked, loaded as a reference list. make_word_families starts this from the menu without
 * loading anything, and offer_word_families uses it while lists are being opened. make_families_of
 * returns as soon as the thread starts. Everything after that happens in the thread's finished
 * handler, which runs on the interface thread.
 */
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "core/FileSaving.h"
#include "documents/DocumentReader.h"
#include "families/FamilyFiles.h"
#include "families/HeadwordListReader.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/shared/Dialogs.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace tallymere
{

void MainWindow::make_word_families()
{
    const QString path = FileDialog::getOpenFileName(this, QStringLiteral("Make Word Families"), QString(),
        QStringLiteral("Word lists (*.txt *.TXT *.docx *.DOCX *.pdf *.PDF)"));
    if (!path.isEmpty())
        make_families_of(path, false);
}

// A path is dropped from kept only when it reads without error, holds headwords only, the user
// answers Yes (No is the default) and a save file is chosen. A read error, a No or a cancelled
// save dialog keeps the list to load as it is. A later failure to make its families still loads
// it, through loadResult.
QStringList MainWindow::offer_word_families(const QStringList &paths)
{
    QStringList kept;
    for (const QString &path : paths) {
        const DocumentContent content = get_content(path);
        if (content.error.isEmpty() && HeadwordListReader::hasNoWordForms(content.text)
            && MessageBox::question(this, QStringLiteral("Information"),
                   QStringLiteral("This list has no word forms: add them?\n\n%1").arg(QDir::toNativeSeparators(path)),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes
            && make_families_of(path, true))
            continue;
        kept.append(path);
    }
    return kept;
}

bool MainWindow::make_families_of(const QString &list, bool loadResult)
{
    // The proposed file sits beside the list: /lists/core.txt gives /lists/core_families.txt.
    const QFileInfo info(list);
    const QString target = FileDialog::getSaveFileName(this, QStringLiteral("Save Word Families"),
        info.dir().filePath(info.completeBaseName() + QStringLiteral("_families.txt")),
        QStringLiteral("Text files (*.txt)"), {}, [list](const QString &chosen) {
            return QFileInfo(chosen) == QFileInfo(list) ? QStringLiteral("The word families cannot replace their list.")
                                                        : QString();
        });
    if (target.isEmpty())
        return false;
    // Making the families reads the list and the lexical database: off the
    // interface thread, with its progress and a Cancel when it takes a while.
    auto made = std::make_shared<Result<FamilyLists>>(Result<FamilyLists>::failure(QString()));
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // A range of 0 to 0 shows a busy indicator until the poll sets the maximum to 100. With
    // autoClose and autoReset off, reaching 100 does not hide or reset the dialog; it is deleted
    // only when the thread has finished.
    auto *progress = new QProgressDialog(
        QStringLiteral("Making word families of %1...").arg(info.fileName()), QStringLiteral("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("progressWordFamilies"));
    progress->setWindowTitle(QStringLiteral("Making Word Families"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    connect(progress, &QProgressDialog::canceled, progress, [cancelled] { *cancelled = true; });
    // The run tells how far it is through a shared counter the dialog reads
    // on the interface thread.
    auto percent = std::make_shared<std::atomic<int>>(0);
    auto *poll = new QTimer(progress);
    connect(poll, &QTimer::timeout, progress, [progress, percent] {
        // Once Cancel has been pressed the poll leaves the dialog as it is.
        if (!progress->wasCanceled()) {
            progress->setMaximum(100);
            progress->setValue(*percent);
        }
    });
    poll->start(100);
    QThread *worker = QThread::create([made, cancelled, percent, list, folder = Settings::WORDNET_FOLDER] {
        *made = FamilyFiles::make({ list }, folder, [&](qsizetype done, qsizetype total) {
            *percent = total > 0 ? int(done * 100 / total) : 100;
            return !*cancelled;
        });
    });
    // A cancel shows no message. On success only the first of the made lists is saved, and
    // QList::value gives a default item when there are none.
    connect(worker, &QThread::finished, this, [this, worker, progress, made, cancelled, list, target, loadResult] {
        progress->deleteLater();
        worker->deleteLater();
        if (*cancelled || !made->ok()) {
            // The list asked for is loaded as it is rather than not at all,
            // without asking again.
            if (loadResult) {
                // Loading waits until any background work on the store has ended.
                whenStoreFree([this, list] {
                    widgetCoverageViewers->append_files({ list });
                    clear_results_views();
                });
            }
            if (!*cancelled)
                show_warning(QStringLiteral("The word families could not be made.\n\n") + made->error());
            return;
        }
        if (const Status saved = saveFile(target, made->value().lists.value(0).text().toUtf8()); !saved.ok()) {
            show_warning(
                QStringLiteral("The word families could not be saved to %1.\n\n").arg(QDir::toNativeSeparators(target))
                + saved.error());
            return;
        }
        if (loadResult)
            add_opened_paths(FileKind::Reference, { target });
        show_information(
            QStringLiteral("The word families have been saved to %1.\n\n").arg(QDir::toNativeSeparators(target))
            + FamilyFiles::summary(made->value()));
    });
    // The thread starts only after every connection is made, so its finished signal cannot be
    // missed.
    worker->start();
    return true;
}

} // namespace tallymere
