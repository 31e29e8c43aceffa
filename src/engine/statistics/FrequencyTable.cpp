/*
 * Serves an in-memory frequency table as cells. header() names the columns, and cells() expands a
 * row's sparse per-text counts into one cell per column. source() and tsvLines() return generators
 * that give the header first and then each row in order. tsvLines writes each tab-separated line
 * straight into a byte array, so zero columns never become QString cells.
 */
#include "statistics/FrequencyTable.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace tallymere
{

namespace
{
// A missing text gives a null QString.
QString textCell(const std::optional<std::string> &text)
{
    return text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

void appendNumber(QByteArray &line, std::int64_t value)
{
    // 24 bytes hold any int64 in decimal, sign included, since that takes at most 20 characters.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, end - digits);
}

void appendText(QByteArray &line, const std::optional<std::string> &text)
{
    // A null text leaves the cell empty.
    if (!text)
        return;
    // An ASCII text without a NUL or a character that the layout escapes is
    // written as it is; any other goes the way of every cell (a byte that is
    // not UTF-8 read as U+FFFD, as the store's text is read).
    const bool plain = std::all_of(
        text->cbegin(), text->cend(), [](char c) { return c > 0 && c != '\\' && c != '\t' && c != '\n' && c != '\r'; });
    if (plain)
        line.append(text->data(), static_cast<qsizetype>(text->size()));
    else
        line.append(tsvCellText(textCell(text)).toUtf8());
}
} // namespace

FrequencyTable::FrequencyTable(QString table, bool byType, int columns)
    : m_table(std::move(table))
    , m_byType(byType)
    , m_columns(columns)
{
}

QStringList FrequencyTable::header() const
{
    QStringList header { QStringLiteral("row_id"), m_byType ? QStringLiteral("type") : QStringLiteral("headword") };
    if (m_byType)
        header << QStringLiteral("headword");
    header << QStringLiteral("level") << QStringLiteral("freq") << QStringLiteral("range");
    for (int k = 1; k <= m_columns; ++k)
        header << QStringLiteral("file_%1_freq").arg(k);
    return header;
}

QStringList FrequencyTable::cells(std::size_t index) const
{
    const Row &row = m_rows[index];
    QStringList cells { QString::number(index + 1), textCell(row.item) };
    if (m_byType)
        cells << textCell(row.headword);
    cells << (row.level ? QString::number(*row.level) : QString()) << QString::number(row.freq)
          << QString::number(row.range);
    const QString zero = QStringLiteral("0");
    auto count = row.counts.cbegin();
    for (int k = 0; k < m_columns; ++k) {
        // counts is sorted by column, so one forward walk fills the row. With 3 columns and counts
        // {(1, 5)}, the cells are 0, 5, 0.
        if (count != row.counts.cend() && count->first == k) {
            cells << QString::number(count->second);
            ++count;
        } else {
            cells << zero;
        }
    }
    return cells;
}

RowSource FrequencyTable::source() const
{
    // Progress lives in shared state, so every copy of the returned function shares it. The
    // function captures this, so the table must outlive it.
    auto next = std::make_shared<std::size_t>(0);
    auto headerGiven = std::make_shared<bool>(false);
    return [this, next, headerGiven](QStringList &row) {
        if (!*headerGiven) {
            *headerGiven = true;
            row = header();
            return true;
        }
        if (*next >= m_rows.size())
            return false;
        row = cells((*next)++);
        return true;
    };
}

void FrequencyTable::appendTsvLine(std::size_t index, QByteArray &line) const
{
    const Row &row = m_rows[index];
    appendNumber(line, static_cast<std::int64_t>(index + 1));
    line += '\t';
    appendText(line, row.item);
    if (m_byType) {
        line += '\t';
        appendText(line, row.headword);
    }
    line += '\t';
    if (row.level)
        appendNumber(line, *row.level);
    line += '\t';
    appendNumber(line, row.freq);
    line += '\t';
    appendNumber(line, row.range);
    // The zero columns go in as runs copied from one block of "\t0".
    static const QByteArray zeros = QByteArray("\t0").repeated(4096);
    int column = 0;
    const auto zeroRun = [&line](int count) {
        while (count > 0) {
            const int run = std::min(count, 4096);
            line.append(zeros.constData(), 2 * run);
            count -= run;
        }
    };
    // Each count is preceded by the zeros since the previous count. With 4 columns and counts {(2,
    // 7)}, the line ends in \t0\t0\t7\t0.
    for (const auto &[k, count] : row.counts) {
        zeroRun(k - column);
        line += '\t';
        appendNumber(line, count);
        column = k + 1;
    }
    zeroRun(m_columns - column);
}

TsvLines FrequencyTable::tsvLines() const
{
    auto next = std::make_shared<std::size_t>(0);
    auto headerGiven = std::make_shared<bool>(false);
    return [this, next, headerGiven](QByteArray &line) {
        // The line is cleared first, so each call gives one complete line whatever the caller left
        // in it.
        line.clear();
        if (!*headerGiven) {
            *headerGiven = true;
            const QStringList labels = header();
            // Header labels go in as they are, without tsvCellText.
            line = labels.join(QLatin1Char('\t')).toUtf8();
            return true;
        }
        if (*next >= m_rows.size())
            return false;
        appendTsvLine((*next)++, line);
        return true;
    };
}

} // namespace tallymere
