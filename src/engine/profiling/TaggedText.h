#pragma once

#include <QList>
#include <QString>

// One row of the tagged text of a profile: the level's opening tag, the token,
// the closing tag and the text after the token, with "&", "<" and ">" written as
// character references.
struct TaggedTextRow {
    QString entry;
};

// A row moves as its bytes, so that a growing list reallocates in place.
Q_DECLARE_TYPEINFO(TaggedTextRow, Q_RELOCATABLE_TYPE);

// The tagged text of a profile: one row per profile row, in file_offset order.
using TaggedText = QList<TaggedTextRow>;
