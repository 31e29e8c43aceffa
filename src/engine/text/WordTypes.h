#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

// The words of a text as the token definition cuts it, lower-cased when
// lowerCase is true, without duplicates, in code-point order. A definition the
// expression engine rejects, or one too costly for the text, finds no words.
QStringList wordTypes(const QString &text, const QString &tokenDefinition, bool lowerCase);

} // namespace tallymere
