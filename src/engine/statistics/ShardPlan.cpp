/*
 * Parses the K/N text of --shard into a ShardPlan and maps a plan onto a list's index range. begin
 * and end are one boundary formula taken at K - 1 and at K, so shard K's end is shard K + 1's
 * begin, and the blocks leave no gap and no overlap.
 */
#include "statistics/ShardPlan.h"

namespace tallymere
{

ShardPlan::ShardPlan(int shard, int shards)
    : m_shard(shard)
    , m_shards(shards)
{
}

Result<ShardPlan> ShardPlan::parse(const QString &text)
{
    const auto fault = [&text]() {
        return Result<ShardPlan>::failure(
            QStringLiteral("--shard takes K/N, two whole numbers with 1 <= K <= N <= %1, not '%2'")
                .arg(kMaxShards)
                .arg(text));
    };
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return fault();
    int numbers[2] = { 0, 0 };
    const QString parts[2] = { text.left(slash), text.mid(slash + 1) };
    for (int i = 0; i < 2; ++i) {
        // Digits alone: no sign, no space, no leading zero, no more than the limit has.
        const QString &part = parts[i];
        // Five digits at most keeps toInt far from overflow, since kMaxShards has five. The
        // leading-zero test also rejects "0" and "07". The range test below then rejects 10001 to
        // 99999.
        if (part.isEmpty() || part.size() > 5 || part.front() == QLatin1Char('0'))
            return fault();
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return fault();
        }
        numbers[i] = part.toInt();
    }
    if (numbers[0] < 1 || numbers[0] > numbers[1] || numbers[1] > kMaxShards)
        return fault();
    return ShardPlan(numbers[0], numbers[1]);
}

// With a total of 10 and 3 shards, the boundaries at parts 0 to 3 are 0, 3, 6 and 10. With a total
// of 2 they are 0, 0, 1 and 2, so shard 1 takes nothing.
qsizetype ShardPlan::boundary(qsizetype part, int shards, qsizetype total)
{
    // At most 10000 * the list's size: far inside 64 bits.
    return static_cast<qsizetype>((static_cast<qint64>(part) * total) / shards);
}

qsizetype ShardPlan::begin(qsizetype total) const
{
    return boundary(m_shard - 1, m_shards, total);
}

qsizetype ShardPlan::end(qsizetype total) const
{
    return boundary(m_shard, m_shards, total);
}

} // namespace tallymere
