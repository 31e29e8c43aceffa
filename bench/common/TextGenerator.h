#pragma once

// The generated texts of the benchmarks: words drawn with a Zipf distribution
// from the built-in lists plus a fifth as many made-up out-of-list words, some
// capitalised, with punctuation and line breaks. The same seed gives the same text.

#include "config/Settings.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

using namespace tallymere;

namespace TextGenerator
{

// The list words and the made-up words, shuffled; the same on every call.
inline QStringList vocabulary()
{
    QStringList words;
    for (const QString &path : Settings::defaultLevelLists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the built-in list %s", qPrintable(path));
        for (const QByteArray &line : file.readAll().split('\n')) {
            for (const QByteArray &field : line.trimmed().split('\t')) {
                if (!field.isEmpty())
                    words.append(QString::fromUtf8(field));
            }
        }
    }
    std::mt19937_64 random(20261216);
    const qsizetype outOfList = words.size() / 5;
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(4, 10);
    for (qsizetype i = 0; i < outOfList; ++i) {
        QString word;
        for (int k = length(random); k > 0; --k)
            word += QChar(letter(random));
        words.append(word);
    }
    std::shuffle(words.begin(), words.end(), random);
    return words;
}

// A text of the given number of tokens over the vocabulary.
inline QString generateText(const QStringList &words, qsizetype tokens, unsigned seed = 20261216)
{
    std::mt19937_64 random(seed);
    // Zipf: the weight of rank r is 1 / r.
    std::vector<double> weights(static_cast<size_t>(words.size()));
    for (size_t r = 0; r < weights.size(); ++r)
        weights[r] = 1.0 / static_cast<double>(r + 1);
    std::discrete_distribution<qsizetype> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);

    QString text;
    text.reserve(tokens * 7);
    for (qsizetype i = 0; i < tokens; ++i) {
        QString word = words.at(pick(random));
        if (percent(random) < 8)
            word[0] = word[0].toUpper();
        text += word;
        const int p = percent(random);
        if (p < 6)
            text += QStringLiteral(", ");
        else if (p < 10)
            text += QStringLiteral(". ");
        else if (p < 12)
            text += QStringLiteral(".\n");
        else if (p < 13)
            text += QStringLiteral(" & ");
        else
            text += QLatin1Char(' ');
    }
    return text;
}

inline QString generateText(qsizetype tokens)
{
    return generateText(vocabulary(), tokens);
}

} // namespace TextGenerator
