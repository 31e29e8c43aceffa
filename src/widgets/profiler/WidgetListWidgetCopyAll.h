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

Q_SIGNALS:
    void signalPasted(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tallymere
