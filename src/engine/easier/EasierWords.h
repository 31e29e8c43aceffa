#pragma once

#include "core/Result.h"
#include "easier/EasierWordFinder.h"
#include "formats/TableFormats.h"
#include "goals/OffListTriage.h"
#include "store/StoreConnection.h"

#include <QList>
#include <QStringList>

namespace tallymere
{

// One type of the target texts above the known levels, with its simpler words.
struct EasierType {
    QString type; // as the profile counts it: lower-cased when lower-casing is on
    qint64 level = 0;
    qint64 frequency = 0;
    EasierWord easier;
};

// The types of the target texts' stored rows whose level is not below the
// finder's known levels (the lists above them and the out-of-list level; the
// ignore list is known), grouped by token_lc when ignoreCase is true, else by
// token, by frequency descending and then code point order, each with the
// finder's simpler words. A target path not in the registry adds nothing.
// Names are left out unless keepNames is true: the types whose occurrences
// within sentences are all capitalised (CapitalisationRule). Fails with the
// store's message or the database's.
Result<QList<EasierType>> compute_easier_words(StoreConnection &connection, const QStringList &targetPaths,
    bool ignoreCase, const EasierWordFinder &finder, bool keepNames = false);

// How a candidate is listed: its words and its list's number, "look at (1)".
QString candidate_label(const EasierCandidate &candidate);

// The table of the types, the header first: type, frequency, base form, then
// up to most candidates, one cell each.
TextRows easier_words_rows(const QList<EasierType> &types, int most);

// How many simpler words a type is given unless the user says otherwise.
inline constexpr int kMostSimplerWords = 5;

// Gives every off-list type of the triage up to most simpler words, as
// "word (level)" joined by ", ", and marks the triage as having them; fails
// with the database's message, leaving the words found before.
Status add_simpler_words(OffListTriage &triage, const EasierWordFinder &finder, int most);

} // namespace tallymere
