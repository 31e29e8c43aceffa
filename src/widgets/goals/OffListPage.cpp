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
constexpr int kTypeColumn = 1;
constexpr int kSimplerColumn = 6;
// The role the proxy sorts by: numbers as numbers, an empty share below every share.
constexpr int kSortRole = Qt::UserRole + 1;
} // namespace

OffListPage::OffListPage(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *help = new QLabel(
        QStringLiteral("The words of the target texts that are in no list and not ignored, as of the last statistics "
                       "update. capitalised_% is the share of a word's occurrences within sentences that begin with a "
                       "capital letter, so likely names come first. A sentence starts at a text's first word and "
                       "after \".\", \"!\" or \"?\" followed only by spaces, quotes or brackets (so also after "
                       "\"Mr.\"); a word seen only at sentence starts has no share and comes last."),
        this);
    help->setObjectName(QStringLiteral("labelOffListHelp"));
    help->setWordWrap(true);
    help->setTextFormat(Qt::PlainText);
    layout->addWidget(help);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labelOffListStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();
    layout->addWidget(m_status);

    m_model = new QStandardItemModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(kSortRole);
    m_view = new WidgetViewCopyContents(this);
    m_view->setObjectName(QStringLiteral("tableViewOffList"));
    m_view->setAccessibleName(QStringLiteral("Off-list words"));
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    layout->addWidget(m_view, 1);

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
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &OffListPage::updateButtons);
    setTriage(OffListTriage());
}

void OffListPage::setTriage(const OffListTriage &triage)
{
    const TextRows rows = off_list_rows(triage);
    m_view->setSortingEnabled(false);
    m_model->clear();
    m_model->setHorizontalHeaderLabels(rows.first());
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        const OffListType &type = triage.types.at(r - 1);
        QList<QStandardItem *> items;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto *item = new QStandardItem(cells.at(c));
            item->setEditable(false);
            QVariant key;
            switch (c) {
            case 0:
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
                key = type.capitalisedShare().value_or(-1.0);
                break;
            default:
                key = cells.at(c);
                break;
            }
            item->setData(key, kSortRole);
            if (c != kTypeColumn && c != kSimplerColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        m_model->appendRow(items);
    }
    // Without the lexical database the column stays empty and says why.
    if (triage.hasSimplerWords) {
        if (QStandardItem *header = m_model->horizontalHeaderItem(kSimplerColumn))
            header->setToolTip(triage.simplerWordsError.isEmpty()
                    ? QStringLiteral("Words within lists 1 and 2 that could replace the word")
                    : triage.simplerWordsError);
    }
    // The engine's order is the rank's.
    m_view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    m_view->setColumnHidden(0, true);
    m_view->resizeColumnsToContents();
    updateButtons();
}

void OffListPage::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

QStringList OffListPage::typesOfRows(const QList<int> &proxyRows) const
{
    QStringList types;
    types.reserve(proxyRows.size());
    for (const int row : proxyRows)
        types.append(m_proxy->index(row, kTypeColumn).data().toString());
    return types;
}

QStringList OffListPage::selectedTypes() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return typesOfRows(rows);
}

QStringList OffListPage::shownTypes() const
{
    QList<int> rows;
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        rows.append(row);
    return typesOfRows(rows);
}

void OffListPage::updateButtons()
{
    m_ignoreButton->setEnabled(m_view->selectionModel()->hasSelection());
    m_saveButton->setEnabled(m_proxy->rowCount() > 0);
}

} // namespace tallymere
