#include "config/About.h"
#include "config/GetBaseNames.h"
#include "config/Settings.h"
#include "config/Version.h"
#include "core/Platform.h"
#include "store/StoreLock.h"
#include "widgets/mainwindow/AppCommandLine.h"
#include "widgets/mainwindow/ApplicationFont.h"
#include "widgets/mainwindow/InstanceSocketPlace.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/mainwindow/SingleInstance.h"
#include "widgets/mainwindow/StoreLockPrompt.h"
#include "widgets/shared/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace tallymere;

int main(int argc, char *argv[])
{
    // The help and the version are printed before any application object
    // exists, so they need no display (the manual pages are made from them).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    AppCommandLine commandLine;
    commandLine.parse(arguments);
    if (commandLine.answersWithoutWindow())
        return commandLine.answer();

    QApplication app(argc, argv);
    // The defaults find the installed resource folder beside the program, which
    // is known only once the application object exists.
    Settings::reset_to_defaults();
    About::nameApplication();
    const Platform platform = currentPlatform();
    if (platform == Platform::Linux) {
        if (QStyle *style = QStyleFactory::create(QStringLiteral("Cleanlooks")))
            QApplication::setStyle(style);
    }
    ApplicationFont::_build_application_font(app, platform);
    // Lets a check of an installed copy start the whole window and end it as
    // the Quit command would, after the given number of milliseconds.
    bool quitAfterOk = false;
    const int quitAfter = qEnvironmentVariableIntValue("TALLYMERE_QUIT_AFTER_MS", &quitAfterOk);
    // (exit, unlike quit, also ends a message box shown before the window.)
    if (quitAfterOk && quitAfter >= 0)
        QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::exit(0); });

    // One window per user: a window already running takes this start's texts
    // and settings file.
    const QString storePath = GetBaseNames().get_writable_path(QStringLiteral("database.db"));
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    const Result<QString> instanceName
        = InstanceSocketPlace::serverName(InstanceSocketPlace::currentEnvironment(storePath));
    if (!instanceName.ok())
        std::fprintf(stderr, "tallymere: %s\n", qPrintable(instanceName.error()));
    const auto handOver = [&](int timeoutMs) {
        if (!instanceName.ok())
            return SingleInstance::HandOver::NoWindow;
        return SingleInstance::handOver(instanceName.value(), QDir::currentPath(), commandLine.paths(), timeoutMs);
    };
    SingleInstance::HandOver handed = handOver(5000);
    // No second process rebuilds a store in use: the store is locked for the
    // whole life of the window.
    StoreLock storeLock;
    Status locked = Status::failure(QString());
    if (handed == SingleInstance::HandOver::NoWindow) {
        locked = storeLock.tryLock(storePath);
        for (int attempt = 0; !locked.ok() && StoreLockPrompt::mayFreeSoon(storeLock) && attempt < 20; ++attempt) {
            // A window that is starting takes the store before it listens.
            handed = handOver(250);
            if (handed != SingleInstance::HandOver::NoWindow)
                break;
            QThread::msleep(100);
            locked = storeLock.tryLock(storePath);
        }
    }
    if (handed == SingleInstance::HandOver::Taken)
        return 0;
    if (handed == SingleInstance::HandOver::TooLong) {
        const QString message = QStringLiteral("Tallymere is already running and cannot be handed this many paths "
                                               "(more than %1 MiB). Open them from its window.")
                                    .arg(SingleInstance::kMaxMessage / (1024 * 1024));
        std::fprintf(stderr, "tallymere: %s\n", qPrintable(message));
        MessageBox::critical(nullptr, QStringLiteral("Warning"), message);
        return 1;
    }
    locked = StoreLockPrompt::offerTakeOver(nullptr, storeLock, storePath, locked);
    if (!locked.ok()) {
        const QString message = StoreLockPrompt::startFailure(storeLock, locked);
        std::fprintf(stderr, "tallymere: %s\n", qPrintable(message));
        MessageBox::critical(nullptr, QStringLiteral("Warning"), message);
        return 1;
    }
    SingleInstance instance;
    if (instanceName.ok()) {
        if (const QString error = instance.listen(instanceName.value()); !error.isEmpty())
            std::fprintf(
                stderr, "tallymere: later starts cannot hand their texts to this window: %s\n", qPrintable(error));
    }

    auto store = MainWindow::open_store();
    if (!store.ok()) {
        MessageBox::critical(nullptr, QStringLiteral("Warning"),
            QStringLiteral("The database could not be opened or created.\n") + store.error());
        return 1;
    }
    auto *window = new MainWindow(std::move(store).value());
    window->setReleaseYear(Version::RELEASE_YEAR);
    window->setReleaseDate(Version::RELEASE_DATE + QStringLiteral(", ") + Version::RELEASE_YEAR);
    window->setInitialDescription(About::DESCRIPTION);
    window->show();
    window->open_command_line_paths(commandLine.paths(), QDir::currentPath());
    window->schedule_update_check_on_startup();
    QObject::connect(&instance, &SingleInstance::argumentsReceived, window, &MainWindow::open_handed_over_paths);
    // Dialogs carry no context-help button in their title bars: Qt 6 adds none.

    const int status = QApplication::exec();
    // Nothing is saved and no worker is waited for: the process ends here.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
