#include "goals/LexicalDiversity.h"

#include <algorithm>
#include <cstdint>

namespace tallymere
{

template <typename Iterator> double LexicalDiversity::mtldFactors(Iterator begin, Iterator end, std::vector<int> &seen)
{
    std::fill(seen.begin(), seen.end(), -1);
    double factors = 0.0;
    std::int64_t tokens = 0;
    std::int64_t types = 0;
    int segment = 0; // marks the types seen in the current segment
    for (Iterator it = begin; it != end; ++it) {
        int &mark = seen[static_cast<std::size_t>(*it)];
        if (mark != segment) {
            mark = segment;
            ++types;
        }
        ++tokens;
        // TTR <= 0.72, in whole numbers: types / tokens <= 18 / 25.
        if (types * 25 <= tokens * 18) {
            factors += 1.0;
            tokens = 0;
            types = 0;
            ++segment;
        }
    }
    if (tokens > 0) {
        const double ttr = static_cast<double>(types) / static_cast<double>(tokens);
        factors += (1.0 - ttr) / (1.0 - kMtldThreshold);
    }
    return factors;
}

std::optional<double> LexicalDiversity::mtld(const std::vector<int> &types)
{
    if (types.empty())
        return std::nullopt;
    std::vector<int> seen(static_cast<std::size_t>(*std::max_element(types.begin(), types.end())) + 1);
    const double forward = mtldFactors(types.begin(), types.end(), seen);
    const double backward = mtldFactors(types.rbegin(), types.rend(), seen);
    // Both passes are without factors exactly when no type repeats.
    if (forward <= 0.0 || backward <= 0.0)
        return std::nullopt;
    const auto tokens = static_cast<double>(types.size());
    return (tokens / forward + tokens / backward) / 2.0;
}

std::optional<double> LexicalDiversity::hdd(const std::vector<int> &types)
{
    const auto tokens = static_cast<std::int64_t>(types.size());
    if (tokens < kHddSample)
        return std::nullopt;
    std::vector<std::int64_t> frequency(static_cast<std::size_t>(*std::max_element(types.begin(), types.end())) + 1);
    for (const int type : types)
        ++frequency[static_cast<std::size_t>(type)];
    double sum = 0.0;
    for (const std::int64_t f : frequency) {
        if (f == 0)
            continue;
        // C(N - f, 42) / C(N, 42) = product over i < 42 of (N - f - i) / (N - i),
        // zero when fewer than 42 tokens are of other types.
        double none = 0.0;
        if (tokens - f >= kHddSample) {
            none = 1.0;
            for (int i = 0; i < kHddSample; ++i)
                none *= static_cast<double>(tokens - f - i) / static_cast<double>(tokens - i);
        }
        sum += 1.0 - none;
    }
    return sum;
}

} // namespace tallymere
