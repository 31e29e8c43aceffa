#pragma once

#include <QListWidget>

namespace tallymere
{

// A list that copies its selected entries as lines and reports paste requests.
class WidgetListWidgetCopyAll : public QListWidget
{
    Q_OBJECT
public:
    explicit WidgetListWidgetCopyAll(QWidget *parent = nullptr);

    // The selected entries, one a line, to the clipboard.
    void copy_selection();

Q_SIGNALS:
    void signalPasted(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tallymere
