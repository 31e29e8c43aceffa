#include "widgets/mainwindow/MainWindow.h"

#include "widgets/shared/ScreenFit.h"

#include <QLayout>

namespace tallymere
{

QRect MainWindow::fitted_window_geometry(
    const QRect &available, const QSize &minimum, double width_percent, double height_percent)
{
    const QRect share = main_window_geometry(available, width_percent, height_percent);
    const QSize size = ScreenFit::boundedSize(share.size(), minimum, available.size());
    return size == share.size() ? share : ScreenFit::centred(size, available);
}

void MainWindow::fit_main_window(const QRect &available, double width_percent, double height_percent)
{
    // The panes' minimums (the coverage rows whole, the target list taking
    // what is left) are known once the layouts have been worked out.
    ensurePolished();
    if (layout())
        layout()->activate();
    setGeometry(fitted_window_geometry(available, minimumSizeHint(), width_percent, height_percent));
}

} // namespace tallymere
