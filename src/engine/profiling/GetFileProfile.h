#pragma once

#include "core/Result.h"
#include "profiling/TaggedText.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

#include <QString>

namespace tallymere
{

// The tagged-text query: one row per profile row of a text, in file_offset
// order, with the tags of the row's level (pre_tag, post_tag) and the row's
// level, token and token_ws; the row's entry is built from them (TaggedText).
class GetFileProfile
{
public:
    // The query; its one bound parameter is the file id.
    static QString get_select_sql();

    // Runs the query for one file id.
    static Result<TaggedText> tagged_text(StoreConnection &connection, const FileId &fileId);
};

} // namespace tallymere
