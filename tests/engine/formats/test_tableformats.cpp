/*
 * Tests the table exporters: tsvText and writeTsvFile for tab-separated text, tsvCellText's
 * escaping, and isPlainNumber's test for a number. It also checks writeWorkbook's output as an
 * independent Python reader sees it, and findWorkbookWriter's search for the tallymere-xlsx
 * program beside the running program or in the installation's bin folder. Rows are held as
 * TextRows and reach the file writers through rowsSource.
 */
#include "formats/TableFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
using TestSupport::texts;

// The workbook as an independent reader sees it: per sheet, its title and its cells as "kind:value".
QList<QPair<QString, QList<QStringList>>> readWorkbook(const QString &path)
{
    QProcess process;
    // The reader script prints JSON: an array of sheets, each with a title and rows of [kind,
    // value] cells.
    process.start(TestSupport::python(), { TestSupport::dataPath(QStringLiteral("scripts/read_workbook.py")), path });
    // Any failure of the reader aborts the test run and prints the script's error output.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("the workbook reader failed: %s", process.readAllStandardError().constData());
    QList<QPair<QString, QList<QStringList>>> sheets;
    const QJsonArray array = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    for (const QJsonValue &sheet : array) {
        QList<QStringList> rows;
        for (const QJsonValue &row : sheet[QLatin1String("rows")].toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray()) {
                const QString kind = cell[0].toString();
                const QJsonValue value = cell[1];
                // Numbers go through QString::number, so 100.0 reads as 100 and -1.5e3 as -1500.
                cells.append(kind + QLatin1Char(':')
                    + (value.isDouble() ? QString::number(value.toDouble()) : value.toString()));
            }
            rows.append(cells);
        }
        sheets.append({ sheet[QLatin1String("title")].toString(), rows });
    }
    return sheets;
}
} // namespace

class TestTableFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tsvLayout()
    {
        const TextRows rows { texts({ "row_id", "list_name", "tokens_%" }), texts({ "1", "élan", "50.0" }),
            texts({ "2", "TOTAL", "" }) };
        // Each row, header first, ends with a line end, and one more line end follows the last
        // row. An empty last cell leaves a trailing tab.
        QCOMPARE(tsvText(rows, Platform::Linux),
            QString::fromUtf8("row_id\tlist_name\ttokens_%\n1\télan\t50.0\n2\tTOTAL\t\n\n"));
        QCOMPARE(tsvText(rows, Platform::Windows),
            QString::fromUtf8("row_id\tlist_name\ttokens_%\r\n1\télan\t50.0\r\n2\tTOTAL\t\r\n\r\n"));
        // A header alone still gets the closing blank line, and macOS uses LF.
        QCOMPARE(tsvText({ texts({ "row_id", "a" }) }, Platform::MacOS), QStringLiteral("row_id\ta\n\n"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.tsv"));
        // A longer old file sits at the target path, so an overwrite in place would leave its
        // tail.
        TestSupport::writeFile(dir.path(), QStringLiteral("table.tsv"), "old content that is longer than the new");
        QVERIFY(writeTsvFile(path, rowsSource(rows), Platform::Windows).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), tsvText(rows, Platform::Windows).toUtf8()); // no byte-order mark, replaced whole
    }

    void tsvCellEscapes_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << QStringLiteral("élan 1.5") << QStringLiteral("élan 1.5");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a\\tb");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a\\nb");
        QTest::newRow("carriage return and line feed") << QStringLiteral("a\r\n") << QStringLiteral("a\\r\\n");
        // Backslashes are doubled, so the literal text backslash-t stays distinct from an escaped
        // tab.
        QTest::newRow("backslash") << QStringLiteral("C:\\t\\n") << QStringLiteral("C:\\\\t\\\\n");
        // The NUL becomes U+FFFD, while the tab beside it is still escaped.
        QTest::newRow("NUL beside a tab")
            << QStringLiteral("a\tb") + QChar(0) << QStringLiteral("a\\tb") + QChar::ReplacementCharacter;
    }

    // A cell never breaks its row, and an escaped text can be told from an
    // escape: a backslash is doubled.
    void tsvCellEscapes()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(tsvCellText(cell), written);
        // The escaping also holds inside a full row, between other cells.
        const QString text = tsvText({ { QStringLiteral("1"), cell, QStringLiteral("x") } }, Platform::Linux);
        QCOMPARE(text, QStringLiteral("1\t") + written + QStringLiteral("\tx\n\n"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.tsv"));
        QVERIFY(writeTsvFile(path, rowsSource({ { QStringLiteral("1"), cell } }), Platform::Linux).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 3); // the row, the empty line, and what follows the last line end
        // The escaped cell adds no field: the row still splits into two.
        QCOMPARE(lines.first().split('\t').size(), 2);
    }

    void tsvUnwritable()
    {
        QTemporaryDir dir;
        const Status status = writeTsvFile(
            dir.filePath(QStringLiteral("missing/table.tsv")), rowsSource({ texts({ "a" }) }), Platform::Linux);
        QVERIFY(!status.ok());
        QVERIFY(!status.error().isEmpty());
    }

    void plainNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // Accepted: an optional sign, digits, an optional point with digits on both sides, and an
        // optional exponent. Rejected: empty text, a bare leading or trailing point, nan, inf,
        // hex, surrounding spaces, a decimal comma and non-ASCII digits.
        const std::pair<const char *, bool> cases[] = { { "15", true }, { "12.35", true }, { "50.0", true },
            { "-3", true }, { "+0.5", true }, { "1e5", true }, { "2.5E-3", true }, { "2000", true }, { "", false },
            { "TOTAL", false }, { "out_of_list", false }, { "1.2.3", false }, { ".5", false }, { "5.", false },
            { "nan", false }, { "inf", false }, { "0x10", false }, { " 1", false }, { "1,5", false }, { "١٢", false } };
        for (const auto &[text, number] : cases)
            QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text) << number;
    }

    void plainNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(isPlainNumber(text), number);
    }

    void workbookReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.xlsx"));
        // Mixes texts that look like numbers, an empty cell, and texts holding a tab, a backslash
        // and a line feed.
        const TextRows coverage { texts({ "row_id", "list_name", "level", "tokens_%" }),
            texts({ "1", "2000", "1", "12.35" }), texts({ "2", "TOTAL", "", "100.0" }),
            texts({ "3", "a\tb", "c\\t\nd", "-1.5e3" }) };
        const TextRows empty { texts({ "row_id", "file_count", "types" }) };
        QVERIFY(writeWorkbook(path,
            { { QStringLiteral("Coverage Stats"), rowsSource(coverage) },
                { QStringLiteral("Range Stats"), rowsSource(empty) } })
                    .ok());

        const auto sheets = readWorkbook(path);
        // The reader sees a third sheet, named Sheet, after the two written ones.
        QCOMPARE(sheets.size(), 3);
        QCOMPARE(sheets.at(0).first, QStringLiteral("Coverage Stats"));
        // The row_id column is absent from the sheet. Texts that look like numbers become number
        // cells, the empty text becomes an empty cell, and the tab, backslash and line feed are
        // stored unescaped.
        QCOMPARE(sheets.at(0).second,
            (QList<QStringList> { texts({ "text:list_name", "text:level", "text:tokens_%" }),
                texts({ "number:2000", "number:1", "number:12.35" }), texts({ "text:TOTAL", "empty:", "number:100" }),
                texts({ "text:a\tb", "text:c\\t\nd", "number:-1500" }) }));
        QCOMPARE(sheets.at(1).first, QStringLiteral("Range Stats"));
        // A sheet with only a header keeps that header row, again without row_id.
        QCOMPARE(sheets.at(1).second, (QList<QStringList> { texts({ "text:file_count", "text:types" }) }));
        QCOMPARE(sheets.at(2).first, QStringLiteral("Sheet"));
        // The extra sheet may read as no rows, or as one row with a single empty cell.
        QVERIFY(sheets.at(2).second.isEmpty() || sheets.at(2).second == QList<QStringList> { texts({ "empty:" }) });
    }

    // Which of the two folders holds the writer, by platform: "app" (beside the
    // running program), "bin" (the installation's bin folder) or "" (none).
    void writerLookup_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QStringList>("appFiles");
        QTest::addColumn<QStringList>("binFiles");
        QTest::addColumn<QString>("found");
        const QString name = QStringLiteral("tallymere-xlsx");
        const QString exe = QStringLiteral("tallymere-xlsx.exe");
        QTest::newRow("beside the program")
            << int(Platform::Linux) << QStringList { name } << QStringList {} << QStringLiteral("app/") + name;
        QTest::newRow("beside wins over the installation")
            << int(Platform::MacOS) << QStringList { name } << QStringList { name } << QStringLiteral("app/") + name;
        QTest::newRow("in the installation")
            << int(Platform::Linux) << QStringList {} << QStringList { name } << QStringLiteral("bin/") + name;
        // On Windows only the .exe name counts, so the plain name beside the program is passed
        // over for the .exe in bin.
        QTest::newRow("exe program name")
            << int(Platform::Windows) << QStringList { name } << QStringList { exe } << QStringLiteral("bin/") + exe;
        // On other platforms the .exe name is not looked for.
        QTest::newRow("no .exe outside exe")
            << int(Platform::Linux) << QStringList { exe } << QStringList {} << QString();
        QTest::newRow("a folder of that name is no program")
            << int(Platform::Linux) << QStringList { name + QStringLiteral("/x") } << QStringList {} << QString();
        QTest::newRow("nowhere") << int(Platform::Linux) << QStringList {} << QStringList {} << QString();
    }

    void writerLookup()
    {
        QFETCH(int, platform);
        QFETCH(QStringList, appFiles);
        QFETCH(QStringList, binFiles);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const QString &file : std::as_const(appFiles))
            TestSupport::writeFile(dir.path(), QStringLiteral("app/") + file, "program");
        for (const QString &file : std::as_const(binFiles))
            TestSupport::writeFile(dir.path(), QStringLiteral("bin/") + file, "program");
        // Both folders exist even when a row puts no files in them, so only whether the program is
        // there decides the result.
        QDir(dir.path()).mkpath(QStringLiteral("app"));
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        const QString result = findWorkbookWriter(
            dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("bin")), Platform(platform));
        // The result is the full path of the program found, or an empty string.
        QCOMPARE(result, found.isEmpty() ? QString() : dir.filePath(found));
        // An unknown folder (no running program, no installation) is skipped.
        if (found.startsWith(QStringLiteral("bin/")))
            QCOMPARE(findWorkbookWriter(QString(), dir.filePath(QStringLiteral("bin")), Platform(platform)), result);
    }

    // The test programs run from the build's program folder, where the writer lies too.
    void writerBesideTheTests()
    {
        // With no platform given and an empty bin folder, the search finds the writer beside this
        // test program.
        QCOMPARE(findWorkbookWriter(QCoreApplication::applicationDirPath(), QString()),
            QCoreApplication::applicationDirPath() + QStringLiteral("/tallymere-xlsx"));
    }

    void workbookUnwritable()
    {
        QTemporaryDir dir;
        const Status status = writeWorkbook(dir.filePath(QStringLiteral("missing/results.xlsx")),
            { { QStringLiteral("Range Stats"), rowsSource({ texts({ "row_id", "a" }) }) } });
        QVERIFY(!status.ok());
        // The error carries the system's own message for the missing folder.
        QVERIFY2(status.error().contains(QStringLiteral("No such file or directory")), qPrintable(status.error()));
    }
};

QTEST_GUILESS_MAIN(TestTableFormats)
#include "test_tableformats.moc"
