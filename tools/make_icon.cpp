// Draws the application icon, to_include/icons/Tallymere.png (256x256):
// a page of text whose words are bars in the level colours, on a dark tile.
// Given a size, draws the icon at that size for the desktop's icon theme;
// below 48 pixels the page holds fewer, thicker words so that they stay crisp.
// Given "settings" after the size, draws the document icon of a settings file
// instead: a bare page whose lines are sliders with knobs in the level colours,
// under a band in the colour of the application's tile.
// Build and run: see tools/README.md.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace
{
const QColor kRed(0xe0, 0x3c, 0x31), kBlue(0x2f, 0x6f, 0xd6), kGreen(0x2e, 0x9e, 0x4f), kOrange(0xf0, 0x8c, 0x1a);
const QColor kTileTop(0x26, 0x4b, 0x73), kTileBottom(0x16, 0x2e, 0x4a);
const QColor kPaper(0xfb, 0xfa, 0xf6), kFold(0xd9, 0xd6, 0xcc);

// A page with its corner folded, from (left, top) to (right, bottom).
void drawPage(QPainter &p, qreal left, qreal top, qreal right, qreal bottom, qreal foldSize)
{
    QPainterPath page;
    page.moveTo(left, top);
    page.lineTo(right - foldSize, top);
    page.lineTo(right, top + foldSize);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(right - foldSize, top);
    fold.lineTo(right - foldSize, top + foldSize);
    fold.lineTo(right, top + foldSize);
    fold.closeSubpath();
    p.setBrush(kFold);
    p.drawPath(fold);
}

void drawSettingsDocument(QPainter &p, bool small)
{
    // The page's outline, so that it stands on a light background too.
    p.setPen(QPen(QColor(0x8a, 0x86, 0x7c), small ? 10 : 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawPage(p, 38, 14, 218, 242, 48);
    p.setPen(Qt::NoPen);
    // The band along the top, in the tile's colours.
    QLinearGradient band(0, 28, 0, 72);
    band.setColorAt(0, kTileTop);
    band.setColorAt(1, kTileBottom);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(54, 30, small ? 108 : 116, small ? 44 : 34), 6, 6);

    // Sliders: a track and a knob in a level colour.
    struct Slider {
        qreal knob; // the knob's centre along the track, 0 to 1
        QColor colour;
    };
    const QList<Slider> sliders = small
        ? QList<Slider> { { 0.7, kBlue }, { 0.3, kRed } }
        : QList<Slider> { { 0.72, kBlue }, { 0.35, kRed }, { 0.55, kGreen }, { 0.2, kOrange } };
    const qreal left = 62, right = 194;
    const qreal track = small ? 18 : 10;
    const qreal knob = small ? 30 : 20;
    qreal y = small ? 128 : 104;
    for (const Slider &slider : sliders) {
        p.setBrush(QColor(0xc9, 0xc5, 0xba));
        p.drawRoundedRect(QRectF(left, y - track / 2, right - left, track), track / 2, track / 2);
        const qreal x = left + slider.knob * (right - left);
        p.setBrush(slider.colour);
        p.drawRoundedRect(QRectF(left, y - track / 2, x - left, track), track / 2, track / 2);
        p.drawEllipse(QPointF(x, y), knob, knob);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(x, y), knob * 0.4, knob * 0.4);
        y += small ? 72 : 36;
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Tallymere.png");
    const int size = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 256;
    if (size < 16 || size > 1024)
        return 2;
    const bool small = size < 48;
    const bool settingsDocument = argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("settings");

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256-unit canvas.
    p.scale(size / 256.0, size / 256.0);
    if (settingsDocument) {
        drawSettingsDocument(p, small);
        p.end();
        return image.save(out) ? 0 : 1;
    }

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
