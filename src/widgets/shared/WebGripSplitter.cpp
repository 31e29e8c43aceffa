/*
 * Draws a two-line grip on splitter handles. WebGripSplitter's createHandle gives each new handle
 * a WebGripSplitterHandle with the splitter's orientation. The handle tracks hover through enter
 * and leave events and repaints on each change. It paints its grip over the default handle
 * painting, darker while hovered.
 */
#include "widgets/shared/WebGripSplitter.h"

#include <QPainter>

namespace tallymere
{

WebGripSplitterHandle::WebGripSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent)
{
    setMouseTracking(true);
    setAccessibleName(orientation == Qt::Horizontal ? QStringLiteral("Resize the panes left and right")
                                                    : QStringLiteral("Resize the panes above and below"));
}

QColor WebGripSplitterHandle::gripColor() const
{
    QColor color = palette().color(QPalette::WindowText);
    color.setAlpha(m_hover ? 200 : 140);
    return color;
}

void WebGripSplitterHandle::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    // update schedules a repaint so that the hovered alpha of gripColor shows at once.
    update();
    QSplitterHandle::enterEvent(event);
}

void WebGripSplitterHandle::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QSplitterHandle::leaveEvent(event);
}

void WebGripSplitterHandle::paintEvent(QPaintEvent *event)
{
    // The base handle is painted first so that the grip lines are drawn over it.
    QSplitterHandle::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(gripColor(), 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF c = QRectF(rect()).center();
    constexpr double half = 6.0; // lines 12 px long
    constexpr double gap = 2.0; // each line 2 px from the centre
    // With the centre at (10, 50) in a horizontal splitter, the lines run from y 44 to 56 at x 8
    // and x 12; the other orientation swaps the axes.
    if (orientation() == Qt::Horizontal) {
        // Side-by-side panes: a vertical handle with vertical lines.
        painter.drawLine(QPointF(c.x() - gap, c.y() - half), QPointF(c.x() - gap, c.y() + half));
        painter.drawLine(QPointF(c.x() + gap, c.y() - half), QPointF(c.x() + gap, c.y() + half));
    } else {
        painter.drawLine(QPointF(c.x() - half, c.y() - gap), QPointF(c.x() + half, c.y() - gap));
        painter.drawLine(QPointF(c.x() - half, c.y() + gap), QPointF(c.x() + half, c.y() + gap));
    }
}

WebGripSplitter::WebGripSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
}

WebGripSplitter::WebGripSplitter(QWidget *parent)
    : QSplitter(parent)
{
}

QSplitterHandle *WebGripSplitter::createHandle()
{
    return new WebGripSplitterHandle(orientation(), this);
}

} // namespace tallymere
