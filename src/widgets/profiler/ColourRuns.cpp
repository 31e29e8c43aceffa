/*
 * Builds and maintains the colour runs of a text. The of and plain methods build the run list
 * through append, which extends the last run when the new span continues it in the same colour.
 * runAt finds a position's run by binary search over run ends, and ranges, colourAt, isAll and
 * edit all locate runs through it. edit rebuilds the list after a change to the text: it keeps the
 * runs before the change, adds one run for the added text and shifts the runs after it.
 */
#include "widgets/profiler/ColourRuns.h"

#include <QHash>

#include <algorithm>

namespace tallymere
{

namespace
{
// Spaces and tabs show nothing of their colour.
bool blank(QStringView gap)
{
    return std::all_of(gap.begin(), gap.end(), [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}
} // namespace

ColourRuns ColourRuns::of(const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours,
    const QColor &textColour, qsizetype colouredRows)
{
    ColourRuns out;
    // Index 0 is always the text colour, which is why uncoloured spans use 0 throughout.
    out.m_colours = { textColour };
    QHash<int, int> colourOfLevel;
    // Each level gets one index, cached per level. A level's colour is appended to m_colours the
    // first time the level is seen. A level without a colour, or whose colour equals the text
    // colour, maps to 0.
    const auto colourIndex = [&](int level) -> int {
        auto known = colourOfLevel.constFind(level);
        if (known != colourOfLevel.constEnd())
            return *known;
        int index = 0;
        const auto colour = colours.constFind(level);
        // A token in the text colour has the text's own colour.
        if (colour != colours.constEnd() && *colour != textColour) {
            index = int(out.m_colours.size());
            out.m_colours.append(*colour);
        }
        colourOfLevel.insert(level, index);
        return index;
    };
    out.m_runs.reserve(tagged.rows.size() / 2 + 1);
    // A negative colouredRows, or one at or past the row count, colours every row. For example, 3
    // with 10 rows colours only the first three tokens.
    const qsizetype rows = colouredRows >= 0 && colouredRows < tagged.rows.size() ? colouredRows : tagged.rows.size();
    // Text before the first token is in the text colour.
    if (!tagged.rows.isEmpty() && tagged.rows.first().begin > 0)
        out.append(0, int(tagged.rows.first().begin), 0);
    int colour = rows > 0 ? colourIndex(tagged.rows.at(0).level) : 0;
    for (qsizetype i = 0; i < rows; ++i) {
        const TaggedTextRow &row = tagged.rows.at(i);
        const int start = int(row.begin);
        const int tokenEnd = start + row.token_length;
        out.append(start, tokenEnd, colour);
        // The colour of the following token, or 0 after the last coloured row.
        const int next = i + 1 < rows ? colourIndex(tagged.rows.at(i + 1).level) : 0;
        // Spaces between two tokens of one colour take that colour and keep the run whole.
        const QStringView gap = tagged.token_ws(i);
        // For example, two level-2 tokens separated by two spaces form one run, while a gap of ",
        // " between them stays in the text colour.
        out.append(tokenEnd, tokenEnd + int(gap.size()), next == colour && blank(gap) ? colour : 0);
        colour = next;
    }
    // After the coloured rows, the text from the next row's start to the end of the text is in the
    // text colour. When every row is coloured, this covers the text from where the runs end.
    const int rest = rows < tagged.rows.size() ? int(tagged.rows.at(rows).begin) : out.length();
    out.append(rest, int(tagged.text.size()), 0);
    return out;
}

ColourRuns ColourRuns::plain(int length, const QColor &textColour)
{
    ColourRuns out;
    out.m_colours = { textColour };
    out.append(0, length, 0);
    return out;
}

void ColourRuns::append(int start, int end, int colour)
{
    // Empty or reversed spans add nothing.
    if (end <= start)
        return;
    // Merging keeps touching runs of one colour as a single run.
    if (!m_runs.isEmpty() && m_runs.last().colour == colour && m_runs.last().end == start) {
        m_runs.last().end = end;
        return;
    }
    m_runs.append({ start, end, colour });
}

qsizetype ColourRuns::runAt(int position) const
{
    // Finds the first run whose end lies beyond the position, which is the run holding it. For
    // runs [0,4) and [4,9), position 4 gives index 1. Positions at or past the end fall back to
    // the last run.
    const auto after = std::upper_bound(
        m_runs.cbegin(), m_runs.cend(), position, [](int value, const Run &run) { return value < run.end; });
    return after == m_runs.cend() ? m_runs.size() - 1 : after - m_runs.cbegin();
}

QList<QTextLayout::FormatRange> ColourRuns::ranges(int from, int length, const QList<QTextCharFormat> &formats) const
{
    QList<QTextLayout::FormatRange> out;
    if (m_runs.isEmpty() || length <= 0 || from >= this->length())
        return out;
    const int to = from + length;
    // Each overlapping run is clipped to the window and counted from from. For example, with from
    // 5 and length 10, the run [3,8) gives start 0 and length 3. A colour index with no format
    // gets a default format.
    for (qsizetype i = runAt(from); i < m_runs.size() && m_runs.at(i).start < to; ++i) {
        const Run &run = m_runs.at(i);
        const int start = std::max(run.start, from);
        const int end = std::min(run.end, to);
        if (end > start)
            out.append({ start - from, end - start, formats.value(run.colour) });
    }
    return out;
}

std::optional<QColor> ColourRuns::colourAt(int position) const
{
    if (position < 0 || position >= length())
        return std::nullopt;
    return m_colours.value(m_runs.at(runAt(position)).colour);
}

bool ColourRuns::isAll(int from, int to, const QColor &colour) const
{
    if (from < 0 || to > length())
        return false;
    // An empty or reversed span checks no run and counts as all in the colour.
    for (qsizetype i = from < to ? runAt(from) : m_runs.size(); i < m_runs.size() && m_runs.at(i).start < to; ++i) {
        if (m_colours.at(m_runs.at(i).colour) != colour)
            return false;
    }
    return true;
}

void ColourRuns::edit(int position, int removed, int added)
{
    // Equal counts keep the colours. With no runs there is nothing to follow.
    if (m_runs.isEmpty() || removed == added || position < 0)
        return;
    const int total = length();
    position = std::min(position, total);
    // An edit past the end is taken at the end, and no more is removed than follows the position.
    removed = std::min(removed, total - position);
    // The added characters take the colour of the one before, or at the start of the one after.
    int colour = 0;
    if (position > 0)
        colour = m_runs.at(runAt(position - 1)).colour;
    else if (position + removed < total)
        colour = m_runs.at(runAt(position + removed)).colour;

    // first is the run holding the character before the edit, and tail is the run holding the
    // first character after the removed span. For runs [0,4) and [4,9), an edit at 6 removing 2
    // and adding 5 gives first 1 and tail 1.
    const qsizetype first = position > 0 ? runAt(position - 1) : 0;
    const qsizetype tail = position + removed < total ? runAt(position + removed) : m_runs.size();
    QList<Run> runs = m_runs.mid(0, first);
    // The kept prefix becomes m_runs while the old list is read from runs, so append merges into
    // the rebuilt list.
    std::swap(runs, m_runs);
    if (position > 0)
        append(runs.at(first).start, position, runs.at(first).colour);
    append(position, position + added, colour);
    const int shift = added - removed;
    for (qsizetype i = tail; i < runs.size(); ++i) {
        const Run &run = runs.at(i);
        // Later runs move by shift, and the tail run is cut to start after the removed span. In
        // the example, [4,9) becomes [11,12), and together with [4,6) and the added [6,11) in the
        // same colour it merges into one run [4,12).
        append(std::max(run.start, position + removed) + shift, run.end + shift, run.colour);
    }
}

} // namespace tallymere
