#include "formats/TableFormats.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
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

namespace
{

// A cell as the workbook writer reads it: "n" and a number, or "s" and an escaped text.
QByteArray encodedCell(const QString &cell)
{
    if (isPlainNumber(cell)) {
        bool ok = false;
        const double value = cell.toDouble(&ok);
        if (ok && std::isfinite(value))
            return 'n' + cell.toLatin1();
    }
    QByteArray text = cell.toUtf8();
    text.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
    return 's' + text;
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
    // The rows go to the writer program through files, one per sheet, row by
    // row, so that no table is held in memory.
    QTemporaryDir dir;
    if (!dir.isValid())
        return Status::failure(dir.errorString());
    QStringList arguments { QFileInfo(path).absoluteFilePath() };
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QString rowsPath = dir.filePath(QStringLiteral("sheet%1.txt").arg(i));
        QFile file(rowsPath);
        if (!file.open(QIODevice::WriteOnly))
            return Status::failure(file.errorString());
        QStringList row;
        QByteArray chunk;
        while (sheets.at(i).rows(row)) {
            for (qsizetype column = 1; column < row.size(); ++column) {
                if (column > 1)
                    chunk += '\t';
                chunk += encodedCell(row.at(column));
            }
            chunk += '\n';
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
        if (file.write(chunk) != chunk.size() || !file.flush())
            return Status::failure(file.errorString());
        file.close();
        arguments << sheets.at(i).title << rowsPath;
    }
    QProcess writer;
    writer.start(program, arguments);
    if (!writer.waitForStarted(30000))
        return Status::failure(QStringLiteral("The workbook writer could not be started: ") + writer.errorString());
    writer.waitForFinished(-1);
    if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0) {
        const QString message = QString::fromUtf8(writer.readAllStandardError()).trimmed();
        return Status::failure(message.isEmpty() ? QStringLiteral("The workbook writer failed.") : message);
    }
    return {};
}

} // namespace tallymere
