/*
 * Shows each text's readiness as a table with a hidden row-number column, filtered on the text
 * path and sorted by a key stored on each cell. sortKeys turns one text's values into those keys
 * in column order. setReadiness rebuilds the model from the engine's rows and attaches the keys,
 * and the constructor sets the proxy's filter and the initial sort on the row number.
 */
#include "widgets/goals/ReadinessPage.h"

#include "goals/ReadinessTables.h"
#include "widgets/shared/CopyableTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace tallymere
{

namespace
{
constexpr int kTextColumn = 1;
// The role the proxy sorts by: numbers as numbers, "beyond the lists" after every list.
constexpr int kSortRole = Qt::UserRole + 1;

// The sort keys of a text's row, in the table's column order after the row number.
QVariantList sortKeys(const Readiness &readiness, const TextReadiness &text)
{
    // A missing level gives -1, below every list, and beyond the lists gives listCount + 1, after
    // every list: with 3 lists that key is 4.
    const auto level = [&readiness](const std::optional<int> &value) -> QVariant {
        if (!value)
            return -1;
        return *value == TextReadiness::kBeyondLists ? readiness.listCount + 1 : *value;
    };
    const auto measure = [](const std::optional<double> &value) -> QVariant { return value.value_or(-1.0); };
    // After the path and tokens comes one coverage per list; QList::value yields an invalid
    // QVariant where a text holds fewer coverages than there are lists.
    QVariantList keys { text.path, text.tokens };
    for (int j = 0; j < readiness.listCount; ++j)
        keys.append(text.levelCoverage.value(j));
    // Each level is followed by its list's name; a missing level looks up index -1, which
    // QList::value answers with an empty string.
    keys << level(text.level95) << readiness.listNames.value(text.level95.value_or(0) - 1) << level(text.level98)
         << readiness.listNames.value(text.level98.value_or(0) - 1) << measure(text.mtld) << measure(text.hdd);
    return keys;
}
} // namespace

ReadinessPage::ReadinessPage(QWidget *parent)
    : TablePage(QStringLiteral("Readiness"),
        QStringLiteral("For each target text of the last statistics update: its cumulative token coverage with "
                       "lists 1 to j known (ignored words count as known), and the first list at which it reaches "
                       "95 % (adequate reading, Laufer 1989) and 98 % (comfortable reading, Hu and Nation 2000). "
                       "MTLD and HD-D measure lexical diversity; the Help explains both."),
        kSortRole, parent)
{
    QVBoxLayout *layout = pageLayout();
    // Column 1 of the model is the text path, because column 0 is the hidden row_id that
    // setReadiness adds.
    proxy()->setFilterKeyColumn(kTextColumn);
    proxy()->setFilterCaseSensitivity(Qt::CaseSensitive);

    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("Filter (text):"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("lineEditFilter"));
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter);
    layout->addLayout(filterRow);
    connect(m_filter, &QLineEdit::textChanged, proxy(), &QSortFilterProxyModel::setFilterFixedString);

    // Added after the filter row so that the table sits below it.
    addView(QStringLiteral("Readability by level"));
    // Rows first come in the order of the target texts.
    view()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    setReadiness(Readiness());
}

void ReadinessPage::setReadiness(const Readiness &readiness)
{
    const TextRows rows = readiness_rows(readiness);
    model()->clear();
    // The row_id column is put in front here, so every engine column moves one place to the right.
    model()->setHorizontalHeaderLabels(QStringList { QStringLiteral("row_id") } + rows.first());
    // A coverage column's list, by name.
    for (int j = 0; j < readiness.listCount; ++j) {
        // Coverage columns start at 3, after row_id, the text and the tokens.
        if (QStandardItem *header = model()->horizontalHeaderItem(3 + j))
            header->setToolTip(readiness.listNames.value(j));
    }
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        const QVariantList keys = sortKeys(readiness, readiness.texts.at(r - 1));
        QList<QStandardItem *> items;
        // The row number is also its own sort key, so sorting column 0 ascending restores the
        // engine's order of the texts.
        auto *number = new QStandardItem(QString::number(r));
        number->setEditable(false);
        number->setData(r, kSortRole);
        items.append(number);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto *item = new QStandardItem(cells.at(c));
            item->setEditable(false);
            const QVariant key = keys.value(c);
            item->setData(key, kSortRole);
            // Numeric keys are right-aligned, while the path and list-name columns, keyed by their
            // text, stay on the left.
            if (key.typeId() != QMetaType::QString)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        model()->appendRow(items);
    }
    view()->setColumnHidden(0, true);
    view()->resizeColumnsToContents();
}

} // namespace tallymere
