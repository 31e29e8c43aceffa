// The main window's "Off-list words" page: filled after each rebuild of the
// statistics tables, and its two commands.
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "formats/PlainTextExport.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/goals/OffListPage.h"
#include "widgets/goals/OffListRun.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/stats/StatsUpdateRun.h"
#include "widgets/stats/StatsViewer.h"

namespace tallymere
{

void MainWindowLayout::buildOffListPage()
{
    offListPage = new OffListPage(statsViewer);
    offListPage->setObjectName(QStringLiteral("offListPage"));
    statsViewer->addPage(
        offListPage, QStringLiteral("Off-list words"), offListPage->view(), QStringLiteral("Off-list"));
}

void MainWindow::connect_off_list_commands()
{
    // The last page, after the coverage goals and the curve.
    buildOffListPage();
    offListRun = new OffListRun(this);
    // A reset empties the tables and the page with them; an update fills the
    // page once it has freed the store.
    connect(statsViewer, &StatsViewer::tablesRebuilt, this, [this] {
        offListPage->setTriage(OffListTriage());
        offListPage->setStatus(QString());
    });
    connect(statsUpdateRun, &StatsUpdateRun::signalFinished, this, &MainWindow::refresh_off_list);
    connect(offListPage, &OffListPage::signalAddToIgnoreWords, this, &MainWindow::add_off_list_to_ignore_words);
    connect(offListPage, &OffListPage::signalSaveAsList, this, &MainWindow::save_off_list);
    connect(offListRun, &OffListRun::signalFinished, this, [this](const OffListTriage &triage, const QString &error) {
        offListPage->setTriage(triage);
        offListPage->setStatus(error.isEmpty() ? triage.simplerWordsError
                                               : QStringLiteral("The off-list words could not be read: ") + error);
        storeWork().finish();
    });
}

void MainWindow::refresh_off_list()
{
    // The store's rows are read once it is free.
    whenStoreFree(
        [this] {
            const QStringList targets = listWidgetTarCorpus->get_file_names();
            if (targets.isEmpty()) {
                offListPage->setTriage(OffListTriage());
                offListPage->setStatus(QString());
                return;
            }
            offListPage->setStatus(QStringLiteral("Reading the off-list words..."));
            storeWork().begin();
            if (!offListRun->start(Settings::DB_PATH, targets, Settings::IGNORE_CASE, Settings::WORDNET_FOLDER))
                storeWork().finish();
        },
        QStringLiteral("offList"));
}

void MainWindow::add_off_list_to_ignore_words(const QStringList &types)
{
    if (types.isEmpty())
        return;
    if (storeWork().isBusy()) {
        show_warning(QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    for (const QString &type : types)
        Settings::IGNORE_LIST_EXTRAS.insert(type);
    // Shows the extra words and rebuilds the ignore set and the level lists,
    // then profiles the active text again and updates the statistics, each
    // once the store is free.
    fileProfiler->add_to_ignore_list_extras(QString());
    whenStoreFree(
        [this] {
            if (fileProfiler->hasText())
                fileProfiler->create_file_profile();
        },
        QStringLiteral("reprofile"));
    whenStoreFree([this] { update_stats(); }, QStringLiteral("offListStats"));
    offListPage->setStatus(types.size() == 1
            ? QStringLiteral("Added 1 word to the extra ignore words.")
            : QStringLiteral("Added %1 words to the extra ignore words.").arg(types.size()));
}

void MainWindow::save_off_list(const QStringList &types)
{
    if (types.isEmpty())
        return;
    saveFileIOGUI.validExtensions = { QStringLiteral(".txt") };
    saveFileIOGUI.set_file_type();
    const QString path
        = saveFileIOGUI.save_file(this, QStringLiteral("Save off-list words as a list"), QStringLiteral("names.txt"));
    if (path.isEmpty())
        return;
    const Status written = savePlainText(path, types.join(QLatin1Char('\n')));
    if (written.ok())
        show_information(QStringLiteral("The list has been saved."));
    else
        show_warning(QStringLiteral("The list could not be saved.\n See the error below:\n") + written.error());
}

} // namespace tallymere
