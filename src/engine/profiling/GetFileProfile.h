#pragma once

#include "core/Result.h"
#include "profiling/TaggedText.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

#include <QString>

namespace tallymere
{

// The tagged-text query: one row per profile row of a text, in file_offset
// order, with the field entry (the level's opening tag, the token, the closing
// tag and the text after the token, with "&", "<" and ">" written as character
// references) and the row's level, token and token_ws.
class GetFileProfile
{
public:
    // The query; its one bound parameter is the file id.
    static QString get_select_sql();

    // Runs the query for one file id.
    static Result<TaggedText> tagged_text(StoreConnection &connection, const FileId &fileId);
};

} // namespace tallymere
