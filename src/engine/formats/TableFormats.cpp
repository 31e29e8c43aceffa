#include "formats/TableFormats.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <memory>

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

QString tsvText(const TextRows &rows, Platform platform)
{
    const QString end = lineEnd(platform);
    QString text;
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char('\t')) + end;
    return text + end;
}

Status writeTsvFile(const QString &path, const RowSource &rows, Platform platform)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString());
    const QByteArray end = lineEnd(platform).toUtf8();
    QStringList row;
    QByteArray chunk;
    while (rows(row)) {
        chunk += row.join(QLatin1Char('\t')).toUtf8() + end;
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    chunk += end;
    file.write(chunk);
    if (!file.commit())
        return Status::failure(file.errorString());
    return {};
}

bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

namespace {


QString writerError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

Status writeWorkbook(const QString &path, const QList<WorkbookSheet> &sheets)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new_opt(fileName.constData(), &options);
    if (!workbook)
        return Status::failure(writerError(LXW_ERROR_MEMORY_MALLOC_FAILED));

    QString error;
    for (const WorkbookSheet &sheet : sheets) {
        const QByteArray title = sheet.title.toUtf8();
        lxw_worksheet *worksheet = workbook_add_worksheet(workbook, title.constData());
        if (!worksheet) {
            error = QStringLiteral("The sheet \"%1\" could not be added.").arg(sheet.title);
            break;
        }
        QStringList row;
        lxw_row_t rowNumber = 0;
        while (error.isEmpty() && sheet.rows(row)) {
            for (qsizetype column = 1; column < row.size(); ++column) {
                const QString &cell = row.at(column);
                const auto col = static_cast<lxw_col_t>(column - 1);
                lxw_error written = LXW_NO_ERROR;
                bool asNumber = isPlainNumber(cell);
                double value = 0.0;
                if (asNumber) {
                    value = cell.toDouble(&asNumber);
                    asNumber = asNumber && std::isfinite(value);
                }
                if (asNumber)
                    written = worksheet_write_number(worksheet, rowNumber, col, value, nullptr);
                else
                    written = worksheet_write_string(worksheet, rowNumber, col, cell.toUtf8().constData(), nullptr);
                if (written != LXW_NO_ERROR) {
                    error = writerError(written);
                    break;
                }
            }
            ++rowNumber;
        }
    }
    if (error.isEmpty() && !workbook_add_worksheet(workbook, "Sheet"))
        error = QStringLiteral("The sheet \"Sheet\" could not be added.");

    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    if (!error.isEmpty())
        return Status::failure(error);
    if (closed == LXW_ERROR_CREATING_XLSX_FILE && systemError != 0)
        return Status::failure(writerError(closed) + QStringLiteral(" (") + qt_error_string(systemError)
                               + QLatin1Char(')'));
    if (closed != LXW_NO_ERROR)
        return Status::failure(writerError(closed));
    return {};
}
