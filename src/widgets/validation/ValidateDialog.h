#pragma once

#include "validation/ListValidator.h"

#include <QDialog>

#include <functional>

namespace tallymere
{

class TableWidgetCopyContents;

// The word forms found in more than one level list, in a read-only table whose
// cells can be copied: ID, Entry, Headword(s) and Level Lists.
class ValidateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ValidateDialog(QWidget *parent = nullptr);

    TableWidgetCopyContents *table() const { return tableWidget; }

    // Adds the rows in their order, then sorts them by the header's sort
    // indicator ("Entry", descending, until the user clicks another header).
    void add_rows(const QList<DuplicateRow> &rows);

    // Runs the dialog modally. In answer mode (Dialogs::setAnswerMode) it is
    // recorded instead, and the inspector, when set, may look at it first.
    int exec() override;
    static void setInspector(std::function<void(ValidateDialog &)> inspector);

private:
    TableWidgetCopyContents *tableWidget = nullptr;
};

} // namespace tallymere
