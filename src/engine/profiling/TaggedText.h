#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One row of the tagged text of a profile, as markup and as values.
//
// entry is the markup: the level's opening tag, the token, the closing tag and
// the text after the token, with "&", "<" and ">" written as character
// references. level, token() and token_ws() give the same row without markup:
// the row's piece of the plain text, split at the token's end. The plain text
// is one string shared by all rows of a tagged text (an implicitly shared
// copy, so a row holds a reference, not its own characters).
struct TaggedTextRow {
    QString entry;
    QString text;
    qsizetype begin = 0; // the token's start in text
    qsizetype end = 0; // the end of the text after the token
    qint32 token_length = 0;
    qint32 level = 0;

    QStringView token() const { return QStringView(text).mid(begin, token_length); }
    QStringView token_ws() const { return QStringView(text).mid(begin + token_length, end - begin - token_length); }
};

// A row moves as its bytes, so that a growing list reallocates in place.
Q_DECLARE_TYPEINFO(TaggedTextRow, Q_RELOCATABLE_TYPE);

// The tagged text of a profile: one row per profile row, in file_offset order.
using TaggedText = QList<TaggedTextRow>;
