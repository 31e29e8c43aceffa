#include "profiler/DocxContent.h"

#include <QTextBlock>
#include <QTextDocument>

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
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A text that ends with a line break ends its last paragraph there:
        // the empty block after the break is no paragraph of its own.
        if (block == document.lastBlock() && block != document.firstBlock() && block.length() <= 1)
            break;
        DocxParagraph paragraph;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid())
                continue;
            const QBrush foreground = piece.charFormat().foreground();
            const bool ownColour = foreground.style() != Qt::NoBrush && foreground.color() != textColour;
            paragraph.runs.append(
                { piece.text(), ownColour ? foreground.color().name(QColor::HexRgb).mid(1).toUpper() : QString() });
        }
        docx.paragraphs.append(paragraph);
    }
    return docx;
}

} // namespace DocxContent

} // namespace tallymere
