/*
 * Tests text extraction from Word packages through get_content, which returns a DocumentContent:
 * its text holds the paragraphs joined by line feeds, and its error holds an "Exception: " message
 * when the file is refused. Stored fixtures cover real documents. Helpers build packages on the
 * fly: writeEntry streams one deflated entry, writeZip writes whole entries through it, and
 * writeDocx adds the relationships and main part that packageRelationships and wordDocument
 * assemble. Several tests then patch the written bytes to check that refusals leave the text empty
 * and name their cause. They damage compressed data, forge record fields or change the compression
 * method.
 */
#include "documents/DocumentReader.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
using Entries = QList<QPair<QString, QByteArray>>;

// Writes one ZIP entry whose bytes come from a producer called until it gives
// nothing, so that a large entry never has to sit in memory.
bool writeEntry(QuaZip &zip, const QString &name, const std::function<QByteArray()> &produce)
{
    // No password is given and the entry is deflated at the fastest level, which keeps the 65 MiB
    // entry of the size test quick to write.
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, Z_BEST_SPEED))
        return false;
    // The producer is called until it returns an empty array, so a producer whose first result is
    // empty yields an empty entry. A short write returns false at once without closing the entry.
    for (QByteArray chunk = produce(); !chunk.isEmpty(); chunk = produce()) {
        if (entry.write(chunk) != chunk.size())
            return false;
    }
    // close() returns nothing, so a failure while finishing the entry can only be read from
    // getZipError afterwards.
    entry.close();
    return entry.getZipError() == UNZ_OK;
}

// Writes the entries in list order and ends the process through qFatal on any failure, so a
// fixture that could not be built stops the run instead of reaching get_content. Returns path so
// calls can be nested, as damageMainPart(writeDocx(...)) does.
QString writeZip(const QString &path, const Entries &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot create %s", qPrintable(path));
    for (const auto &[name, bytes] : entries) {
        bool given = false;
        // std::exchange returns the flag's old value. The first call yields the entry's bytes and
        // the second an empty array, which ends writeEntry's loop after one chunk.
        if (!writeEntry(zip, name, [&] { return std::exchange(given, true) ? QByteArray() : bytes; }))
            qFatal("cannot write entry %s", qPrintable(name));
    }
    zip.close();
    return path;
}

// Gives a fixed core-properties relationship as rId2 and the caller's type and target as rId1.
// Both arguments are pasted in unescaped, so a target can be an entity reference such as "&t;" or
// a percent-encoded name.
QByteArray packageRelationships(const QByteArray &type, const QByteArray &target)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/"
           "metadata/core-properties\" Target=\"docProps/core.xml\"/>"
           "<Relationship Id=\"rId1\" Type=\""
        + type + "\" Target=\"" + target + "\"/></Relationships>";
}

// Relationship types and main namespaces of the transitional and strict forms, used in pairs so
// the reader is tested on each.
const QByteArray TransitionalOfficeDocument
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const QByteArray StrictOfficeDocument = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
const QByteArray TransitionalMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QByteArray StrictMain = "http://purl.oclc.org/ooxml/wordprocessingml/main";

// The w prefix is bound to mainNamespace, so the same body serves both forms. The mc, v, wps and r
// prefixes are declared so bodies can hold alternative content, both kinds of text box and
// hyperlink ids. The body is closed with an empty w:sectPr as documents normally end.
QByteArray wordDocument(const QByteArray &mainNamespace, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"" + mainNamespace
        + "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
          "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
          "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>"
        + body + "<w:sectPr/></w:body></w:document>";
}

// A document made with a word processor: a package with its relationships and main part.
QString writeDocx(const QString &path, const QByteArray &documentXml,
    const QByteArray &relationshipType = TransitionalOfficeDocument, const QByteArray &target = "word/document.xml",
    const QString &partName = QStringLiteral("word/document.xml"))
{
    // The content types part is only "<Types/>", so these tests expect the main part to be found
    // through the relationships alone.
    return writeZip(path,
        { { QStringLiteral("[Content_Types].xml"), "<Types/>" },
            { QStringLiteral("_rels/.rels"), packageRelationships(relationshipType, target) },
            { partName, documentXml } });
}

