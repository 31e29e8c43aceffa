#include "documents/DocxReader.h"

#include <QTest>

using namespace tallymere;

// Inputs the fuzz targets stopped on, kept in tests/data/fuzz_regressions/:
// each must end in the error that refuses it early and no text. Naming the error
// keeps a slow path from returning unnoticed: a later, slower failure on the same
// input gives another message.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void docxInputs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        // An entry list whose second entry claims a 41,759-byte name, running past
        // the end of the 7 KB file (found as a slow input by fuzz_docx).
        // Refused on opening, before any name is read, instead of each look-up walking
        // the list and reading the oversized name again.
        QTest::newRow("overlong entry name")
            << QStringLiteral("docx_overlong_entry_name.docx")
            << QStringLiteral("Exception: the file is not a DOCX document: entry 2 of its entry list claims more "
                              "bytes than the file holds (it may be damaged or forged)");
    }

    void docxInputs()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        const DocumentContent content = readDocx(QStringLiteral(TALLYMERE_FUZZ_REGRESSIONS "/") + file);
        QCOMPARE(content.error, error);
        QCOMPARE(content.text, QString());
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "test_fuzzregressions.moc"
