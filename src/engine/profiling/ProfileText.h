#pragma once

#include "core/Result.h"
#include "profiling/CoverageStats.h"
#include "profiling/TaggedText.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

#include <QMetaType>
#include <QString>

#include <functional>

namespace tallymere
{

struct TextProfile;

// What one profiling of a text needs, copied when the run begins so that a run
// never reads the settings while the interface thread may change them.
struct ProfileRequest {
    QString path; // the registry path, or "viewer_inline_data"
    QString text;
    // Removes the editor's inline text from the store first (a file is profiled
    // with its own contents).
    bool clearInline = false;
    QString tokenDefinition;
    bool ignoreCase = true;
    // Called on the run's thread once its text is registered, before it is tagged.
    std::function<void()> beforeTagging;
    // Called on the run's thread with the profile of the text once it is tagged,
    // before its rows are written, so that it can be shown while they are; and
    // again if the store then refuses some rows. Not every run calls it; the
    // profile returned is always the one kept.
    std::function<void(const TextProfile &)> whenTagged;

    // The request with TOKEN_DEFINITION and IGNORE_CASE as they are now.
    static ProfileRequest fromSettings(const QString &path, const QString &text, bool clearInline);
};

// A profiled text: its tagged text and its coverage, read on the same
// connection right after the tagging.
struct TextProfile {
    FileId fileId;
    TaggedText taggedText;
    CoverageStats coverage;
};

} // namespace tallymere

Q_DECLARE_METATYPE(tallymere::TextProfile)

namespace tallymere
{

// Profiles one text under its path on the connection: removes the inline text
// when asked, finds or registers the path's id, stores and tags the text's
// rows (replacing the id's earlier ones), then gives its tagged text and coverage.
Result<TextProfile> profile_text(StoreConnection &connection, const ProfileRequest &request);
// The same on a connection of its own to the store at storePath, closed before it returns.
Result<TextProfile> profile_text(const QString &storePath, const ProfileRequest &request);

// The first steps of profile_text only (inline text, id, tagging), for a batch
// that reads nothing back; gives the text's id.
Result<FileId> tag_text(StoreConnection &connection, const ProfileRequest &request);

} // namespace tallymere
