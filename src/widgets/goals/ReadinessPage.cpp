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
    const auto level = [&readiness](const std::optional<int> &value) -> QVariant {
        if (!value)
            return -1;
        return *value == TextReadiness::kBeyondLists ? readiness.listCount + 1 : *value;
    };
    const auto measure = [](const std::optional<double> &value) -> QVariant { return value.value_or(-1.0); };
    QVariantList keys { text.path, text.tokens };
    for (int j = 0; j < readiness.listCount; ++j)
        keys.append(text.levelCoverage.value(j));
    keys << level(text.level95) << readiness.listNames.value(text.level95.value_or(0) - 1) << level(text.level98)
         << readiness.listNames.value(text.level98.value_or(0) - 1) << measure(text.mtld) << measure(text.hdd);
    return keys;
}
} // namespace

ReadinessPage::ReadinessPage(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *help = new QLabel(
        QStringLiteral("For each target text of the last statistics update: its cumulative token coverage with "
                       "lists 1 to j known (ignored words count as known), and the first list at which it reaches "
                       "95 % (adequate reading, Laufer 1989) and 98 % (comfortable reading, Hu and Nation 2000). "
                       "MTLD and HD-D measure lexical diversity; the Help explains both."),
        this);
    help->setObjectName(QStringLiteral("labelReadinessHelp"));
    help->setWordWrap(true);
    help->setTextFormat(Qt::PlainText);
    layout->addWidget(help);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labelReadinessStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();
    layout->addWidget(m_status);

    m_model = new QStandardItemModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(kSortRole);
    m_proxy->setFilterKeyColumn(kTextColumn);
    m_proxy->setFilterCaseSensitivity(Qt::CaseSensitive);

    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("Filter (text):"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("lineEditFilter"));
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter);
    layout->addLayout(filterRow);
    connect(m_filter, &QLineEdit::textChanged, m_proxy, &QSortFilterProxyModel::setFilterFixedString);

    m_view = new WidgetViewCopyContents(this);
    m_view->setObjectName(QStringLiteral("tableViewReadiness"));
    m_view->setAccessibleName(QStringLiteral("Readability by level"));
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    // Rows first come in the order of the target texts.
    m_view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    layout->addWidget(m_view, 1);
    setReadiness(Readiness());
}

void ReadinessPage::setReadiness(const Readiness &readiness)
{
    const TextRows rows = readiness_rows(readiness);
    m_model->clear();
    m_model->setHorizontalHeaderLabels(QStringList { QStringLiteral("row_id") } + rows.first());
    // A coverage column's list, by name.
    for (int j = 0; j < readiness.listCount; ++j) {
        if (QStandardItem *header = m_model->horizontalHeaderItem(3 + j))
            header->setToolTip(readiness.listNames.value(j));
    }
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        const QVariantList keys = sortKeys(readiness, readiness.texts.at(r - 1));
        QList<QStandardItem *> items;
        auto *number = new QStandardItem(QString::number(r));
        number->setEditable(false);
        number->setData(r, kSortRole);
        items.append(number);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto *item = new QStandardItem(cells.at(c));
            item->setEditable(false);
            const QVariant key = keys.value(c);
            item->setData(key, kSortRole);
            if (key.typeId() != QMetaType::QString)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        m_model->appendRow(items);
    }
    m_view->setColumnHidden(0, true);
    m_view->resizeColumnsToContents();
}

void ReadinessPage::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

} // namespace tallymere
