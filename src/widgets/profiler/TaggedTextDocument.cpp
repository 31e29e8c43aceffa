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
    const QColor &textColour, qsizetype colouredRows)
{
    QTextCharFormat plain;
    // The size is the document's default font's, so that a new size of the
    // editor's font shows at once.
    plain.setFontFamilies({ font.family() });
    plain.setForeground(textColour);
    // The formats in use, by index; 0 is the text's own.
    QList<QTextCharFormat> formats { plain };
    QHash<int, int> formatOfLevel;
    const auto formatIndex = [&](int level) -> int {
        auto known = formatOfLevel.constFind(level);
        if (known != formatOfLevel.constEnd())
            return *known;
        int index = 0;
        const auto colour = colours.constFind(level);
        // A token in the text colour has the text's own format.
        if (colour != colours.constEnd() && QBrush(*colour) != plain.foreground()) {
            QTextCharFormat tokenFormat = plain;
            tokenFormat.setForeground(*colour);
            index = static_cast<int>(formats.size());
            formats.append(tokenFormat);
        }
        formatOfLevel.insert(level, index);
        return index;
    };
    // Spaces and tabs show nothing of their colour.
    const auto blank = [](QStringView gap) {
        for (const QChar c : gap) {
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                return false;
        }
        return true;
    };

    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font);
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setBlockCharFormat(plain);
    // Runs of pieces in one format go in as one insertion: the fewer the
    // pieces, the faster the document is built and laid out.
    QString run;
    int runFormat = 0;
    const auto append = [&](QStringView text, int format) {
        if (text.isEmpty())
            return;
        if (format != runFormat) {
            cursor.insertText(run, formats.at(runFormat));
            run.clear();
            runFormat = format;
        }
        run += text;
    };
    const qsizetype rows = colouredRows >= 0 && colouredRows < tagged.rows.size() ? colouredRows : tagged.rows.size();
    int format = rows > 0 ? formatIndex(tagged.rows.at(0).level) : 0;
    for (qsizetype i = 0; i < rows; ++i) {
        append(tagged.token(i), format);
        const int next = i + 1 < rows ? formatIndex(tagged.rows.at(i + 1).level) : 0;
        // Spaces between two tokens of one colour take that colour and keep
        // the run whole.
        const QStringView gap = tagged.token_ws(i);
        append(gap, next == format && blank(gap) ? format : 0);
        format = next;
    }
    if (rows < tagged.rows.size())
        append(QStringView(tagged.text).mid(tagged.rows.at(rows).begin), 0);
    cursor.insertText(run, formats.at(runFormat));
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

} // namespace TaggedTextDocument

} // namespace tallymere
