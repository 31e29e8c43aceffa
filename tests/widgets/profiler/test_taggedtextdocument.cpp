#include "profiler/TaggedTextDocument.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{
TaggedText rowsOf(const QStringList &entries)
{
    TaggedText rows;
    for (const QString &entry : entries)
        rows.append(TaggedTextRow { entry });
    return rows;
}

// The colour, family and size of every character of a document.
QStringList formats(QTextDocument &document)
{
    QStringList out;
    QTextCursor cursor(&document);
    while (!cursor.atEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = cursor.charFormat();
        out << QStringLiteral("%1 %2 %3")
                   .arg(format.foreground().color().name(), format.fontFamilies().toStringList().value(0))
                   .arg(format.fontPointSize());
    }
    return out;
}
} // namespace

class TestTaggedTextDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameDocumentAsTheMarkup()
    {
        const TaggedText rows
            = rowsOf({ QStringLiteral("  \"&lt;"), QStringLiteral("<span style=\"color:#ff6666\">The</span> "),
                QStringLiteral("<span style=\"color:orange\">cat</span> &amp; &lt;b&gt;\n\n"),
                QStringLiteral("<span style=\"color:green\">&amp;x</span>\t"),
                QStringLiteral("<span style=\"color:#ff6666\">dog</span>") });
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(13);
        const QColor text(QStringLiteral("#101010"));

        QTextDocument expected;
        expected.setHtml(TaggedTextDocument::markup(rows, font, text));
        QTextDocument built;
        built.setPlainText(QStringLiteral("old content"));
        QVERIFY(TaggedTextDocument::build(&built, rows, font, text));

        QCOMPARE(built.toPlainText(), QStringLiteral("  \"<The cat & <b>\n\n&x\tdog"));
        QCOMPARE(built.toPlainText(), expected.toPlainText());
        QCOMPARE(built.blockCount(), expected.blockCount());
        QCOMPARE(formats(built), formats(expected));
        QVERIFY(formats(built).contains(QStringLiteral("#ffa500 DejaVu Sans 13")));
        QVERIFY(built.toHtml().contains(QStringLiteral("color:#ff6666")));
        QVERIFY(!built.isUndoAvailable());
    }

    void unknownTagFormLeavesTheDocument()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("kept"));
        const TaggedText rows = rowsOf({ QStringLiteral("<b>cat</b> ") });
        QVERIFY(!TaggedTextDocument::build(&document, rows, QApplication::font(), Qt::black));
        QCOMPARE(document.toPlainText(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestTaggedTextDocument)
#include "test_taggedtextdocument.moc"
