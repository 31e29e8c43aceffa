#pragma once

#include <QLabel>

namespace tallymere
{

// A name label that shortens its text with an ellipsis at the right end to fit
// its width; the full text is its tool tip only while it does not fit.
class ElideLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElideLabel(const QString &label = QString(), QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    // The text as last drawn.
    QString shownText() const { return m_shown; }
    // Room for a short name or the start of a long one: a long name is
    // elided rather than widening the row.
    QSize minimumSizeHint() const override;
    // Asks for room for so many characters whatever the text, so that a new
    // text never changes the room the label asks for; 0 (the default) asks
    // for the text's own width, up to twelve characters.
    void setRoomFor(int characters);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_full;
    QString m_shown;
    int m_roomFor = 0;
};

// The colour swatch of a coverage row; a click may pick a new colour.
class MyColorLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MyColorLabel(bool allow_color_change = true, QWidget *parent = nullptr);

    void setColor(const QString &color_string);
    void selectColor();

Q_SIGNALS:
    void signalColorChanged(const QString &color);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Space or Enter picks a colour as a click does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_allowColorChange;
};

} // namespace tallymere
