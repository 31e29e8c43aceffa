#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <limits>

namespace tallymere
{

// One row of the tagged text of a profile, as values: the level and the place
// of the token in the owning TaggedText's plain text, and which pair of
// highlight tags of the owning text wraps the token. A row holds no text of
// its own, so a text of a million tokens is one buffer and a list of small
// rows (see TaggedText::token, token_ws and entry).
struct TaggedTextRow {
    qsizetype begin = 0; // the token's start in the owning text
    qint32 token_length = 0;
    qint32 level = 0;
    qint32 tags = 0; // index into the owning text's tag pairs
};

// The opening and closing highlight tags of a level, as level_colors holds them.
struct TaggedTextTags {
    QString pre;
    QString post;
};

} // namespace tallymere

// A row moves as its bytes, so that a growing list reallocates in place.
Q_DECLARE_TYPEINFO(tallymere::TaggedTextRow, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(tallymere::TaggedTextTags, Q_RELOCATABLE_TYPE);

namespace tallymere
{

// The tagged text of a profile: one row per profile row, in file_offset order,
// and the plain text the rows cut into pieces. The rows cover the text without
// gaps: a row's piece runs from its token's start to the next row's start (the
// last one to the text's end), the token first and then the text after it.
//
// A row's markup, its entry, is the opening tag of its level, the token, the
// closing tag and the text after the token, with "&", "<" and ">" of the text
// written as character references.
struct TaggedText {
    QString text;
    QList<TaggedTextRow> rows;
    QList<TaggedTextTags> tags;

    // The longest token a row can hold.
    static constexpr qsizetype maxTokenLength = std::numeric_limits<qint32>::max();

    QStringView token(qsizetype row) const
    {
        const TaggedTextRow &r = rows.at(row);
        return QStringView(text).mid(r.begin, r.token_length);
    }
    // The text after the row's token, up to the next row.
    QStringView token_ws(qsizetype row) const
    {
        const TaggedTextRow &r = rows.at(row);
        const qsizetype from = r.begin + r.token_length;
        const qsizetype to = row + 1 < rows.size() ? rows.at(row + 1).begin : text.size();
        return QStringView(text).mid(from, to - from);
    }

    // The row's markup.
    QString entry(qsizetype row) const;
    // Appends the row's markup to out.
    void appendEntry(QString &out, qsizetype row) const;
    // The entries of all rows joined: the whole text as markup.
    QString markup() const;

    // Appends text to out with "&", "<" and ">" written as character references.
    static void appendEscaped(QString &out, QStringView text);
};

} // namespace tallymere

Q_DECLARE_METATYPE(tallymere::TaggedText)
