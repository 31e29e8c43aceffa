#pragma once

#include <QByteArray>
#include <QString>

namespace tallymere
{

// An answer that refuses a request: its HTTP status and the JSON body
// {"error": {"code": "...", "message": "..."}} that says why.
struct ApiError {
    int status = 400;
    QString code;
    QString message;
    // Seconds for Retry-After (0: no such header).
    int retryAfter = 0;

    QByteArray json() const;

    static ApiError badRequest(const QString &code, const QString &message) { return { 400, code, message }; }
    static ApiError tooLarge(const QString &code, const QString &message) { return { 413, code, message }; }
    static ApiError unprocessable(const QString &code, const QString &message) { return { 422, code, message }; }
};

} // namespace tallymere
