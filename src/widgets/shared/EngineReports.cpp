/*
 * Turns engine results into warning dialogs. Read errors go into a scrolling box and a failed
 * status into a plain warning box. showBaseTablesReport calls both for a base-table rebuild, so
 * the ignore-list and level-list read errors appear before any store error.
 */
#include "widgets/shared/EngineReports.h"

#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/BaseTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/MessageBoxScroll.h"

#include <QStringList>

namespace tallymere
{

namespace EngineReports
{

void showReadErrors(QWidget *parent, const QString &message, const ListReadErrors &errors)
{
    if (errors.isEmpty())
        return;
    QStringList reports;
    // Each error's report text becomes one line of the detail text.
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

bool showBaseTablesReport(QWidget *parent, const BaseTablesReport &report)
{
    showReadErrors(parent, CreateIgnoreList::readErrorMessage(), report.ignoreListErrors);
    showReadErrors(parent, CreateLevelListTable::readErrorMessage(), report.levelListErrors);
    // A report that is not ok becomes a failed Status carrying the store error, so checkStatus
    // shows it and gives false; read errors alone never make the result false.
    return checkStatus(parent, report.ok() ? Status() : Status::failure(report.storeError));
}

} // namespace EngineReports

} // namespace tallymere
