#pragma once

#include "easier/Inflector.h"
#include "easier/WordNetDatabase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace tallymere
{

// One base form of a word form in one part of speech.
struct BaseForm {
    WordNetPos pos = WordNetPos::Noun;
    QByteArray lemma;
    Inflection inflection = Inflection::None;
};

// The base forms of a lower-case word form (UTF-8, "_" between the words of a
// collocation) that the database's index holds, part of speech by part of
// speech: the form itself, the bases of the exception list (with the
// inflection Inflector::inflectionOfException gives the form), then the forms
// left by detaching each regular suffix of the part of speech and adding its
// ending (nouns: -s, -ses, -xes, -zes, -ches, -shes, -men, -ies; verbs: -s,
// -ies, -es, -ed, -ing; adjectives: -er, -est). Each lemma comes once per part
// of speech.
QList<BaseForm> base_forms(const WordNetDatabase &database, QByteArrayView form);

} // namespace tallymere
