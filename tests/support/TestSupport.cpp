/*
 * Helpers shared by the tests: paths into the test data folder, writing and reading files, literal
 * lists for expected rows, generated word lists, a store opened in a temporary folder, and a
 * workbook reader that runs a Python script and parses the JSON it prints.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace tallymere;

namespace TestSupport
{

QString dataPath(const QString &relative)
{
    return QStringLiteral(TALLYMERE_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

QString writeFile(const QString &folder, const QString &relative, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write test file %s", qPrintable(path));
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read " + QFile::encodeName(path) + '>';
    return file.readAll();
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readFile(path));
}

QStringList readLines(const QString &path)
{
    return readText(path).split(QLatin1Char('\n'));
}

QStringList texts(std::initializer_list<const char *> values)
{
    QStringList result;
    for (const char *value : values)
        result.append(QString::fromUtf8(value));
    return result;
}

QList<QStringList> cells(std::initializer_list<std::initializer_list<const char *>> rows)
{
    QList<QStringList> result;
    for (const auto &row : rows)
        result.append(texts(row));
    return result;
}

QByteArray madeUpWords(int count)
{
    QByteArray words;
    for (int i = 0; i < count; ++i) {
        QByteArray word("qu");
        // Appends the base-26 digits of i as letters, least significant first, then pads with 'a'
        // to six letters: i = 1 gives "qubaaa" and i = 27 gives "qubbaa"; read back as digits each
        // word yields its own i, so no two words match.
        for (int n = i; n > 0 || word.size() < 6; n /= 26)
            word += char('a' + n % 26);
        words += word + '\n';
    }
    return words;
}

std::unique_ptr<StoreConnection> openStore(const QTemporaryDir &dir, const QString &name)
{
    auto opened = StoreConnection::open(dir.filePath(name));
    if (!opened.ok())
        qFatal("cannot open test store: %s", qPrintable(opened.error()));
    // Moving out of the result hands ownership of the connection to the caller.
    return std::move(opened).value();
}

QString python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFile::exists(system) ? system : QStringLiteral("python3");
}

QList<Sheet> readWorkbook(const QString &path)
{
    QProcess process;
    process.start(python(), { dataPath(QStringLiteral("scripts/read_workbook.py")), path });
    // A reader that times out after sixty seconds or exits non-zero aborts the run with its
    // standard error.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("the workbook reader failed: %s", process.readAllStandardError().constData());
    QList<Sheet> sheets;
    for (const QJsonValue &sheet : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QList<QStringList> rows;
        for (const QJsonValue &row : sheet[QLatin1String("rows")].toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray()) {
                const QJsonValue value = cell[1];
                // Each cell arrives as a kind and a value; numbers go through QString::number, so
                // a value of 3.0 is written as 3.
                cells << cell[0].toString() + QLatin1Char(':')
                        + (value.isDouble() ? QString::number(value.toDouble()) : value.toString());
            }
            rows << cells;
        }
        sheets.append({ sheet[QLatin1String("title")].toString(), rows });
    }
    return sheets;
}

} // namespace TestSupport
