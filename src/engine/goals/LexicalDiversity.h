#pragma once

#include <optional>
#include <vector>

namespace tallymere
{

// Two measures of lexical diversity over the running tokens of one text,
// each token given as the number of its type (any non-negative numbers; equal
// numbers are one type). Neither depends on the text's length the way the
// plain type/token ratio does.
class LexicalDiversity
{
public:
    // The type/token ratio at which a factor of MTLD ends.
    static constexpr double kMtldThreshold = 0.72;
    // The size of the samples of HD-D.
    static constexpr int kHddSample = 42;

    // MTLD, the measure of textual lexical diversity (McCarthy and Jarvis 2010).
    // A pass reads the tokens in order, keeping the type/token ratio (TTR) of
    // the current segment; when the TTR falls to 0.72 or below, the segment is
    // one full factor and a new segment starts with the next token. The
    // segment left at the end counts as the share of a factor it covers:
    //     partial = (1 - TTR of the remainder) / (1 - 0.72)
    // and the pass gives
    //     tokens / (full factors + partial).
    // MTLD is the mean of a forward pass and a backward pass (the tokens read
    // from last to first). Without a value when the text has no tokens or no
    // type repeats (no factor, whole or partial, is ever completed).
    static std::optional<double> mtld(const std::vector<int> &types);

    // HD-D, the hypergeometric form of vocd-D (McCarthy and Jarvis 2007,
    // 2010). For each type of frequency f in a text of N tokens, the
    // probability that a random sample of 42 tokens drawn without replacement
    // holds it at least once:
    //     P(type) = 1 - C(N - f, 42) / C(N, 42)
    // and HD-D is the sum of P over the types: the expected number of types
    // in a 42-token sample (from 1 to 42; divided by 42 it is the mean TTR of
    // such samples). Without a value for a text of fewer than 42 tokens.
    static std::optional<double> hdd(const std::vector<int> &types);

private:
    // One pass of MTLD over the tokens in the given order: its factor count.
    template <typename Iterator> static double mtldFactors(Iterator begin, Iterator end, std::vector<int> &seen);
};

} // namespace tallymere
