#include "formats/TableFormats.h"

#include "core/FileSaving.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tallymere
{

RowSource rowsSource(const TextRows &rows)
{
    auto index = std::make_shared<qsizetype>(0);
    return [rows, index](QStringList &row) {
        if (*index >= rows.size())
            return false;
        row = rows.at((*index)++);
        return true;
    };
}

QString lineEnd(Platform platform)
{
    return platform == Platform::Windows ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString exportedCellText(const QString &cell)
{
    QString text = cell;
    return text.replace(QChar(0), QChar::ReplacementCharacter);
}

namespace
{

// One line of the tab-separated layout, without its line end.
QString tsvLine(const QStringList &row)
{
    QString line;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            line += QLatin1Char('\t');
        line += tsvCellText(row.at(i));
    }
    return line;
}

} // namespace

QString tsvCellText(const QString &cell)
{
    static const auto needsEscape = [](QChar c) {
        return c == QLatin1Char('\\') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    if (std::none_of(cell.cbegin(), cell.cend(), needsEscape))
        return exportedCellText(cell);
    QString text;
    text.reserve(cell.size() + 8);
    for (const QChar c : cell) {
        switch (c.unicode()) {
        case '\\':
            text += QLatin1String("\\\\");
            break;
        case '\t':
            text += QLatin1String("\\t");
            break;
        case '\n':
            text += QLatin1String("\\n");
            break;
        case '\r':
            text += QLatin1String("\\r");
            break;
        default:
            text += c;
            break;
        }
    }
    return exportedCellText(text);
}

QString tsvText(const TextRows &rows, Platform platform)
{
    const QString end = lineEnd(platform);
    QString text;
    for (const QStringList &row : rows)
        text += tsvLine(row) + end;
    return text + end;
}

namespace
{
// Writes the lines, then the empty last line; a source that fails gives its
// own error, and the file as it was is kept.
Status writeLines(
    const QString &path, const TsvLines &lines, const std::function<QString()> &sourceError, Platform platform)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(fileErrorText(file));
    const QByteArray end = lineEnd(platform).toUtf8();
    QByteArray line;
    QByteArray chunk;
    while (lines(line)) {
        chunk += line;
        chunk += end;
        if (chunk.size() > (1 << 20)) {
            if (Status written = writeAll(file, chunk); !written.ok()) {
                file.cancelWriting();
                return written;
            }
            chunk.clear();
        }
    }
    if (const QString error = sourceError ? sourceError() : QString(); !error.isEmpty()) {
        file.cancelWriting();
        return Status::failure(error);
    }
    chunk += end;
    if (Status written = writeAll(file, chunk); !written.ok()) {
        file.cancelWriting();
        return written;
    }
    return commitSaveFile(file);
}
} // namespace

Status writeTsvFile(const QString &path, const RowSource &rows, Platform platform)
{
    QStringList row;
    return writeLines(
        path,
        [&](QByteArray &line) {
            if (!rows(row))
                return false;
            line = tsvLine(row).toUtf8();
            return true;
        },
        [&rows] { return rows.error(); }, platform);
}

Status writeTsvLines(const QString &path, const TsvLines &lines, Platform platform)
{
    return writeLines(path, lines, {}, platform);
}

bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

namespace
{

// What one sheet of a workbook holds at most (the format's own limits;
// kMaxSheetColumns for its columns).
constexpr qsizetype kMaxSheetRows = 1048576;
constexpr qsizetype kMaxCellCharacters = 32767;

// A sheet column's name: A, B, ..., Z, AA, AB, ... (column counted from 1).
QString columnName(qsizetype column)
{
    QString name;
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QLatin1Char(char('A' + (column - 1) % 26)));
    return name;
}

// The place of a cell in a message: the sheet, the row and the column.
QString cellPlace(const QString &sheet, qsizetype row, qsizetype column)
{
    return QStringLiteral("The sheet \"%1\", row %2, column %3").arg(sheet, QString::number(row), columnName(column));
}

// A cell as the workbook writer reads it: "n" (a number in plain decimal
// notation) or "s" (a text), the length of its UTF-8 bytes in decimal, ":" and
// the bytes, so that no character of the text is lost on the way.
QByteArray encodedCell(const QString &cell)
{
    char kind = 's';
    QByteArray bytes;
    if (isPlainNumber(cell)) {
        bool ok = false;
        const double value = cell.toDouble(&ok);
        if (ok && std::isfinite(value)) {
            kind = 'n';
            bytes = cell.toLatin1();
        }
    }
    if (kind == 's')
        bytes = exportedCellText(cell).toUtf8();
    return kind + QByteArray::number(bytes.size()) + ':' + bytes;
}

// Writes the rows of one sheet to the file the writer reads, each row without
// its first column; stops with a message naming the cell at the first row,
// column or text the sheet cannot hold, or at a failed read of the source.
Status writeSheetRows(const WorkbookSheet &sheet, QFile &file)
{
    QStringList row;
    QByteArray chunk;
    qsizetype sheetRow = 0;
    while (sheet.rows(row)) {
        ++sheetRow;
        if (sheetRow > kMaxSheetRows)
            return Status::failure(cellPlace(sheet.title, sheetRow, 1)
                + QStringLiteral(": a sheet holds at most %1 rows.").arg(kMaxSheetRows));
        if (row.size() - 1 > kMaxSheetColumns)
            return Status::failure(cellPlace(sheet.title, sheetRow, kMaxSheetColumns + 1)
                + QStringLiteral(": a sheet holds at most %1 columns.").arg(kMaxSheetColumns));
        for (qsizetype column = 1; column < row.size(); ++column) {
            const QString &cell = row.at(column);
            const QByteArray encoded = encodedCell(cell);
            // A text longer than a cell holds (counted in UTF-16 units, as the
            // spreadsheet programs count it) is refused, not cut.
            if (encoded.startsWith('s') && cell.size() > kMaxCellCharacters)
                return Status::failure(cellPlace(sheet.title, sheetRow, column)
                    + QStringLiteral(": the text has %1 characters, more than the %2 a cell holds.")
                          .arg(cell.size())
                          .arg(kMaxCellCharacters));
            chunk += encoded;
        }
        chunk += '\n';
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return Status::failure(file.errorString());
            chunk.clear();
        }
    }
    if (const QString error = sheet.rows.error(); !error.isEmpty())
        return Status::failure(QStringLiteral("The sheet \"%1\" stopped at row %2: %3")
                                   .arg(sheet.title, QString::number(sheetRow + 1), error));
    if (file.write(chunk) != chunk.size() || !file.flush())
        return Status::failure(file.errorString());
    return {};
}

