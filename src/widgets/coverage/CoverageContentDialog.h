#pragma once

#include <QDialog>
#include <QList>
#include <QVariant>

namespace tallymere
{

class TableWidgetCopyContents;

// The word forms of one coverage row with their counts, most frequent first.
class CoverageContentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CoverageContentDialog(const QString &level_list, QWidget *parent = nullptr);

    // Appends rows of (word form, token count).
    void addRows(const QList<QVariantList> &rows);

private:
    TableWidgetCopyContents *m_table = nullptr;
};

} // namespace tallymere
