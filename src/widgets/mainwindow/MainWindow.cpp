#include "mainwindow/MainWindow.h"

#include "config/About.h"
#include "config/GetBaseNames.h"

#include <QIcon>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(About::APP_NAME);
    setWindowIcon(QIcon(GetBaseNames().get_resource_path(QStringLiteral("icons/Tallymere.png"))));
}
