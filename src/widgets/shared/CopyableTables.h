#pragma once

#include "formats/TableFormats.h"

#include <QList>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QVariant>

namespace tallymere
{

namespace CopyableTables
{
// Tab-separated text of a selection block: the header line, then one line per
// row; every line ends with a line feed.
QString blockText(const QStringList &headers, const QList<QStringList> &rows);
// Puts plain text on the clipboard (a mime data object holding only text).
void setClipboardText(const QString &text);
// Whether a shortcut override is one of the edit keys (copy, select all) that
// a list with the focus handles itself before any window command.
bool isListEditShortcut(QEvent *event);
} // namespace CopyableTables

// A read-only table view over a model that copies its selection as
// tab-separated text with a header line.
class WidgetViewCopyContents : public QTableView
{
    Q_OBJECT
public:
    explicit WidgetViewCopyContents(QWidget *parent = nullptr);

    // Copies the selected block; with nothing selected the clipboard is untouched.
    void copyTableItems();
    // The whole table in shown order: the header row (hidden columns included), then every row.
    QList<QStringList> getContents() const;
    // The same as text: cells joined by tabs, every row followed by a line feed.
    QString getContentsText() const;
    // The rows of getContents one at a time, for writing a large table out
    // without holding it all as text; valid while the view and its model live.
    RowSource contentsSource() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A read-only item table that copies its selection as tab-separated text.
class TableWidgetCopyContents : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableWidgetCopyContents(QWidget *parent = nullptr);

    void copyTableItems();
    // Appends rows; each value becomes an item holding it as display data, so
    // numbers sort as numbers. Column widths are then fitted to their contents.
    void addDictTuples(const QList<QVariantList> &rows);

Q_SIGNALS:
    void doubleClickAction(int row, int column, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onCellDoubleClicked(int row, int column);
};

} // namespace tallymere
