#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <limits>

namespace tallymere
{

// One row of the tagged text of a profile, as markup and as values.
//
// entry is the markup: the level's opening tag, the token, the closing tag and
// the text after the token, with "&", "<" and ">" written as character
// references. level and the token's place give the same row without markup;
// the characters are those of the owning TaggedText's plain text, so a row
// holds no reference to them (see TaggedText::token and token_ws).
struct TaggedTextRow {
    QString entry;
    qsizetype begin = 0; // the token's start in the owning text
    qint32 token_length = 0;
    qint32 level = 0;
};

} // namespace tallymere

// A row moves as its bytes, so that a growing list reallocates in place.
Q_DECLARE_TYPEINFO(tallymere::TaggedTextRow, Q_RELOCATABLE_TYPE);

namespace tallymere
{

// The tagged text of a profile: one row per profile row, in file_offset order,
// and the plain text the rows cut into pieces. The rows cover the text without
// gaps: a row's piece runs from its token's start to the next row's start (the
// last one to the text's end), the token first and then the text after it.
struct TaggedText {
    QString text;
    QList<TaggedTextRow> rows;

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
};

} // namespace tallymere

Q_DECLARE_METATYPE(tallymere::TaggedText)
