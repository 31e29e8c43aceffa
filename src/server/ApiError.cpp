/*
 * Serialises a refusal as compact JSON with its code and message under "error"; status and
 * retryAfter stay out of the body.
 */
#include "ApiError.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tallymere
{

QByteArray ApiError::json() const
{
    const QJsonObject error { { QStringLiteral("code"), code }, { QStringLiteral("message"), message } };
    return QJsonDocument(QJsonObject { { QStringLiteral("error"), error } }).toJson(QJsonDocument::Compact);
}

} // namespace tallymere
