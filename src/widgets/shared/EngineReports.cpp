#include "shared/EngineReports.h"

#include "shared/Dialogs.h"
#include "shared/MessageBoxScroll.h"

#include <QStringList>

namespace EngineReports
{

void showReadErrors(QWidget *parent, const QString &message, const ListReadErrors &errors)
{
    if (errors.isEmpty())
        return;
    QStringList reports;
    for (const ListReadError &error : errors)
        reports << error.reportText();
    MessageBoxScroll(parent, QStringLiteral("Warning"), message, reports.join(QLatin1Char('\n')));
}

bool checkStatus(QWidget *parent, const Status &status)
{
    if (status.ok())
        return true;
    MessageBox::warning(parent, QStringLiteral("Warning"), status.error());
    return false;
}

} // namespace EngineReports
