#pragma once

#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

class Tokenizer;

// The store work of profiling one text; runs inside the caller's transaction
// and throws the store's errors.
class ProfileRowWriter
{
public:
    // Inserts the rows of the text under the id through one prepared insert:
    // offset 0 for the text before the first token, then one row per token with
    // its lower-cased form as token_lc and headword; level takes the table default.
    static void insertRows(StoreConnection &connection, const FileId &fileId, const QString &text,
                           const Tokenizer &tokenizer);

    // Tags the id's rows with level_lists in two set-wise statements: the last
    // stored level_lists row whose type equals token_lc under NOCASE decides the
    // level, headword and pos; the row at offset 0 takes level -1.
    static void tagRows(StoreConnection &connection, const FileId &fileId);

    // The statement of the first tagging step; its parameter is the file id.
    static const char *tagStatement();
};
