#include "widgets/shared/ElideLabel.h"

#include "widgets/shared/Dialogs.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace tallymere
{

namespace
{
// A tool tip shows a name as written, even one that looks like markup.
QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
} // namespace

ElideLabel::ElideLabel(const QString &label, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
    setFullText(label);
}

void ElideLabel::setFullText(const QString &text)
{
    m_full = text;
    m_shown = text;
    setText(text);
    setToolTip(plainToolTip(text));
    update();
}

void ElideLabel::setRoomFor(int characters)
{
    m_roomFor = qMax(0, characters);
    updateGeometry();
}

QSize ElideLabel::minimumSizeHint() const
{
    // Whole pixels rounded up: a name given its rounded-down width would be elided.
    const QFontMetricsF metrics(font());
    const qreal longest
        = metrics.horizontalAdvance(QString(m_roomFor > 0 ? m_roomFor : 12, QLatin1Char('x')) + QChar(0x2026));
    const qreal wanted = m_roomFor > 0 ? longest : qMin(metrics.horizontalAdvance(m_full), longest);
    const QMargins margins = contentsMargins();
    const int width = int(std::ceil(wanted)) + margins.left() + margins.right();
    return QSize(width, QLabel::minimumSizeHint().height());
}

void ElideLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    m_shown = fontMetrics().elidedText(m_full, Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment()), m_shown);
    setToolTip(m_shown == m_full ? QString() : plainToolTip(m_full));
}

MyColorLabel::MyColorLabel(bool allow_color_change, QWidget *parent)
    : QLabel(parent)
    , m_allowColorChange(allow_color_change)
{
    // A swatch whose colour can be changed is reached from the keyboard too.
    if (m_allowColorChange)
        setFocusPolicy(Qt::StrongFocus);
}

void MyColorLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_allowColorChange && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        selectColor();
        return;
    }
    QLabel::keyPressEvent(event);
}

void MyColorLabel::setColor(const QString &color_string)
{
    // The rule names the swatch's own class: a rule without a selector would
    // reach every widget under the swatch, the colour dialog's labels too.
    setStyleSheet(QStringLiteral("tallymere--MyColorLabel { border-style: ridge; border: 2px solid grey; "
                                 "background-color: %1 }")
                      .arg(color_string));
}

void MyColorLabel::selectColor()
{
    if (!m_allowColorChange)
        return;
    // The dialog belongs to the window, which gives it the window's look.
    const QColor color = ColorDialog::getColor(Qt::white, window());
    // A cancelled dialog keeps the colour the row had.
    if (color.isValid())
        Q_EMIT signalColorChanged(color.name());
}

void MyColorLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    selectColor();
}

} // namespace tallymere
