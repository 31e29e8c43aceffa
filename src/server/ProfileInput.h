#pragma once

#include "ApiError.h"
#include "ServerLimits.h"

#include "text/KnownLevels.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tallymere
{

// A named piece of a request: a text to profile or a level list.
struct NamedText {
    QString name;
    QString text;
};

// A part of a multipart/form-data body, as the HTTP library hands it over.
struct UploadPart {
    QString field;
    QString fileName;
    QByteArray content;
};

// What a profiling request asks for: its texts, and the set they are profiled
// against (a set's name, or lists sent with the request), and how many lists
// the reader knows. Read from a JSON body or a multipart form; a document sent
// as a file (.txt, .docx, .pdf) is read by the engine's readers with the same
// bounds as in the window, from a private folder removed once it is read.
struct ProfileInput {
    QList<NamedText> texts;
    QString set;
    QList<NamedText> lists;
    int known = KnownLevels::kDefault;

    static std::optional<ApiError> fromJson(const QByteArray &body, const ServerLimits &limits, ProfileInput &input);
    static std::optional<ApiError> fromParts(
        const QList<UploadPart> &parts, const ServerLimits &limits, ProfileInput &input);

    // A name of the request made safe to show and to use as a file's name: its
    // last path part, without control characters, at most 100 characters.
    static QString cleanName(const QString &name, const QString &fallback);
};

} // namespace tallymere
