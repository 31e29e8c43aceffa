#pragma once

#include "core/Result.h"
#include "lists/ListReadError.h"

class QWidget;

namespace tallymere
{

struct BaseTablesReport;

// How the window shows what the engine reports.
namespace EngineReports
{
// The scrolling warning box listing files that could not be read, under the
// two-line message; nothing when the list is empty.
void showReadErrors(QWidget *parent, const QString &message, const ListReadErrors &errors);
// A warning box with the store's error text when the operation failed; true on success.
bool checkStatus(QWidget *parent, const Status &status);
// The read errors of a rebuild of the base tables (ignore list, then level and
// master lists), then its store error in a warning box; true when no store error stopped it.
bool showBaseTablesReport(QWidget *parent, const BaseTablesReport &report);
} // namespace EngineReports

} // namespace tallymere
