#pragma once

#include "core/Result.h"

#include <QString>

namespace tallymere
{

// The part of a corpus one shard profiles: shard K of N takes a contiguous
// block of the target list. With T texts in the list, counted from 0, shard K
// takes the texts from floor((K - 1) * T / N) up to, not including,
// floor(K * T / N): the blocks follow one another in shard order, their sizes
// differ by at most one, and a shard past the end of a short list takes none.
class ShardPlan
{
public:
    static constexpr int kMaxShards = 10000;

    ShardPlan(int shard, int shards);

    // Reads "K/N" (decimal digits only, 1 <= K <= N <= kMaxShards).
    static Result<ShardPlan> parse(const QString &text);

    int shard() const { return m_shard; }
    int shards() const { return m_shards; }
    // The first text of the shard in a list of total texts, and the one after its last.
    qsizetype begin(qsizetype total) const;
    qsizetype end(qsizetype total) const;

private:
    static qsizetype boundary(qsizetype part, int shards, qsizetype total);

    int m_shard;
    int m_shards;
};

} // namespace tallymere
