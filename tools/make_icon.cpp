// Draws the application icon, to_include/icons/Tallymere.png (256x256):
// a page of text whose words are bars in the level colours, on a dark tile.
// Given a size, draws the icon at that size for the desktop's icon theme;
// below 48 pixels the page holds fewer, thicker words so that they stay crisp.
// Build and run: see tools/README.md.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Tallymere.png");
    const int size = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 256;
    if (size < 16 || size > 1024)
        return 2;
    const bool small = size < 48;

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256-unit canvas.
    p.scale(size / 256.0, size / 256.0);

    // Tile.
    QLinearGradient tile(0, 0, 0, 256);
    tile.setColorAt(0, QColor(0x26, 0x4b, 0x73));
    tile.setColorAt(1, QColor(0x16, 0x2e, 0x4a));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    // Page with a folded corner.
    QPainterPath page;
    page.moveTo(52, 36);
    page.lineTo(172, 36);
    page.lineTo(208, 72);
    page.lineTo(208, 220);
    page.lineTo(52, 220);
    page.closeSubpath();
    p.setBrush(QColor(0xfb, 0xfa, 0xf6));
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(172, 36);
    fold.lineTo(172, 72);
    fold.lineTo(208, 72);
    fold.closeSubpath();
    p.setBrush(QColor(0xd9, 0xd6, 0xcc));
    p.drawPath(fold);

    // Words as bars coloured by level.
    const QColor red(0xe0, 0x3c, 0x31), blue(0x2f, 0x6f, 0xd6), green(0x2e, 0x9e, 0x4f), orange(0xf0, 0x8c, 0x1a);
    struct Word {
        qreal width;
        QColor colour;
    };
    const QList<QList<Word>> smallLines = {
        { { 56, blue }, { 60, red } },
        { { 44, red }, { 72, green } },
        { { 70, blue }, { 46, orange } },
    };
    const QList<QList<Word>> largeLines = {
        { { 34, blue }, { 22, red }, { 44, blue } },
        { { 26, red }, { 50, blue }, { 30, green }, { 20, red } },
        { { 40, blue }, { 28, orange }, { 36, red }, { 22, blue } },
        { { 30, green }, { 24, blue }, { 46, red }, { 18, blue } },
        { { 44, red }, { 20, blue }, { 34, orange } },
    };
    const QList<QList<Word>> &lines = small ? smallLines : largeLines;
    const qreal barHeight = small ? 28 : 14;
    const qreal gap = small ? 12 : 7;
    qreal y = small ? 90 : 84;
    for (const auto &line : lines) {
        qreal x = 68;
        for (const Word &word : line) {
            const qreal w = qMin(word.width, 192 - x);
            if (w <= 6)
                break;
            p.setBrush(word.colour);
            p.drawRoundedRect(QRectF(x, y, w, barHeight), 5, 5);
            x += w + gap;
        }
        y += small ? 40 : 26;
    }
    p.end();
    return image.save(out) ? 0 : 1;
}
