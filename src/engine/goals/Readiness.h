#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallymere
{

// How far one text is within reach of readers who know the lists in order.
struct TextReadiness {
    // The level of a threshold the loaded lists never reach.
    static constexpr int kBeyondLists = -1;

    QString path;
    qint64 tokens = 0;
    // Cumulative token coverage in percent with lists 1..j known, j = 1..n,
    // ignored words always counted as known; 0 without tokens.
    QList<double> levelCoverage;
    // The first list (from 1) at which the cumulative coverage reaches 95 %
    // and 98 %, or kBeyondLists; without a value for a text without tokens.
    std::optional<int> level95;
    std::optional<int> level98;
    // Lexical diversity of the text's tokens (LexicalDiversity), when defined.
    std::optional<double> mtld;
    std::optional<double> hdd;
};

// The readiness of every target text, in the order of the targets.
struct Readiness {
    int listCount = 0;
    QStringList listNames; // by level
    QList<TextReadiness> texts;
};

} // namespace tallymere
