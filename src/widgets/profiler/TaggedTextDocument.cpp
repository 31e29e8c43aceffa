#include "widgets/profiler/TaggedTextDocument.h"

#include "widgets/profiler/ColourRuns.h"

#include <QTextCursor>
#include <QTextDocument>

namespace tallymere
{

namespace TaggedTextDocument
{

LevelColours levelColours(const LevelColorPairs &pairs)
{
    LevelColours colours;
    for (const auto &[level, colour] : pairs)
        colours.insert(level, QColor(colour));
    return colours;
}

QString markup(const TaggedText &tagged, const QFont &font, const QColor &textColour)
{
    const QString joined = tagged.markup();
    QString family = font.family();
    family.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("<span style=\"white-space: pre; font-family: '") + family + QStringLiteral("'; font-size: ")
        + QString::number(font.pointSize()) + QStringLiteral("pt; color: ") + textColour.name() + QStringLiteral(";\">")
        + joined + QStringLiteral("</span>");
}

void build(QTextDocument *document, const TaggedText &tagged, const LevelColours &colours, const QFont &font,
    const QColor &textColour, qsizetype colouredRows)
{
    QTextCharFormat plain;
    // The size is the document's default font's, so that a new size of the
    // editor's font shows at once.
    plain.setFontFamilies({ font.family() });
    plain.setForeground(textColour);
    const ColourRuns runs = ColourRuns::of(tagged, colours, textColour, colouredRows);
    QList<QTextCharFormat> formats;
    for (const QColor &colour : runs.colours()) {
        QTextCharFormat format = plain;
        format.setForeground(colour);
        formats.append(format);
    }

    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font);
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setBlockCharFormat(plain);
    // Each run of one colour goes in as one insertion: the fewer the pieces,
    // the faster the document is built and laid out.
    const QStringView text(tagged.text);
    for (const ColourRuns::Run &run : runs.runs())
        cursor.insertText(text.mid(run.start, run.end - run.start).toString(), formats.at(run.colour));
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

} // namespace TaggedTextDocument

} // namespace tallymere
