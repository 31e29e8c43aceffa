#include "profiler/TaggedTextDocument.h"

#include "store/CreateLevelColorsTable.h"

#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace TaggedTextDocument
{

namespace
{
struct Piece {
    QString colour; // empty: the text colour
    QString text;
};

// The characters of escaped text: "&amp;", "&lt;" and "&gt;" back to themselves.
QString unescaped(QStringView text)
{
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            const QStringView rest = text.mid(i);
            if (rest.startsWith(QLatin1String("&amp;"))) {
                out += QLatin1Char('&');
                i += 4;
                continue;
            }
            if (rest.startsWith(QLatin1String("&lt;"))) {
                out += QLatin1Char('<');
                i += 3;
                continue;
            }
            if (rest.startsWith(QLatin1String("&gt;"))) {
                out += QLatin1Char('>');
                i += 3;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

bool parse(const TaggedText &rows, std::vector<Piece> &pieces)
{
    static const QString opening = CreateLevelColorsTable::openingTag(QString());
    static const QString openingHead = opening.left(opening.size() - 2); // up to the colour
    static const QString openingTail = QStringLiteral("\">");
    static const QString closing = CreateLevelColorsTable::closingTag();
    pieces.reserve(rows.size() * 2);
    for (const TaggedTextRow &row : rows) {
        const QString &entry = row.entry;
        const QStringView view(entry);
        if (!view.startsWith(QLatin1Char('<'))) {
            // The text before the first token: no tags.
            if (view.contains(QLatin1Char('<')))
                return false;
            pieces.push_back({ QString(), unescaped(view) });
            continue;
        }
        if (!view.startsWith(openingHead))
            return false;
        const qsizetype colourEnd = entry.indexOf(openingTail, openingHead.size());
        if (colourEnd < 0)
            return false;
        const qsizetype tokenStart = colourEnd + openingTail.size();
        const qsizetype tokenEnd = entry.indexOf(closing, tokenStart);
        if (tokenEnd < 0)
            return false;
        const QStringView rest = view.mid(tokenEnd + closing.size());
        if (rest.contains(QLatin1Char('<')) || view.mid(tokenStart, tokenEnd - tokenStart).contains(QLatin1Char('<')))
            return false;
        pieces.push_back({ entry.mid(openingHead.size(), colourEnd - openingHead.size()),
            unescaped(view.mid(tokenStart, tokenEnd - tokenStart)) });
        if (!rest.isEmpty())
            pieces.push_back({ QString(), unescaped(rest) });
    }
    return true;
}
} // namespace

QString markup(const TaggedText &rows, const QFont &font, const QColor &textColour)
{
    QString joined;
    for (const TaggedTextRow &row : rows)
        joined += row.entry;
    QString family = font.family();
    family.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("<span style=\"white-space: pre; font-family: '") + family + QStringLiteral("'; font-size: ")
        + QString::number(font.pointSize()) + QStringLiteral("pt; color: ") + textColour.name() + QStringLiteral(";\">")
        + joined + QStringLiteral("</span>");
}

bool build(QTextDocument *document, const TaggedText &rows, const QFont &font, const QColor &textColour)
{
    std::vector<Piece> pieces;
    if (!parse(rows, pieces))
        return false;

    QTextCharFormat plain;
    plain.setFontFamilies({ font.family() });
    plain.setFontPointSize(font.pointSize());
    plain.setForeground(textColour);
    QHash<QString, QTextCharFormat> coloured;
    const auto formatOf = [&](const QString &colour) -> QTextCharFormat {
        if (colour.isEmpty())
            return plain;
        auto format = coloured.find(colour);
        if (format == coloured.end()) {
            QTextCharFormat tokenFormat = plain;
            tokenFormat.setForeground(QColor(colour));
            // A token in the text colour has the text's own format.
            format = coloured.insert(colour, tokenFormat.foreground() == plain.foreground() ? plain : tokenFormat);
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
    for (const Piece &piece : pieces) {
        const QTextCharFormat format = formatOf(piece.colour);
        if (format != runFormat) {
            cursor.insertText(run, runFormat);
            run.clear();
            runFormat = format;
        }
        run += piece.text;
    }
    cursor.insertText(run, runFormat);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    return true;
}

} // namespace TaggedTextDocument
