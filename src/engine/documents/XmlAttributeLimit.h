#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

namespace tallymere
{

// A check, in one pass over the bytes, that no element of an XML part holds
// more attributes (namespace declarations included) than a document needs.
// The XML reader compares each attribute of an element with all the others,
// so that a part of a few megabytes with one element of a million attributes
// would take hours; such a part is refused before it is parsed.
class XmlAttributeLimit
{
public:
    // Word's elements hold a few dozen attributes at most, its root a few dozen namespace declarations.
    static constexpr int MaxAttributesPerElement = 1000;

    // partName names the part in the message.
    static Status check(const QByteArray &xml, const QString &partName, int maxAttributes = MaxAttributesPerElement);

    // The most attributes of any element of the part, counted as the check counts them.
    static qsizetype largestCount(const QByteArray &xml);
};

} // namespace tallymere
