#pragma once

#include <QColor>
#include <QSplitter>
#include <QSplitterHandle>

namespace tallymere
{

// A splitter handle that draws a visible grip of two short parallel lines.
class WebGripSplitterHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    WebGripSplitterHandle(Qt::Orientation orientation, QSplitter *parent);

    bool isHovered() const { return m_hover; }
    // The colour of the grip lines: window text with alpha 140, 200 while hovered.
    QColor gripColor() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hover = false;
};

// A splitter whose handles show a grip so that the user finds them.
class WebGripSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit WebGripSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);
    explicit WebGripSplitter(QWidget *parent = nullptr);

protected:
    QSplitterHandle *createHandle() override;
};

} // namespace tallymere
