#pragma once

#include "goals/Readiness.h"
#include "widgets/goals/TablePage.h"

class QLineEdit;

namespace tallymere
{

// The "Readability by level" page of the Statistics page: for each target
// text of the last statistics update, its tokens, its cumulative coverage at
// each list, the first list that reaches 95 % and 98 % and its MTLD and HD-D,
// in the table of ReadinessTables, its first column (the row number) hidden.
// Sorted by a header click (numbers as numbers, "beyond the lists" after every
// list) and filtered on the text.
class ReadinessPage : public TablePage
{
    Q_OBJECT
public:
    explicit ReadinessPage(QWidget *parent = nullptr);

    // Shows the readiness in place of the table's rows.
    void setReadiness(const Readiness &readiness);

private:
    QLineEdit *m_filter = nullptr;
};

} // namespace tallymere
