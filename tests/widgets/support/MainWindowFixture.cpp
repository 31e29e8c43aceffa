/*
 * Builds the main window for tests in two ways, on a temporary folder's settings or on the
 * defaults with the store at its usual place, and shows a window until the platform reports it
 * exposed or active. Both builders put dialogs into answer mode before the window exists.
 */
#include "MainWindowFixture.h"

#include "config/Settings.h"
#include "widgets/mainwindow/ApplicationFont.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"

#include <QApplication>
#include <QTest>

#include "WidgetFixture.h"

using namespace tallymere;

namespace MainWindowFixture
{

std::unique_ptr<MainWindow> open(const QTemporaryDir &dir, const std::function<void()> &adjust)
{
    Dialogs::setAnswerMode(true);
    Dialogs::clearRequests();
    WidgetFixture::configure(dir);
    // adjust runs after configure, which resets the settings and would overwrite its changes, and
    // before the window is built and reads them.
    if (adjust)
        adjust();
    return std::make_unique<MainWindow>(WidgetFixture::openStore());
}

std::unique_ptr<MainWindow> openAsInstalled()
{
    Dialogs::setAnswerMode(true);
    Settings::reset_to_defaults();
    ApplicationFont::_build_application_font(*qApp, currentPlatform());
    auto store = MainWindow::open_store();
    if (!store.ok())
        qFatal("cannot open the store: %s", qPrintable(store.error()));
    return std::make_unique<MainWindow>(std::move(store).value());
}

bool show(QWidget *window, Shown shown)
{
    window->show();
    if (shown == Shown::Exposed)
        return QTest::qWaitForWindowExposed(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace MainWindowFixture
