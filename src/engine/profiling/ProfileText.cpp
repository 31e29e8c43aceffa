/*
 * Registers a text's path and stores and tags its rows, and for profile_text also gives back its
 * tagged text and coverage. profile_text and tag_text both start with prepare, which removes the
 * inline text when asked, finds or adds the path's id, and calls beforeTagging only once an id
 * exists. profile_text wraps the request's whenTagged so that each call carries the id.
 * fromSettings copies the two settings once, at the moment it is called.
 */
#include "profiling/ProfileText.h"

#include "config/Settings.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/DBManager.h"
#include "store/FileHashTableManager.h"

namespace tallymere
{

namespace
{
// Removes the inline text when asked and gives the id of the request's path.
Result<FileId> prepare(StoreConnection &connection, const ProfileRequest &request)
{
    // A failure to remove the inline text ends the run before any id is looked up or added.
    if (request.clearInline) {
        if (const Status removed = DBManager(connection).remove_viewer_inline_data(); !removed.ok())
            return Result<FileId>::failure(removed.error());
    }
    Result<FileId> id = FileHashTableManager(connection).find_or_add_file_id(request.path);
    // beforeTagging runs only when the id was found or added, so a failed registration calls
    // nothing further.
    if (id.ok() && request.beforeTagging)
        request.beforeTagging();
    return id;
}
} // namespace

ProfileRequest ProfileRequest::fromSettings(const QString &path, const QString &text, bool clearInline)
{
    ProfileRequest request;
    request.path = path;
    request.text = text;
    request.clearInline = clearInline;
    request.tokenDefinition = Settings::TOKEN_DEFINITION;
    request.ignoreCase = Settings::IGNORE_CASE;
    return request;
}

Result<TextProfile> profile_text(StoreConnection &connection, const ProfileRequest &request)
{
    const Result<FileId> id = prepare(connection, request);
    if (!id.ok())
        return Result<TextProfile>::failure(id.error());
    std::function<void(const StoredProfile &)> whenTagged;
    if (request.whenTagged) {
        // The lambda holds request and id by reference, so it must not be called after
        // profile_text returns.
        whenTagged = [&request, &id](const StoredProfile &tagged) {
            request.whenTagged(TextProfile { id.value(), tagged.taggedText, tagged.coverage });
        };
    }
    Result<StoredProfile> stored = CreateProfileTable(connection)
                                       .add_file_and_get_profile(id.value(), request.text, request.tokenDefinition,
                                           request.ignoreCase, whenTagged);
    if (!stored.ok())
        return Result<TextProfile>::failure(stored.error());
    return TextProfile { id.value(), std::move(stored.value().taggedText), std::move(stored.value().coverage) };
}

Result<TextProfile> profile_text(const QString &storePath, const ProfileRequest &request)
{
    auto opened = StoreConnection::open(storePath);
    if (!opened.ok())
        return Result<TextProfile>::failure(opened.error());
    // The unique_ptr closes the connection when this overload returns, after the profile has been
    // built on it.
    const std::unique_ptr<StoreConnection> connection = std::move(opened).value();
    return profile_text(*connection, request);
}

Result<FileId> tag_text(StoreConnection &connection, const ProfileRequest &request)
{
    const Result<FileId> id = prepare(connection, request);
    if (!id.ok())
        return id;
    // No profile is read back here; a failure gives the store's error in place of the id.
    const Status tagged = CreateProfileTable(connection)
                              .add_file_to_db_profile_table(id.value(), request.text, request.tokenDefinition);
    if (!tagged.ok())
        return Result<FileId>::failure(tagged.error());
    return id;
}

} // namespace tallymere
