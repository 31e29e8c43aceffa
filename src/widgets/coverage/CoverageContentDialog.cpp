/*
 * Shows word forms and their counts in a read-only two-column table (Item, Frequency) with an OK
 * button that closes the dialog. The window title is the given text after "Coverage Results: ".
 * Rows passed to addRows go straight to the table's addDictTuples, and the table is sorted on
 * Frequency with the largest first.
 */
#include "widgets/coverage/CoverageContentDialog.h"

#include "widgets/shared/CopyableTables.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QVBoxLayout>

namespace tallymere
{

CoverageContentDialog::CoverageContentDialog(const QString &level_list, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CoverageContentDialog"));
    setWindowTitle(QStringLiteral("Coverage Results: ") + level_list);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *layout = new QVBoxLayout(this);
    m_table = new TableWidgetCopyContents(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    // Removes every connection made so far to the table's doubleClickAction signal, so a double
    // click in this dialog starts nothing.
    disconnect(m_table, &TableWidgetCopyContents::doubleClickAction, nullptr, nullptr);
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({ QStringLiteral("Item"), QStringLiteral("Frequency") });
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(1, Qt::DescendingOrder);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(m_table);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CoverageContentDialog::addRows(const QList<QVariantList> &rows)
{
    m_table->addDictTuples(rows);
}

} // namespace tallymere
