#include "documents/DocxReader.h"

#include <QTest>

using namespace tallymere;

// Inputs the fuzz targets stopped on, kept in tests/data/fuzz_regressions/:
// each must end in an error text and no text.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void docxInputs_data()
    {
        QTest::addColumn<QString>("file");
        // An entry list whose second entry claims a 41,759-byte name, running past
        // the end of the 7 KB file (found as a slow input by fuzz_docx).
        QTest::newRow("overlong entry name") << QStringLiteral("docx_overlong_entry_name.docx");
    }

    void docxInputs()
    {
        QFETCH(QString, file);
        const DocumentContent content = readDocx(QStringLiteral(TALLYMERE_FUZZ_REGRESSIONS "/") + file);
        QVERIFY2(!content.error.isEmpty(), qPrintable(content.text.left(80)));
        QCOMPARE(content.text, QString());
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "test_fuzzregressions.moc"
