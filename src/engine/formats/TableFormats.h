#pragma once

#include "core/Platform.h"
#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tallymere
{

// A table as rows of cell texts, the header row first.
using TextRows = QList<QStringList>;

// Gives the next row of a table into row and true, or false at the end. A
// source that fails sets its error and returns false.
using RowSource = std::function<bool(QStringList &row)>;

// A row source over rows held in memory.
RowSource rowsSource(const TextRows &rows);

// The platform's line end: CR LF on Windows, LF elsewhere.
QString lineEnd(Platform platform = currentPlatform());

// The tab-separated layout: cells joined by tabs, every line ended, and one
// more line end after the last row, so the text ends with an empty line.
QString tsvText(const TextRows &rows, Platform platform = currentPlatform());

// Writes the tab-separated layout to a file, UTF-8 without a byte-order mark,
// row by row. A file that cannot be written gives the system's message.
Status writeTsvFile(const QString &path, const RowSource &rows, Platform platform = currentPlatform());

// One sheet of a workbook: its title and its rows as the statistics viewer
// gives them, the hidden row_id column first.
struct WorkbookSheet {
    QString title;
    RowSource rows;
};

// True when a cell text reads as a number in plain decimal notation: an
// optional sign, digits, an optional decimal part and an optional exponent.
bool isPlainNumber(const QString &text);

// Writes an .xlsx workbook: one sheet per entry, in order, each row written
// without its first column, numbers as numbers and every other text as text;
// then the empty sheet "Sheet" a new workbook starts with. Rows are streamed
// to disk as they come, so a large table never sits in memory. The workbook is
// written by the program tallymere-xlsx (see findWorkbookWriter), because
// libxlsxwriter's zip library and QuaZip's export the same function names and
// cannot share a process. The error is the writer's own text.
Status writeWorkbook(const QString &path, const QList<WorkbookSheet> &sheets);

// The workbook writer program: tallymere-xlsx (tallymere-xlsx.exe on Windows)
// in appDir, the folder of the running program, or else in installBinDir, the
// installation's bin folder; empty when neither holds it. writeWorkbook runs
// the program named by the environment variable TALLYMERE_XLSX_WRITER instead
// when it is set.
QString findWorkbookWriter(const QString &appDir, const QString &installBinDir, Platform platform = currentPlatform());

} // namespace tallymere