// Drops everything up to and including the first "?>" so a DOCTYPE can be put before the root
// element. Its callers pass text from wordDocument or packageRelationships, which both begin with
// a declaration.
QByteArray withoutDeclaration(const QByteArray &xml)
{
    return xml.mid(xml.indexOf("?>") + 2).trimmed();
}

QString fixture(const QString &name)
{
    return TestSupport::dataPath(QStringLiteral("docs/") + name);
}

// Counts maximal runs of non-whitespace: "a  b\tc" gives 3, and an empty text gives 0.
int wordCount(const QString &text)
{
    return int(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}
} // namespace

class TestDocxReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names a fixture and the exact text get_content must give. The table row expects the
    // table to add nothing, not even an extra line, and the text-box row expects only the
    // paragraphs outside the boxes.
    void corpusExactTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");

        QTest::newRow("table between paragraphs")
            << QStringLiteral("table_between_paragraphs.docx") << QStringLiteral("Above\nBelow");
        QTest::newRow("text boxes left out")
            << QStringLiteral("resume_text_boxes.docx")
            << QStringLiteral("Objective\nExperience\nEducation\nReferences\nReferences are available upon request.");
        // Twelve paragraphs; the page break inside the eleventh is kept as a line feed.
        QTest::newRow("headers, footers and a page break")
            << QStringLiteral("header_footer_unicode.docx")
            << QStringLiteral("This is a fairly simple word document, over two pages, with headers and footers.\n"
                              "The trick with this one is that it contains some Unicode based strings in it.\n"
                              "Firstly, some currency symbols:\n\tGBP - £\n\tEUR - €\n"
                              "Now, we’ll have some French text, in bold and big:\n\tMolière\n"
                              "And some normal French text:\n\tL'Avare ou l'École du mensonge\n"
                              "That’s it for page one\n\n\nThis is page two. Les Précieuses ridicules. The end.");
    }

    // An exact comparison catches stray or missing separators that the counting checks of
    // corpusTexts would not.
    void corpusExactTexts()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        const DocumentContent content = get_content(fixture(file));
        QCOMPARE(content.error, QString());
        QCOMPARE(content.text, text);
    }

    // A paragraph or word count of -1 turns that check off for the row. inText lists substrings
    // that must appear and notInText substrings that must not.
    void corpusTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("words");
        QTest::addColumn<QStringList>("inText");
        QTest::addColumn<QStringList>("notInText");

        QTest::newRow("essay") << QStringLiteral("personal_worldview_essay.docx") << 39 << 656 << QStringList()
                               << QStringList();
        QTest::newRow("tables and footer") << QStringLiteral("illustrative_cases_tables.docx") << 79 << 548
                                           << QStringList { QStringLiteral("€") } << QStringList();
        QTest::newRow("portuguese") << QStringLiteral("estatutos_portuguese.docx") << 149 << 1562
                                    << QStringList { QStringLiteral("ç"), QStringLiteral("ã") } << QStringList();
        QTest::newRow("tabs") << QStringLiteral("tabs_in_paragraphs.docx") << -1 << -1
                              << QStringList { QStringLiteral("Some text separated\tby a tab."),
                                     QStringLiteral("\n\tTab-indented text.") }
                              << QStringList();
        QTest::newRow("line break and runs") << QStringLiteral("line_break_inline_formatting.docx") << -1 << -1
                                             << QStringList { QStringLiteral("A line\nbreak.") } << QStringList();
        // "An  to" with two spaces is what would remain if the link's text between "An" and "to"
        // were dropped.
        QTest::newRow("hyperlink text") << QStringLiteral("hyperlinks.docx") << -1 << -1
                                        << QStringList { QStringLiteral("An external link to a popular website."),
                                               QStringLiteral("internal link") }
                                        << QStringList { QStringLiteral("An  to") };
    }

    void corpusTexts()
    {
        QFETCH(QString, file);
        QFETCH(int, paragraphs);
        QFETCH(int, words);
        QFETCH(QStringList, inText);
        QFETCH(QStringList, notInText);
        const DocumentContent content = get_content(fixture(file));
        QCOMPARE(content.error, QString());
        // Paragraphs are counted as line feeds plus one. For example, "a\nb" counts as 2, an empty
        // text counts as 1, and a line break inside a paragraph also counts as one more.
        if (paragraphs >= 0)
            QCOMPARE(content.text.count(QLatin1Char('\n')) + 1, paragraphs);
        if (words >= 0)
            QCOMPARE(wordCount(content.text), words);
        for (const QString &part : inText)
            QVERIFY2(content.text.contains(part), qPrintable(part));
        for (const QString &part : notInText)
            QVERIFY2(!content.text.contains(part), qPrintable(part));
    }

    // Pins the length of the fixture's whole text, so text added or lost anywhere shows up even
    // where the substring checks of the hyperlink row pass.
    void hyperlinkTextLength() { QCOMPARE(get_content(fixture(QStringLiteral("hyperlinks.docx"))).text.size(), 256); }

    // Rows vary how the main part is reached: the namespace and relationship type of either form,
    // a target that is absolute and percent-encoded, one with dot segments, and one whose case
    // differs from the stored part name.
    void paragraphContent_data()
    {
        QTest::addColumn<QByteArray>("mainNamespace");
        QTest::addColumn<QByteArray>("relationshipType");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("partName");

        QTest::newRow("transitional") << TransitionalMain << TransitionalOfficeDocument
                                      << QByteArray("word/document.xml") << QStringLiteral("word/document.xml");
        // The leading slash makes the target start at the package root, and %20 decodes to the
        // space in the stored name "content/main part.xml".
        QTest::newRow("strict, part of another name")
            << StrictMain << StrictOfficeDocument << QByteArray("/content/main%20part.xml")
            << QStringLiteral("content/main part.xml");
        // Removing "." and "word/.." turns "./word/../word/document2.xml" into the stored name
        // "word/document2.xml".
        QTest::newRow("relative target with dot segments")
            << TransitionalMain << TransitionalOfficeDocument << QByteArray("./word/../word/document2.xml")
            << QStringLiteral("word/document2.xml");
        // The relationship names word/document.xml while the archive stores Word/Document.XML, so
        // the part lookup must ignore case.
        QTest::newRow("part name in other case")
            << TransitionalMain << TransitionalOfficeDocument << QByteArray("word/document.xml")
            << QStringLiteral("Word/Document.XML");
    }

    // What a paragraph contributes: runs, hyperlinks, insertions, fields' shown
    // text, tabs and breaks; and what it does not: properties, deletions, field
    // instructions, text boxes in either form of alternative content, and tables.
    void paragraphContent()
    {
        QFETCH(QByteArray, mainNamespace);
        QFETCH(QByteArray, relationshipType);
        QFETCH(QByteArray, target);
        QFETCH(QString, partName);
        const QByteArray body
            = "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
              "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">One </w:t></w:r>"
              "<w:hyperlink r:id=\"rId9\"><w:r><w:t>linked</w:t></w:r></w:hyperlink>"
              "<w:r><w:tab/><w:t>two</w:t><w:br/><w:t>three</w:t><w:br w:type=\"page\"/><w:t>four</w:t></w:r></w:p>"
              "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>CELL</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
              "<w:p><w:del w:id=\"1\"><w:r><w:delText>GONE</w:delText><w:tab/></w:r></w:del>"
              "<w:ins w:id=\"2\"><w:r><w:t>added</w:t></w:r></w:ins>"
              "<w:r><w:t xml:space=\"preserve\"> page </w:t></w:r>"
              "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>7</w:t></w:r></w:fldSimple>"
              "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>NUMPAGES</w:instrText></w:r>"
              "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>/9</w:t></w:r>"
              "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
              "<w:p><w:r><w:t>Before</w:t></w:r><w:r><mc:AlternateContent>"
              "<mc:Choice Requires=\"wps\"><w:drawing><wps:txbx><w:txbxContent><w:p><w:r><w:t>BOX</w:t></w:r>"
              "</w:p></w:txbxContent></wps:txbx></w:drawing></mc:Choice>"
              "<mc:Fallback><w:pict><v:textbox><w:txbxContent><w:p><w:r><w:t>BOX</w:t></w:r></w:p>"
              "</w:txbxContent></v:textbox></w:pict></mc:Fallback></mc:AlternateContent></w:r>"
              "<w:r><mc:AlternateContent><mc:Choice Requires=\"w14\"><w:t>new</w:t></mc:Choice>"
              "<mc:Fallback><w:t>old</w:t></mc:Fallback></mc:AlternateContent></w:r>"
              "<w:r><w:t>After</w:t></w:r></w:p>"
              "<w:p/>"
              "<w:sdt><w:sdtContent><w:p><w:r><w:t>CONTROL</w:t></w:r></w:p></w:sdtContent></w:sdt>"
              "<w:p><w:smartTag w:element=\"place\"><w:r><w:t>Last</w:t></w:r></w:smartTag></w:p>";
        // The file is named with an upper-case extension, so the reader must not require a
        // lower-case ".docx".
        QTemporaryDir dir;
        const QString path = writeDocx(dir.filePath(QStringLiteral("built.DOCX")), wordDocument(mainNamespace, body),
            relationshipType, target, partName);
        const DocumentContent content = get_content(path);
        QCOMPARE(content.error, QString());
        // Trace: "One " + "linked" + tab + "two", then the plain and the page break each give "\n"
        // before "three" and "four". The table adds nothing. The next paragraph keeps "added", "
        // page ", the simple field's "7" and the complex field's "/9", dropping "GONE" and
        // "NUMPAGES". The third takes the Choice's "new", with neither "BOX" nor "old". The empty
        // paragraph gives the empty line between two line feeds. The content control's paragraph
        // is absent, and the smart tag gives "Last".
        QCOMPARE(content.text, QStringLiteral("One linked\ttwo\nthree\nfour\nadded page 7/9\nBeforenewAfter\n\nLast"));
    }

    // Each row names how brokenPackages builds broken.docx and a substring its error must contain.
    void brokenPackages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");

        QTest::newRow("truncated zip") << QStringLiteral("truncated") << QStringLiteral("cannot be opened as a ZIP");
        QTest::newRow("opendocument") << QStringLiteral("odt") << QStringLiteral("no relationships part");
        QTest::newRow("plain text named docx") << QStringLiteral("text") << QStringLiteral("cannot be opened as a ZIP");
        QTest::newRow("empty file") << QStringLiteral("empty") << QStringLiteral("cannot be opened as a ZIP");
        QTest::newRow("no main document relationship")
            << QStringLiteral("no relationship") << QStringLiteral("name no main document");
        QTest::newRow("main part missing")
            << QStringLiteral("missing part") << QStringLiteral("the package has no part word/document.xml");
        QTest::newRow("spreadsheet renamed")
            << QStringLiteral("workbook") << QStringLiteral("is not a Word document (its root element is workbook)");
        QTest::newRow("cut-off xml") << QStringLiteral("cut xml") << QStringLiteral("is not well-formed XML");
        QTest::newRow("entity declarations")
            << QStringLiteral("entities")
            << QStringLiteral("word/document.xml declares a document type (DTD), where entities could be declared; "
                              "the file is refused as unsafe");
        QTest::newRow("entity declarations in relationships")
            << QStringLiteral("rels entities") << QStringLiteral("_rels/.rels declares a document type");
        QTest::newRow("damaged compressed data")
            << QStringLiteral("damaged") << QStringLiteral("the part word/document.xml is damaged");
        // "missing" matches no branch in brokenPackages, so nothing is written at the path and the
        // error comes from opening a file that does not exist.
        QTest::newRow("missing file") << QStringLiteral("missing") << QStringLiteral("No such file");
    }

    void brokenPackages()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.docx"));
        const QByteArray paragraph = "<w:p><w:r><w:t>words</w:t></w:r></w:p>";
        // Each name picks how broken.docx is made in a fresh directory. "missing part" has a
        // relationships part but no main part. "cut xml" loses its last 30 bytes, so closing tags
        // are absent. In "entities", &c; would expand to 9 × 10 × 10 = 900 characters, but the
        // part is refused for declaring a DTD at all. "rels entities" hides the main target behind
        // an entity in _rels/.rels. "damaged" repeats the paragraph 200 times to lengthen the data
        // damageMainPart overwrites.
        if (name == QLatin1String("truncated"))
            QFile::copy(fixture(QStringLiteral("personal_worldview_essay_truncated.docx")), path);
        else if (name == QLatin1String("odt"))
            QFile::copy(fixture(QStringLiteral("not_a_docx.docx")), path);
        else if (name == QLatin1String("text"))
            TestSupport::writeFile(dir.path(), QStringLiteral("broken.docx"), "Just some words.\n");
        else if (name == QLatin1String("empty"))
            TestSupport::writeFile(dir.path(), QStringLiteral("broken.docx"), QByteArray());
        else if (name == QLatin1String("no relationship"))
            writeDocx(path, wordDocument(TransitionalMain, paragraph),
                "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
        else if (name == QLatin1String("missing part"))
            writeZip(path,
                { { QStringLiteral("_rels/.rels"),
                    packageRelationships(TransitionalOfficeDocument, "word/document.xml") } });
        else if (name == QLatin1String("workbook"))
            writeDocx(path,
                "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets/>"
                "</workbook>");
        else if (name == QLatin1String("cut xml"))
            writeDocx(path, wordDocument(TransitionalMain, paragraph).chopped(30));
        else if (name == QLatin1String("entities"))
            writeDocx(path,
                "<?xml version=\"1.0\"?>\n<!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\">"
                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                    + withoutDeclaration(wordDocument(TransitionalMain, "<w:p><w:r><w:t>&c;</w:t></w:r></w:p>")));
        else if (name == QLatin1String("rels entities"))
            writeZip(path,
                { { QStringLiteral("_rels/.rels"),
                      "<!DOCTYPE Relationships [<!ENTITY t \"word/document.xml\">]>"
                          + withoutDeclaration(packageRelationships(TransitionalOfficeDocument, "&t;")) },
                    { QStringLiteral("word/document.xml"), wordDocument(TransitionalMain, paragraph) } });
        else if (name == QLatin1String("damaged"))
            damageMainPart(writeDocx(path, wordDocument(TransitionalMain, paragraph.repeated(200))));

        // Whatever the cause, text stays empty and the specific message follows the "Exception: "
        // prefix.
        const DocumentContent content = get_content(path);
        QCOMPARE(content.text, QString());
        QVERIFY2(content.error.startsWith(QStringLiteral("Exception: ")), qPrintable(content.error));
        QVERIFY2(content.error.contains(message), qPrintable(content.error));
    }

    // Part names come from the file: a "%1" in one is quoted as it is, not filled with the line or error number.
    void partNamesWithPlaceholders_data()
    {
        // Rows pick the two errors that quote a part name next to a number.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut xml") << QStringLiteral("cut xml")
                                 << QStringLiteral("word/x%1.xml is not well-formed XML: ");
        QTest::newRow("damaged") << QStringLiteral("damaged") << QStringLiteral("the part word/x%1.xml is damaged");
    }

    void partNamesWithPlaceholders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("percent.docx"));
        const QByteArray paragraph = "<w:p><w:r><w:t>words</w:t></w:r></w:p>";
        // "%25" in the target decodes to "%", so the relationship names the stored part
        // word/x%1.xml in both branches.
        if (kind == QLatin1String("cut xml"))
            writeDocx(path, wordDocument(TransitionalMain, paragraph).chopped(30), TransitionalOfficeDocument,
                "word/x%251.xml", QStringLiteral("word/x%1.xml"));
        else
            damageMainPart(writeDocx(path, wordDocument(TransitionalMain, paragraph.repeated(200)),
                               TransitionalOfficeDocument, "word/x%251.xml", QStringLiteral("word/x%1.xml")),
                "word/x%1.xml");
        const DocumentContent content = get_content(path);
        QVERIFY2(content.error.contains(message), qPrintable(content.error));
        // The number after "line" or "ZIP error" may be negative. Its presence shows the number
        // was still added to the message even though the part name itself holds "%1".
        QVERIFY2(content.error.contains(QRegularExpression(QStringLiteral("\\((line|ZIP error) -?\\d+\\)"))),
            qPrintable(content.error));
    }

    // A ZIP bomb: a main part that inflates far beyond any real document from a few kilobytes.
    void inflatedSizeIsBounded()
    {
        // The package has no content types part, since the refusal must come from the main part's
        // size.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bomb.docx"));
        {
            QuaZip zip(path);
            QVERIFY(zip.open(QuaZip::mdCreate));
            // The init-capture with a mutable lambda gives this producer its own flag, unlike
            // writeZip's shared one.
            QVERIFY(writeEntry(zip, QStringLiteral("_rels/.rels"), [given = false]() mutable {
                return std::exchange(given, true)
                    ? QByteArray()
                    : packageRelationships(TransitionalOfficeDocument, "word/document.xml");
            }));
            // A megabyte of one repeated byte deflates to very little, which keeps the archive
            // under the 1 MiB asserted below.
            const QByteArray chunk(1024 * 1024, ' ');
            int chunks = 0;
            // Trace: call one raises chunks to 1 and returns the opening tags. Calls two to 66
            // return 65 chunks, 65 MiB of spaces, 1 MiB over the limit. Call 67 returns empty. The
            // tags are never closed, so the reader must stop on size before it could stop on
            // malformed XML.
            QVERIFY(writeEntry(zip, QStringLiteral("word/document.xml"), [&]() -> QByteArray {
                if (chunks++ == 0)
                    return "<w:document xmlns:w=\"" + TransitionalMain + "\"><w:body><w:p><w:r><w:t>";
                return chunks <= 66 ? chunk : QByteArray();
            }));
            zip.close();
        }
        // Keeps the test meaningful: the refusal must come from inflated size, not from the size
        // of the file on disk.
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);
        const DocumentContent content = get_content(path);
        QCOMPARE(content.text, QString());
        QCOMPARE(content.error,
            QStringLiteral("Exception: word/document.xml inflates to more than 64 MiB; the file is "
                           "refused as unsafe"));
    }

    void entryCountIsBounded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("crowded.docx"));
        {
            QuaZip zip(path);
            QVERIFY(zip.open(QuaZip::mdCreate));
            // Entries 0 through 10000 inclusive make 10001 one-byte entries and no relationships
            // part, so the count error must come before any error about missing parts.
            for (int entry = 0; entry <= 10000; ++entry)
                QVERIFY(writeEntry(zip, QStringLiteral("media/%1").arg(entry),
                    [given = false]() mutable { return std::exchange(given, true) ? QByteArray() : QByteArray("x"); }));
            zip.close();
        }
        const DocumentContent content = get_content(path);
        QCOMPARE(content.text, QString());
        QVERIFY2(content.error.startsWith(QStringLiteral("Exception: the package holds 10001 entries")),
            qPrintable(content.error));
    }

    // Entry records whose sizes were forged past the end of the file are refused on
    // opening, before any part is looked up.
    void forgedEntrySizesAreRefused_data()
    {
        // field is a byte offset inside the central directory record, width the field's size in
        // bytes, and value what is written there.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("value");
        // Fields of the third entry's record: compressed size, name, extra and comment lengths.
        QTest::newRow("compressed size") << 20 << 4 << quint32(0x7FFFFFF0);
        QTest::newRow("name length") << 28 << 2 << quint32(0xFFFF);
        QTest::newRow("extra length") << 30 << 2 << quint32(0xFFFF);
        QTest::newRow("comment length") << 32 << 2 << quint32(0xFFFF);
    }

    void forgedEntrySizesAreRefused()
    {
        QFETCH(int, field);
        QFETCH(int, width);
        QFETCH(quint32, value);
        QTemporaryDir dir;
        const QString path = writeDocx(dir.filePath(QStringLiteral("forged.docx")),
            wordDocument(TransitionalMain, "<w:p><w:r><w:t>words</w:t></w:r></w:p>"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // writeDocx writes word/document.xml last, so the last central directory record found
            // is the third entry's, the one the expected error names.
            const qsizetype record = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
            QVERIFY(record > 0);
            // Writes value little-endian. For 0xFFFF with width 2, both bytes become 0xFF.
            for (int at = 0; at < width; ++at)
                bytes[record + field + at] = char((value >> (8 * at)) & 0xFF);
            // The length stays the same, so writing everything back from offset 0 replaces the
            // file in place.
            file.seek(0);
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const DocumentContent content = get_content(path);
        QCOMPARE(content.text, QString());
        // The error counts entries from 1, naming entry 3 for the record patched above.
        QCOMPARE(content.error,
            QStringLiteral("Exception: the file is not a DOCX document: entry 3 of its entry list claims more bytes "
                           "than the file holds (it may be damaged or forged)"));
    }

    // An element with tens of thousands of attributes is refused before the XML
    // reader, whose check of them grows with their square, is given the part.
    void attributeFloodsAreRefused_data()
    {
        QTest::addColumn<bool>("inRelationships");
        QTest::addColumn<QString>("error");
        QTest::newRow("main document part")
            << false
            << QStringLiteral("Exception: word/document.xml has an element with 40000 attributes, more than the "
                              "1000 a document may give one element; the file is refused as unsafe");
        // 40003 is the 40000 added attributes plus Id, Type and Target already on rId1.
        QTest::newRow("package relationships")
            << true
            << QStringLiteral("Exception: _rels/.rels has an element with 40003 attributes, more than the 1000 a "
                              "document may give one element; the file is refused as unsafe");
    }

    void attributeFloodsAreRefused()
    {
        QFETCH(bool, inRelationships);
        QFETCH(QString, error);
        QByteArray attributes;
        // Every name is distinct (a0, a1, …), so no duplicate-attribute error can come before the
        // count check.
        for (int i = 0; i < 40'000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flood.docx"));
        if (inRelationships) {
            QByteArray relationships = packageRelationships(TransitionalOfficeDocument, "word/document.xml");
            // Only rId1 gets the attributes, so the relationships part stays otherwise the same as
            // in other tests.
            relationships.replace(QByteArray("<Relationship Id=\"rId1\""),
                QByteArray(QByteArray("<Relationship Id=\"rId1\"") + attributes));
            writeZip(path,
                { { QStringLiteral("_rels/.rels"), relationships },
                    { QStringLiteral("word/document.xml"), wordDocument(TransitionalMain, "<w:p/>") } });
        } else {
            // Here the attributes go on a w:p inside the main part, so the relationships part is
            // read without error first.
            writeDocx(path, wordDocument(TransitionalMain, "<w:p" + attributes + "><w:r><w:t>x</w:t></w:r></w:p>"));
        }
        const DocumentContent content = get_content(path);
        QCOMPARE(content.text, QString());
        QCOMPARE(content.error, error);
    }

    // A part compressed with a method the reader lacks is named as such.
    void unsupportedCompressionIsNamed()
    {
        QTemporaryDir dir;
        const QString path = writeDocx(dir.filePath(QStringLiteral("lzma.docx")),
            wordDocument(TransitionalMain, "<w:p><w:r><w:t>words</w:t></w:r></w:p>"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The method field of the part's local header and of its entry record: 14 is LZMA.
            for (const auto &[signature, field] :
                { std::pair { QByteArray("PK\x03\x04", 4), 8 }, std::pair { QByteArray("PK\x01\x02", 4), 10 } }) {
                // Keeps the last header of this kind after which "word/document.xml" begins within
                // 64 bytes. The name starts 30 bytes into a local header and 46 into a central
                // record, both inside that window.
                qsizetype at = -1;
                for (qsizetype found = bytes.indexOf(signature); found >= 0;
                     found = bytes.indexOf(signature, found + 1))
                    if (bytes.indexOf("word/document.xml", found) - found < 64)
                        at = found;
                QVERIFY(at >= 0);
                // The method is a little-endian 16-bit field. Both copies are changed, so the
                // reader sees the same method whichever copy it reads.
                bytes[at + field] = 14;
                bytes[at + field + 1] = 0;
            }
            // The length is unchanged, so the whole file is rewritten in place.
            file.seek(0);
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const DocumentContent content = get_content(path);
        QCOMPARE(content.text, QString());
        // The message names the method and the two supported ones, and asks for the document to be
        // saved again.
        QCOMPARE(content.error,
            QStringLiteral("Exception: the part word/document.xml is compressed with LZMA, which this reader does not "
                           "support (only stored and deflated parts are read); save the document again from a word "
                           "processor"));
    }

private:
    // Overwrites the middle of the main part's compressed data, as a damaged disk or transfer would.
    static void damageMainPart(const QString &path, const QByteArray &partName = "word/document.xml")
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The first occurrence of the name is in the entry's local header, which comes before its
        // compressed data and before the central directory's copy.
        const qsizetype header = bytes.indexOf(partName);
        QVERIFY(header > 0);
        const qsizetype data = header + partName.size();
        // Overwrites the bytes from 20 to 39 past the end of that name with a fixed value, leaving
        // the archive's length and headers intact.
        for (qsizetype at = data + 20; at < data + 40; ++at)
            bytes[at] = char(0xA5);
        file.seek(0);
        file.write(bytes);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDocxReader)
#include "test_docxreader.moc"
