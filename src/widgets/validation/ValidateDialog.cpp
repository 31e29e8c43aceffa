/*
 * Builds and runs the dialog that lists duplicate word forms. The table is read-only and its cells
 * can be copied, and it starts out sorted by Entry, descending. add_rows fills the table with
 * sorting switched off, so the rows are placed first and then sorted once. exec has two paths.
 * Normally it runs the dialog modally. In Dialogs answer mode it records a dialog request under
 * the window title, passes the dialog to the process-wide inspector set by setInspector, and
 * returns Accepted without showing anything.
 */
#include "widgets/validation/ValidateDialog.h"

#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ScreenFit.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QVBoxLayout>

namespace tallymere
{

namespace
{
// The hook is a function-local static, so it is created on first use and shared by every
// ValidateDialog; whatever setInspector stores applies to every later exec in answer mode.
std::function<void(ValidateDialog &)> &inspector()
{
    static std::function<void(ValidateDialog &)> hook;
    return hook;
}
} // namespace

ValidateDialog::ValidateDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ValidateDialog"));
    setWindowTitle(QStringLiteral("Validation Results (Duplicates found)"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(400, 200);
    ScreenFit::resizeWithin(this, QSize(576, 324));

    auto *layout = new QVBoxLayout(this);
    tableWidget = new TableWidgetCopyContents(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    const QStringList headers { QStringLiteral("ID"), QStringLiteral("Entry"), QStringLiteral("Headword(s)"),
        QStringLiteral("Level Lists") };
    tableWidget->setColumnCount(int(headers.size()));
    tableWidget->setHorizontalHeaderLabels(headers);
    // Only the first three headers (ID, Entry, Headword(s)) are left-aligned; the fourth, Level
    // Lists, keeps the header's default alignment.
    for (int column = 0; column < 3; ++column)
        tableWidget->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The indicator is set before sorting is enabled because enabling sorting sorts at once by the
    // current indicator: column 1, Entry, descending.
    tableWidget->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    tableWidget->setSortingEnabled(true);
    tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableWidget->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(tableWidget);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ValidateDialog::add_rows(const QList<DuplicateRow> &rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const DuplicateRow &row : rows)
        values.append({ row.id, row.entry, row.headwords, row.levelLists });
    // While sorting is on, each inserted item could move its row before the rest of the row's
    // cells are set; turning sorting back on afterwards sorts all new rows once.
    tableWidget->setSortingEnabled(false);
    tableWidget->addDictTuples(values);
    tableWidget->resizeColumnsToContents();
    tableWidget->setSortingEnabled(true);
}

int ValidateDialog::exec()
{
    if (Dialogs::answerMode()) {
        // In answer mode the only trace of the dialog is this request, which carries the kind
        // "dialog" and the title "Validation Results (Duplicates found)".
        Dialogs::requests().append({ QStringLiteral("dialog"), windowTitle(), QString(), QString() });
        // The inspector runs before exec returns, so it can read table() while the rows are still
        // there.
        if (inspector())
            inspector()(*this);
        // The dialog reports Accepted, as if OK had been pressed, and it is never shown.
        return QDialog::Accepted;
    }
    return QDialog::exec();
}

void ValidateDialog::setInspector(std::function<void(ValidateDialog &)> hook)
{
    inspector() = std::move(hook);
}

} // namespace tallymere
