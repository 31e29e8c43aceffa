/*
 * Walks the document block by block, and each block fragment by fragment. A fragment is split
 * wherever one of the layout's extra format ranges begins or ends, so that every piece has one
 * colour. Touching pieces of one colour are merged into one run. A colour is written as upper-case
 * hex RGB without its leading sign, and an empty name stands for the default colour.
 */
#include "widgets/profiler/DocxContent.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace tallymere
{

namespace DocxContent
{

DocxDocument fromDocument(const QTextDocument &document, const QColor &textColour)
{
    DocxDocument docx;
    const QFont font = document.defaultFont();
    docx.fontFamily = font.family();
    docx.pointSize = font.pointSizeF();
    const auto colourName = [&textColour](const QBrush &foreground) {
        // A foreground without a brush, or in the text colour, gives an empty name. A pure red
        // brush gives "FF0000".
        const bool ownColour = foreground.style() != Qt::NoBrush && foreground.color() != textColour;
        return ownColour ? foreground.color().name(QColor::HexRgb).mid(1).toUpper() : QString();
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A text that ends with a line break ends its last paragraph there:
        // the empty block after the break is no paragraph of its own.
        if (block == document.lastBlock() && block != document.firstBlock() && block.length() <= 1)
            break;
        DocxParagraph paragraph;
        // Text goes into the last run when the colours match, so a paragraph never has two
        // neighbouring runs of one colour.
        const auto add = [&paragraph](const QString &text, const QString &colour) {
            if (!paragraph.runs.isEmpty() && paragraph.runs.last().color == colour)
                paragraph.runs.last().text += text;
            else
                paragraph.runs.append({ text, colour });
        };
        // The colours laid over the block's own formats show in their place.
        const QList<QTextLayout::FormatRange> over
            = block.layout() ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
        // k is kept across the block's fragments, so the ranges are walked once, in position
        // order.
        qsizetype k = 0;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid())
                continue;
            const QString text = piece.text();
            // Block-relative, like the positions of the layout's ranges.
            const int start = piece.position() - block.position();
            const QString own = colourName(piece.charFormat().foreground());
            int at = 0;
            while (at < text.size()) {
                const int position = start + at;
                // Skips the ranges that end at or before this position.
                while (k < over.size() && over.at(k).start + over.at(k).length <= position)
                    ++k;
                int end = int(text.size());
                QString colour = own;
                // Inside a range, the piece stops at the range's end. A range without a foreground
                // of its own keeps the fragment's colour.
                if (k < over.size() && over.at(k).start <= position) {
                    end = std::min(end, over.at(k).start + over.at(k).length - start);
                    if (over.at(k).format.hasProperty(QTextFormat::ForegroundBrush))
                        colour = colourName(over.at(k).format.foreground());
                } else if (k < over.size()) {
                    end = std::min(end, over.at(k).start - start);
                }
                add(text.mid(at, end - at), colour);
                at = end;
            }
        }
        // An empty block still gives a paragraph, one without runs.
        docx.paragraphs.append(paragraph);
    }
    return docx;
}

} // namespace DocxContent

} // namespace tallymere
