#include "Cli.h"

#include "config/About.h"
#include "config/Settings.h"
#include "config/Version.h"

#include <QCoreApplication>

#include <cstdio>

using namespace tallymere;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(About::ORG_NAME);
    QCoreApplication::setOrganizationDomain(About::ORG_DOMAIN);
    QCoreApplication::setApplicationName(About::APP_NAME);
    QCoreApplication::setApplicationVersion(Version::APP_VERSION);
    Settings::reset_to_defaults();

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = Cli::run(QCoreApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
