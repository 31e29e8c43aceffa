#include "config/About.h"
#include "config/Settings.h"
#include "config/Version.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(About::ORG_NAME);
    QApplication::setOrganizationDomain(About::ORG_DOMAIN);
    QApplication::setApplicationName(About::APP_NAME);
    QApplication::setApplicationVersion(Version::APP_VERSION);
    Settings::reset_to_defaults();

    MainWindow window;
    window.show();
    return app.exec();
}
