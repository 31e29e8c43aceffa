#pragma once

#include <QTemporaryDir>

#include <functional>
#include <memory>

class QWidget;

namespace tallymere
{
class MainWindow;
} // namespace tallymere

// The main window as the window's tests start it.
namespace MainWindowFixture
{
// The window on the fixture's set-up in the folder (WidgetFixture::configure),
// its message boxes and file dialogs answered in advance and earlier requests
// forgotten. adjust, when given, changes the settings before the window reads
// them.
std::unique_ptr<tallymere::MainWindow> open(const QTemporaryDir &dir, const std::function<void()> &adjust = {});
// The window as a user first meets it on a real display: default settings,
// the platform's font and the store at its usual place, dialogs answered in
// advance. The test run stops when the store cannot be opened.
std::unique_ptr<tallymere::MainWindow> openAsInstalled();

enum class Shown { Exposed, Active };
// Shows a window and waits until it is on screen, or also the active window
// (it is activated); false when it never gets there.
[[nodiscard]] bool show(QWidget *window, Shown shown = Shown::Exposed);
} // namespace MainWindowFixture
