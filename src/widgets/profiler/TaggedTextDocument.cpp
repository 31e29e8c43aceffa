#include "profiler/TaggedTextDocument.h"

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
    const QColor &textColour)
{
    QTextCharFormat plain;
    plain.setFontFamilies({ font.family() });
    plain.setFontPointSize(font.pointSize());
    plain.setForeground(textColour);
    QHash<int, QTextCharFormat> formats;
    const auto formatOf = [&](int level) -> QTextCharFormat {
        auto format = formats.find(level);
        if (format == formats.end()) {
            QTextCharFormat tokenFormat = plain;
            const auto colour = colours.constFind(level);
            if (colour != colours.constEnd())
                tokenFormat.setForeground(*colour);
            // A token in the text colour has the text's own format.
            format = formats.insert(level, tokenFormat.foreground() == plain.foreground() ? plain : tokenFormat);
        }
        return *format;
    };

    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setBlockCharFormat(plain);
    // Runs of pieces in one format go in as one insertion.
    QString run;
    QTextCharFormat runFormat = plain;
    const auto append = [&](QStringView text, const QTextCharFormat &format) {
        if (text.isEmpty())
            return;
        if (format != runFormat) {
            cursor.insertText(run, runFormat);
            run.clear();
            runFormat = format;
        }
        run += text;
    };
    for (qsizetype i = 0; i < tagged.rows.size(); ++i) {
        append(tagged.token(i), formatOf(tagged.rows.at(i).level));
        append(tagged.token_ws(i), plain);
    }
    cursor.insertText(run, runFormat);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

} // namespace TaggedTextDocument

} // namespace tallymere
