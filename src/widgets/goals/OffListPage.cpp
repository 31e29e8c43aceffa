/*
 * Shows the off-list triage as a table sorted through a proxy by a key stored on each cell, and
 * turns the shown or selected rows into type lists for the two buttons. The constructor builds the
 * view through the TablePage helpers and then the button row beneath it. setTriage refills the
 * model and resets the order to the engine's rank. selectedTypes and shownTypes read the type
 * column through the proxy, so both follow the order on screen, and updateButtons keeps the
 * buttons in step with the selection and the row count.
 */
#include "widgets/goals/OffListPage.h"

#include "goals/OffListTables.h"
#include "widgets/shared/CopyableTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace tallymere
{

namespace
{
// Columns of the type text and of the simpler words; these two stay left-aligned and every other
// column is right-aligned.
constexpr int kTypeColumn = 1;
constexpr int kSimplerColumn = 6;
// The role the proxy sorts by: numbers as numbers, an empty share below every share.
constexpr int kSortRole = Qt::UserRole + 1;
} // namespace

OffListPage::OffListPage(QWidget *parent)
    : TablePage(QStringLiteral("OffList"),
        QStringLiteral("The words of the target texts that are in no list and not ignored, as of the last statistics "
                       "update. capitalised_% is the share of a word's occurrences within sentences that begin with a "
                       "capital letter, so likely names come first. A sentence starts at a text's first word and "
                       "after \".\", \"!\" or \"?\" followed only by spaces, quotes or brackets (so also after "
                       "\"Mr.\"); a word seen only at sentence starts has no share and comes last."),
        kSortRole, parent)
{
    addView(QStringLiteral("Off-list words"));
    // The view exists only after addView, which also gives it the proxy as its model, so every
    // view() call and the selection model used below must come after it.
    view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QVBoxLayout *layout = pageLayout();

    auto *buttons = new QHBoxLayout;
    m_ignoreButton = new QPushButton(QStringLiteral("Add to Ignore Words"), this);
    m_ignoreButton->setObjectName(QStringLiteral("pushButtonOffListIgnore"));
    m_ignoreButton->setAccessibleDescription(QStringLiteral("Adds the selected words to the extra ignore words"));
    m_saveButton = new QPushButton(QStringLiteral("Save as List..."), this);
    m_saveButton->setObjectName(QStringLiteral("pushButtonOffListSave"));
    m_saveButton->setAccessibleDescription(
        QStringLiteral("Saves the selected words, or all shown when none is selected, one per line"));
    buttons->addWidget(m_ignoreButton);
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Ignoring needs a real selection; unlike saving, it never falls back to the shown rows.
    connect(m_ignoreButton, &QPushButton::clicked, this, [this] {
        const QStringList types = selectedTypes();
        if (!types.isEmpty())
            Q_EMIT signalAddToIgnoreWords(types);
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        const QStringList selected = selectedTypes();
        const QStringList types = selected.isEmpty() ? shownTypes() : selected;
        if (!types.isEmpty())
            Q_EMIT signalSaveAsList(types);
    });
    connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, &OffListPage::updateButtons);
    // Starts with an empty triage so the headers are set and both buttons start in the state that
    // matches it.
    setTriage(OffListTriage());
}

void OffListPage::setTriage(const OffListTriage &triage)
{
    const TextRows rows = off_list_rows(triage);
    // Sorting is off while rows are appended so the proxy does not reorder after each one; it is
    // turned back on once all rows are in.
    view()->setSortingEnabled(false);
    model()->clear();
    model()->setHorizontalHeaderLabels(rows.first());
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        // Data row r of the engine's rows is taken to describe triage.types[r - 1], because the
        // header is row 0.
        const OffListType &type = triage.types.at(r - 1);
        QList<QStandardItem *> items;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto *item = new QStandardItem(cells.at(c));
            item->setEditable(false);
            QVariant key;
            switch (c) {
            case 0:
                // The rank is the 1-based row number, so sorting this hidden column ascending
                // gives back the engine's order.
                key = r;
                break;
            case 2:
                key = type.frequency;
                break;
            case 3:
                key = type.range;
                break;
            case 4:
                key = type.midSentence;
                break;
            case 5:
                // A word seen only at sentence starts has no share; the key -1 sorts it below a
                // share of 0.
                key = type.capitalisedShare().value_or(-1.0);
                break;
            default:
                // The remaining columns, the type and the simpler words, sort by their text.
                key = cells.at(c);
                break;
            }
            item->setData(key, kSortRole);
            if (c != kTypeColumn && c != kSimplerColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        model()->appendRow(items);
    }
    // Without the lexical database the column stays empty and says why.
    if (triage.hasSimplerWords) {
        if (QStandardItem *header = model()->horizontalHeaderItem(kSimplerColumn))
            header->setToolTip(triage.simplerWordsError.isEmpty()
                    ? QStringLiteral("Words within lists 1 and 2 that could replace the word")
                    : triage.simplerWordsError);
    }
    // The engine's order is the rank's.
    view()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // Turning sorting back on sorts the proxy by column 0 ascending, the indicator just set, so an
    // earlier header click does not carry over to the new rows.
    view()->setSortingEnabled(true);
    view()->setColumnHidden(0, true);
    view()->resizeColumnsToContents();
    updateButtons();
}

QStringList OffListPage::typesOfRows(const QList<int> &proxyRows) const
{
    QStringList types;
    types.reserve(proxyRows.size());
    // The rows are proxy rows, so the type is read through the proxy from column 1; hiding the
    // rank column does not shift column numbers.
    for (const int row : proxyRows)
        types.append(proxy()->index(row, kTypeColumn).data().toString());
    return types;
}

QStringList OffListPage::selectedTypes() const
{
    QList<int> rows;
    // With whole rows selected, selectedIndexes holds one index per cell. For example, rows 5 and
    // 2 selected give several 5s and several 2s, which sorting and dropping duplicates reduce to
    // 2, 5, each row once in shown order.
    for (const QModelIndex &index : view()->selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return typesOfRows(rows);
}

QStringList OffListPage::shownTypes() const
{
    QList<int> rows;
    // Every row the proxy shows, from top to bottom.
    for (int row = 0; row < proxy()->rowCount(); ++row)
        rows.append(row);
    return typesOfRows(rows);
}

void OffListPage::updateButtons()
{
    m_ignoreButton->setEnabled(view()->selectionModel()->hasSelection());
    // Saving falls back to every shown row when nothing is selected, so its button is off only
    // when the table is empty.
    m_saveButton->setEnabled(proxy()->rowCount() > 0);
}

} // namespace tallymere
