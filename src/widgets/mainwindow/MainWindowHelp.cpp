/*
 * Runs the Help menu: markdown help pages, the About box and checks for updates. An update check
 * runs on an UpdateChecker thread kept in checker, while updateCheckRunning and
 * updateCheckInteractive record whether a check is under way and whether a user asked for it; both
 * flags are cleared when the thread finishes. Each result signal first closes the progress dialog,
 * then is queued through deliver_update_result, which shows queued results one after another. A
 * startup check is scheduled one second after the call and runs only when UpdateSchedule says one
 * is due.
 */
#include "widgets/mainwindow/MainWindow.h"

#include "config/About.h"
#include "config/Updates.h"
#include "config/Version.h"
#include "updates/UpdateChecker.h"
#include "updates/UpdateSchedule.h"
#include "widgets/help/MarkdownViewerDialog.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/updates/NoUpdateDialog.h"
#include "widgets/updates/UpdateDialog.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QProgressDialog>
#include <QSysInfo>
#include <QTextBrowser>
#include <QTimer>

namespace tallymere
{

MainWindow::~MainWindow()
{
    // A check still under way is stopped and waited for: it must not outlive
    // the window it reports to.
    delete checker.data();
}

// MainWindowLayout builds these five actions disabled, so this must run after the layout is built
// for the Help menu to be usable.
void MainWindow::set_help_connections()
{
    connect(actionView_Help, &QAction::triggered, this,
        [this] { help_view(QStringLiteral("Help"), QStringLiteral("help/help.md")); });
    connect(actionView_License, &QAction::triggered, this,
        [this] { help_view(QStringLiteral("License"), QStringLiteral("help/license.md")); });
    connect(actionView_Version_History, &QAction::triggered, this,
        [this] { help_view(QStringLiteral("Version History"), QStringLiteral("help/version_history.md")); });
    connect(actionCheck_For_Updates, &QAction::triggered, this, &MainWindow::helpCheckForUpdates);
    connect(actionAbout, &QAction::triggered, this, &MainWindow::help_about);
    for (QAction *action :
        { actionView_Help, actionView_License, actionView_Version_History, actionCheck_For_Updates, actionAbout })
        action->setEnabled(true);
}

void MainWindow::help_view(const QString &title, const QString &relativePath)
{
    // The dialog gets the full resource path of the markdown file, and Dialogs::exec is handed the
    // browser's plain text along with the dialog.
    MarkdownViewerDialog dialog(title, getBaseNames.get_resource_path(relativePath), this);
    Dialogs::exec(dialog, dialog.browser()->toPlainText());
}

QString MainWindow::about_text(Platform platform, const QString &architecture) const
{
    // An application with no name or version set falls back to About::APP_NAME and
    // Version::APP_VERSION.
    const QString name = QApplication::applicationName().isEmpty() ? About::APP_NAME : QApplication::applicationName();
    const QString version
        = QApplication::applicationVersion().isEmpty() ? Version::APP_VERSION : QApplication::applicationVersion();
    const int build = PlatformKey::get_platform_build_number(platform, architecture);
    // Every inserted value but the build number is HTML-escaped, because the text is shown as rich
    // text; the build number is a formatted int and holds only digits and a sign.
    return QStringLiteral("<h4>%1 (version %2, build %3)</h4>"
                          "<p>Released on %4</p>"
                          "<p>Copyright &copy; %5 %6. %1 is free software: you may share and change it "
                          "under the GNU General Public License, version 3 or later (Help &rsaquo; View License).</p>"
                          "<p>Built-in CEFR lists: A1 to B2 from The CEFR-J Wordlist Version 1.5, compiled by "
                          "Yukio Tono, Tokyo University of Foreign Studies; C1 and C2 from the Octanove Vocabulary "
                          "Profile C1/C2 1.0 by Octanove Labs, under the Creative Commons Attribution-ShareAlike 4.0 "
                          "International licence, which the lists made from it share. Word forms from WordNet 3.0, "
                          "Princeton University.</p>"
                          "<p>%7</p>")
        .arg(name.toHtmlEscaped(), version.toHtmlEscaped(), QString::number(build), releaseDate.toHtmlEscaped(),
            releaseYear.toHtmlEscaped(), About::ORG_NAME.toHtmlEscaped(), description.toHtmlEscaped());
}

void MainWindow::help_about()
{
    const QString name = QApplication::applicationName().isEmpty() ? About::APP_NAME : QApplication::applicationName();
    // The title uses the same name fallback as about_text.
    MessageBox::richInformation(
        this, QStringLiteral("About ") + name, about_text(currentPlatform(), QSysInfo::currentCpuArchitecture()));
}

void MainWindow::schedule_update_check_on_startup()
{
    // With checkOnStartup off nothing is scheduled; otherwise the check runs from the event loop
    // 1000 ms later rather than inside this call.
    if (Updates::checkOnStartup)
        QTimer::singleShot(1000, this, &MainWindow::checkForUpdatesOnStartup);
}

void MainWindow::checkForUpdatesOnStartup()
{
    // Only the startup path asks the schedule; a check from the menu always runs.
    if (!_should_check_for_updates())
        return;
    _perform_update_check(true);
}

void MainWindow::helpCheckForUpdates()
{
    // false means interactive: progress is shown and every outcome is reported.
    _perform_update_check(false);
}

bool MainWindow::_should_check_for_updates()
{
    return UpdateSchedule::should_check(Updates::lastCheckDate, QDateTime::currentDateTime());
}

void MainWindow::_perform_update_check(bool silent)
{
    // One check at a time. A check asked for by hand while another runs joins
    // it: the running check's result is shown as the hand check's, once.
    if (updateCheckRunning) {
        // A silent request while a check runs, or a second hand request, only returns; the first
        // hand request gives the running check a progress dialog and makes its result shown.
        if (!silent && !updateCheckInteractive) {
            updateCheckInteractive = true;
            show_update_progress();
        }
        return;
    }
    // The check date is stored before the check starts, so a check that fails still counts for the
    // schedule.
    Updates::lastCheckDate = UpdateSchedule::check_date_text(QDateTime::currentDateTime());
    updateCheckRunning = true;
    updateCheckInteractive = !silent;
    if (!silent)
        show_update_progress();

    // A version such as "2.0-Beta1" contains "beta" once lowered, so the checker is created with
    // beta set to true.
    const bool beta = Version::APP_VERSION.toLower().contains(QStringLiteral("beta"));
    auto *next = new UpdateChecker(
        Version::APP_VERSION, beta, updateCheckOptions.cacheFolder, updateCheckOptions.timeout, silent);
    next->setHost(updateCheckOptions.host);
    if (updateCheckOptions.sslConfiguration)
        next->setSslConfiguration(*updateCheckOptions.sslConfiguration);
    // The mode is read when a result arrives: a hand check may have joined since.
    connect(next, &UpdateChecker::updateAvailable, this, [this](const QVariantMap &manifest) {
        close_update_progress();
        // The interactive flag is copied when the signal arrives, not when the queued result is
        // shown, so the shown mode is the one in force when the result came.
        deliver_update_result(
            [this, manifest, interactive = updateCheckInteractive] { on_update_available(manifest, interactive); });
    });
    connect(next, &UpdateChecker::noUpdateAvailable, this, [this](const QString &version) {
        close_update_progress();
        deliver_update_result([this, version, silent = !updateCheckInteractive] { on_no_update(version, silent); });
    });
    connect(next, &UpdateChecker::checkFailed, this, [this](const QString &message) {
        close_update_progress();
        deliver_update_result([this, message, silent = !updateCheckInteractive] { on_check_failed(message, silent); });
    });
    // Every result signal of a run comes before its end.
    connect(next, &QThread::finished, this, [this] {
        // Both flags drop together, so the next request starts a new check instead of joining this
        // one.
        updateCheckRunning = false;
        updateCheckInteractive = false;
    });
    // The thread object deletes itself once finished; the window keeps no owning pointer to it.
    connect(next, &QThread::finished, next, &QObject::deleteLater);
    // Kept so the destructor can stop and wait for a check that is still running.
    checker = next;
    next->start();
}

void MainWindow::show_update_progress()
{
    if (updateProgress)
        return;
    // A range of 0 to 0 makes the bar a busy indicator, and with no cancel button the dialog
    // closes only through close_update_progress.
    updateProgress = new QProgressDialog(QStringLiteral("Checking for updates..."), QString(), 0, 0, this);
    updateProgress->setObjectName(QStringLiteral("progressDialogUpdateCheck"));
    updateProgress->setWindowTitle(QStringLiteral("Update Check"));
    updateProgress->setCancelButton(nullptr);
    updateProgress->setWindowModality(Qt::WindowModal);
    // Minimum duration 0 shows the dialog at once, and processEvents paints it before the check
    // thread starts.
    updateProgress->setMinimumDuration(0);
    // The dialog deletes itself when closed.
    updateProgress->setAttribute(Qt::WA_DeleteOnClose);
    updateProgress->show();
    QCoreApplication::processEvents();
}

void MainWindow::close_update_progress()
{
    if (updateProgress)
        updateProgress->close();
}

void MainWindow::deliver_update_result(std::function<void()> show)
{
    // If a result is already being shown, for instance while its dialog's exec loop delivers
    // another signal, the new result only waits in the queue; the outer loop shows it after the
    // current one returns, so result dialogs never nest.
    pendingUpdateResults.append(std::move(show));
    if (deliveringUpdateResults)
        return;
    deliveringUpdateResults = true;
    while (!pendingUpdateResults.isEmpty())
        pendingUpdateResults.takeFirst()();
    deliveringUpdateResults = false;
}

void MainWindow::on_update_available(const QVariantMap &manifest, bool interactive)
{
    const QString version = manifest.value(QStringLiteral("version")).toString();
    // A version the user chose to skip is dropped by a silent check; a hand check asks first, with
    // No as the default button.
    if (version == Updates::skippedVersion) {
        // Asked by hand, the check says what it found and lets the user take
        // the skipped version after all.
        if (!interactive)
            return;
        const auto answer = MessageBox::question(this, QStringLiteral("Skipped Version"),
            QStringLiteral("%1 %2 is the newest version; you chose to skip it.\n\n"
                           "Do you want to see it again, to install it anyway?")
                .arg(About::APP_NAME, version),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    UpdateDialog dialog(manifest, Version::APP_VERSION, this, updateCheckOptions.host);
    Dialogs::exec(dialog, version);
}

void MainWindow::on_no_update(const QString &version, bool silent)
{
    // Silent checks report nothing when no update is found.
    if (silent)
        return;
    NoUpdateDialog dialog(version, this);
    Dialogs::exec(dialog, version);
}

void MainWindow::on_check_failed(const QString &message, bool silent)
{
    // Silent checks report nothing when the check fails.
    if (silent)
        return;
    MessageBox::warning(
        this, QStringLiteral("Update Check Failed"), QStringLiteral("Failed to check for updates:\n\n") + message);
}

} // namespace tallymere