// The writer named by TALLYMERE_XLSX_WRITER, or the one found beside the
// running program or in the installation.
QString writerProgram()
{
    const QString configured = qEnvironmentVariable("TALLYMERE_XLSX_WRITER");
    if (!configured.isEmpty())
        return configured;
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return findWorkbookWriter(appDir, QStringLiteral(TALLYMERE_INSTALL_BINDIR));
}

// Runs the writer on its arguments; the error names the program.
Status runWriter(const QString &program, const QStringList &arguments)
{
    QProcess writer;
    writer.start(program, arguments);
    if (!writer.waitForStarted(30000))
        return Status::failure(
            QStringLiteral("The workbook writer %1 could not be started: %2").arg(program, writer.errorString()));
    writer.waitForFinished(-1);
    const QString message = QString::fromUtf8(writer.readAllStandardError()).trimmed();
    if (writer.exitStatus() != QProcess::NormalExit)
        return Status::failure(QStringLiteral("The workbook writer %1 stopped abnormally.").arg(program)
            + (message.isEmpty() ? QString() : QLatin1Char('\n') + message));
    if (writer.exitCode() != 0)
        return Status::failure(message.isEmpty() ? QStringLiteral("The workbook writer %1 failed with status %2.")
                                                       .arg(program, QString::number(writer.exitCode()))
                                                 : message);
    return {};
}

} // namespace

QString findWorkbookWriter(const QString &appDir, const QString &installBinDir, Platform platform)
{
    const QString name
        = platform == Platform::Windows ? QStringLiteral("tallymere-xlsx.exe") : QStringLiteral("tallymere-xlsx");
    for (const QString &dir : { appDir, installBinDir }) {
        if (dir.isEmpty())
            continue;
        const QString candidate = dir + QLatin1Char('/') + name;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

Status writeWorkbook(const QString &path, const QList<WorkbookSheet> &sheets)
{
    const QString program = writerProgram();
    if (program.isEmpty())
        return Status::failure(QStringLiteral("The workbook writer tallymere-xlsx was not found beside the program "
                                              "or in ")
            + QStringLiteral(TALLYMERE_INSTALL_BINDIR) + QLatin1Char('.'));
    // The workbook reaches the chosen path through a temporary file beside it,
    // renamed only once the whole workbook is written: a failure keeps the
    // file that was there. Opening it first reports a folder that cannot be
    // written before any work is done.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return Status::failure(target.errorString());
    // The rows go to the writer program through files, one per sheet, row by
    // row, so that no table is held in memory; the writer writes the workbook
    // into the same temporary folder.
    QTemporaryDir dir;
    if (!dir.isValid())
        return Status::failure(dir.errorString());
    const QString workbookPath = dir.filePath(QStringLiteral("workbook.xlsx"));
    QStringList arguments { workbookPath };
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QString rowsPath = dir.filePath(QStringLiteral("sheet%1.txt").arg(i));
        QFile file(rowsPath);
        if (!file.open(QIODevice::WriteOnly))
            return Status::failure(file.errorString());
        if (const Status written = writeSheetRows(sheets.at(i), file); !written.ok())
            return written;
        file.close();
        arguments << sheets.at(i).title << rowsPath;
    }
    if (const Status written = runWriter(program, arguments); !written.ok())
        return written;

    QFile workbook(workbookPath);
    if (!workbook.open(QIODevice::ReadOnly))
        return Status::failure(workbook.errorString());
    while (!workbook.atEnd()) {
        const QByteArray block = workbook.read(1 << 20);
        if (block.isEmpty() && workbook.error() != QFileDevice::NoError)
            return Status::failure(workbook.errorString());
        if (Status written = writeAll(target, block); !written.ok())
            return written;
    }
    return commitSaveFile(target);
}

} // namespace tallymere
