/*
 * Uses the candidate's form, or its word when the form is empty, in the letter case of original.
 */
#include "easier/WordReplacement.h"

#include "easier/Inflector.h"

namespace tallymere
{

QString WordReplacement::replacement(const QString &original, const EasierCandidate &candidate)
{
    return Inflector::withCaseOf(original, candidate.form.isEmpty() ? candidate.word : candidate.form);
}

} // namespace tallymere
