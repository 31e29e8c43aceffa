#pragma once

#include "core/Platform.h"
#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace tallymere
{

// A table as rows of cell texts, the header row first.
using TextRows = QList<QStringList>;

// The rows of a table, one at a time: next(row) gives the next row and true,
// or false at the end. A source that fails returns false and gives the reason
// from error(), so that a writer can tell a failed read from the end of the
// table and keep the file it would have replaced.
class RowSource
{
public:
    using Next = std::function<bool(QStringList &row)>;
    using Error = std::function<QString()>;

    RowSource() = default;
    template <typename F>
    requires std::is_invocable_r_v<bool, F &, QStringList &> RowSource(F next, Error error = {})
        : m_next(std::move(next))
        , m_error(std::move(error))
    {
    }

    bool operator()(QStringList &row) const { return m_next && m_next(row); }
    // Empty while the source is sound.
    QString error() const { return m_error ? m_error() : QString(); }

private:
    Next m_next;
    Error m_error;
};

// A row source over rows held in memory.
RowSource rowsSource(const TextRows &rows);

// The platform's line end: CR LF on Windows, LF elsewhere.
QString lineEnd(Platform platform = currentPlatform());

// The tab-separated layout: cells joined by tabs, every line ended, and one
// more line end after the last row, so the text ends with an empty line. Cells
// are written as tsvCellText gives them.
QString tsvText(const TextRows &rows, Platform platform = currentPlatform());

// A cell as the tab-separated layout writes it: exportedCellText with every
// backslash, tab, line feed and carriage return escaped as \\, \t, \n and \r,
// so that a cell never breaks its row; a cell without them is written as
// exportedCellText gives it.
QString tsvCellText(const QString &cell);

// The text a cell is exported as, the same in the tab-separated layout and in
// the workbook: the cell text with every NUL character (which a workbook
// cannot hold) written as U+FFFD, the replacement character.
QString exportedCellText(const QString &cell);

// Writes the tab-separated layout to a file, UTF-8 without a byte-order mark,
// row by row, through a temporary file renamed only on success. A file that
// cannot be written gives the system's message; a source that fails gives its
// own error, and the file as it was is kept.
Status writeTsvFile(const QString &path, const RowSource &rows, Platform platform = currentPlatform());

// The lines of a tab-separated file, one at a time, without their line ends:
// next(line) sets the next line (its cells as tsvCellText writes them, joined
// by tabs) and gives true, or false at the end.
using TsvLines = std::function<bool(QByteArray &line)>;

// writeTsvFile over lines made by the caller, for a table too large to go
// through a text per cell.
Status writeTsvLines(const QString &path, const TsvLines &lines, Platform platform = currentPlatform());

// The most columns a sheet of a workbook holds (the format's own limit).
constexpr int kMaxSheetColumns = 16384;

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
