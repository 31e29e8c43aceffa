#pragma once

#include <QDialog>

class TableWidgetCopyContents;

// The word forms of one coverage row with their counts, most frequent first.
class CoverageContentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CoverageContentDialog(const QString &level_list, QWidget *parent = nullptr);

    TableWidgetCopyContents *table() const { return m_table; }

private:
    TableWidgetCopyContents *m_table = nullptr;
};
