#include "formats/TableFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

#include <memory>

using namespace tallymere;

namespace
{
// A source of count rows of two cells ("row_id", then "a"), failing with error
// instead of giving row failAt (counted from 1) when failAt is set.
RowSource generatedRows(qsizetype count, qsizetype columns = 2, qsizetype failAt = 0)
{
    auto index = std::make_shared<qsizetype>(0);
    auto failed = std::make_shared<bool>(false);
    return RowSource(
        [=](QStringList &row) {
            if (*index >= count)
                return false;
            if (++*index == failAt) {
                *failed = true;
                return false;
            }
            row = QStringList(columns, QStringLiteral("a"));
            return true;
        },
        [failed] { return *failed ? QStringLiteral("disk unplugged") : QString(); });
}

// Sets an environment variable for the life of the object.
class EnvironmentValue
{
public:
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_wasSet;
};
} // namespace

// Exports that fail keep the file they would have replaced and say where and
// why they stopped; cell texts reach both formats whole.
class TestTableExportFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second sheet fails; the workbook already at the path stays as it was
    // and no temporary file is left beside it.
    void failedWorkbookKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("longCell"); // put in row 3, column B
        QTest::addColumn<QString>("writer"); // TALLYMERE_XLSX_WRITER, or empty
        QTest::addColumn<QString>("message");
        QTest::newRow("cell longer than a cell holds")
            << 5 << 3 << 0 << QString(32768, QLatin1Char('x')) << QString()
            << QStringLiteral("The sheet \"Range Stats\", row 3, column B: the text has 32768 characters");
        QTest::newRow("more rows than a sheet holds")
            << 1048577 << 2 << 0 << QString() << QString()
            << QStringLiteral("The sheet \"Range Stats\", row 1048577, column A: a sheet holds at most 1048576 rows.");
        QTest::newRow("more columns than a sheet holds")
            << 2 << 16386 << 0 << QString() << QString()
            << QStringLiteral("The sheet \"Range Stats\", row 1, column XFE: a sheet holds at most 16384 columns.");
        QTest::newRow("source fails part-way")
            << 5 << 2 << 3 << QString() << QString()
            << QStringLiteral("The sheet \"Range Stats\" stopped at row 3: disk unplugged");
        QTest::newRow("writer fails without a message")
            << 2 << 2 << 0 << QString() << QStringLiteral("/bin/false")
            << QStringLiteral("The workbook writer /bin/false failed with status 1.");
        QTest::newRow("writer cannot be started")
            << 2 << 2 << 0 << QString() << QStringLiteral("/nonexistent/tallymere-xlsx")
            << QStringLiteral("The workbook writer /nonexistent/tallymere-xlsx could not be started: ");
    }

    void failedWorkbookKeepsTheOldFile()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, failAt);
        QFETCH(QString, longCell);
        QFETCH(QString, writer);
        QFETCH(QString, message);
        std::unique_ptr<EnvironmentValue> environment;
        if (!writer.isEmpty())
            environment = std::make_unique<EnvironmentValue>("TALLYMERE_XLSX_WRITER", writer.toUtf8());

        QTemporaryDir dir;
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("x.xlsx"), "the user's old workbook");
        RowSource second = generatedRows(rows, columns, failAt);
        if (!longCell.isEmpty()) {
            auto index = std::make_shared<int>(0);
            second = RowSource([second, longCell, index](QStringList &row) {
                if (!second(row))
                    return false;
                if (++*index == 3)
                    row[2] = longCell;
                return true;
            });
        }
        const Status status = writeWorkbook(path,
            { { QStringLiteral("Coverage Stats"), generatedRows(3) }, { QStringLiteral("Range Stats"), second } });
        QVERIFY(!status.ok());
        QVERIFY2(status.error().startsWith(message), qPrintable(status.error()));
        QCOMPARE(TestSupport::readFile(path), QByteArray("the user's old workbook"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("x.xlsx") });
    }

    // The writer's own failures name the cell: a text that is not valid for a
    // cell in the rows file given directly to the program.
    void writerNamesTheCell()
    {
        QTemporaryDir dir;
        const QString rows
            = TestSupport::writeFile(dir.path(), QStringLiteral("rows"), QByteArray("s1:a\ns1:bs3:c\0d\n", 16));
        QProcess writer;
        writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tallymere-xlsx"),
            { dir.filePath(QStringLiteral("out.xlsx")), QStringLiteral("Types"), rows });
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(writer.readAllStandardError()).trimmed(),
            QStringLiteral("The sheet \"Types\", row 2, column B: the text holds a NUL character, which a cell cannot "
                           "hold."));
    }

    // A failed read of the rows cancels the file: the old one stays.
    void failedTsvKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("t.tsv"), "old\ttable\n\n");
        const Status status = writeTsvFile(path, generatedRows(5, 2, 2), Platform::Linux);
        QVERIFY(!status.ok());
        QCOMPARE(status.error(), QStringLiteral("disk unplugged"));
        QCOMPARE(TestSupport::readFile(path), QByteArray("old\ttable\n\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("t.tsv") });
    }

    // A NUL becomes U+FFFD in both formats, and nothing after it is lost (the
    // tab after it escaped in the tab-separated layout); the longest text a
    // cell holds is written whole.
    void cellTextsReachBothFormatsWhole()
    {
        const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc");
        const QString exported = QStringLiteral("a") + QChar(QChar::ReplacementCharacter) + QStringLiteral("b\tc");
        const QString longest(32767, QLatin1Char('y'));
        const TextRows rows { { QStringLiteral("row_id"), QStringLiteral("type"), QStringLiteral("long") },
            { QStringLiteral("1"), withNul, longest } };
        QCOMPARE(exportedCellText(withNul), exported);
        QCOMPARE(tsvText(rows, Platform::Linux),
            QStringLiteral("row_id\ttype\tlong\n1\ta") + QChar(QChar::ReplacementCharacter) + QStringLiteral("b\\tc\t")
                + longest + QStringLiteral("\n\n"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.xlsx"));
        const Status status = writeWorkbook(path, { { QStringLiteral("Input File Type Stats"), rowsSource(rows) } });
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QProcess reader;
        reader.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                       : QStringLiteral("python3"),
            { TestSupport::dataPath(QStringLiteral("scripts/read_workbook.py")), path });
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        const QJsonArray cells
            = QJsonDocument::fromJson(reader.readAllStandardOutput()).array().at(0)[QLatin1String("rows")][1].toArray();
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells.at(0)[1].toString(), exported);
        QCOMPARE(cells.at(1)[1].toString(), longest);
    }
};

QTEST_GUILESS_MAIN(TestTableExportFailures)
#include "test_tableexportfailures.moc"
