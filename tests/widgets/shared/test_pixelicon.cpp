/*
 * Checks that PixelIcon scales the toolbar's 16 by 16 source images by whole factors without
 * smoothing. Each device pixel must copy the source pixel it covers, at ratios 1, 2 and 3 and on a
 * real Toolbar button. Unreadable files must give a null icon. The helper copiesEachPixel does the
 * pixel-by-pixel comparison shared by the cases.
 */
#include "config/GetBaseNames.h"
#include "widgets/profiler/Toolbar.h"
#include "widgets/shared/PixelIcon.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// Whether every pixel of the larger image repeats the source pixel it stands
// for, as a whole-factor enlargement without smoothing has it.
bool copiesEachPixel(const QImage &source, const QImage &large, int scale)
{
    // Both images are converted to one format, so equal colours compare equal whatever the files'
    // own formats are.
    const QImage from = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage to = large.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Checking the size first also keeps x / scale and y / scale inside the source in the loop.
    if (to.size() != from.size() * scale)
        return false;
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x)
            if (to.pixel(x, y) != from.pixel(x / scale, y / scale))
                return false;
    return true;
}
} // namespace

// The toolbar's pixel-drawn icons on screens at 100 %, 200 % and 300 %.
class TestPixelIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharpAtDevicePixelSize_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("300 %") << 3.0;
    }

    void sharpAtDevicePixelSize()
    {
        QFETCH(qreal, ratio);
        // The ratios are whole numbers, so the cast loses nothing.
        const int scale = int(ratio);
        for (const QString &file : Toolbar::iconFiles()) {
            const QString path = GetBaseNames().get_resource_path(QStringLiteral("toolbar_icons/") + file);
            const QImage source(path);
            QVERIFY2(!source.isNull(), qPrintable(path));
            QCOMPARE(source.size(), QSize(16, 16));
            // A 16 by 16 logical size at ratio r asks for a pixmap of 16r by 16r device pixels.
            const QPixmap pixmap = PixelIcon::fromFile(path).pixmap(QSize(16, 16), ratio);
            QCOMPARE(pixmap.devicePixelRatio(), ratio);
            QVERIFY2(copiesEachPixel(source, pixmap.toImage(), scale), qPrintable(file));
        }
    }

    void toolbarButtonsSharpAt200()
    {
        Toolbar toolbar;
        const auto *cut = child<QToolButton>(&toolbar, QStringLiteral("toolButtonCut"));
        // The icon is asked for at the button's own icon size and ratio 2, so the pixmap is twice
        // that size in pixels.
        const QPixmap pixmap = cut->icon().pixmap(cut->iconSize(), 2.0);
        QCOMPARE(pixmap.size(), cut->iconSize() * 2);
        QVERIFY(copiesEachPixel(
            QImage(GetBaseNames().get_resource_path(QStringLiteral("toolbar_icons/cut.png"))), pixmap.toImage(), 2));
    }

    void unreadableFileGivesNoIcon_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Empty bytes mean no file is written, so the path names a file that does not exist.
        QTest::newRow("missing") << QByteArray();
        // The bytes begin like an image file, but the rest cannot be read as one.
        QTest::newRow("not an image") << QByteArray("\x89PNG\r\n\x1a\n broken");
    }

    void unreadableFileGivesNoIcon()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("missing.png"));
        if (!bytes.isEmpty())
            path = TestSupport::writeFile(dir.path(), QStringLiteral("broken.png"), bytes);
        QVERIFY(PixelIcon::fromFile(path).isNull());
    }
};

QTEST_MAIN(TestPixelIcon)
#include "test_pixelicon.moc"
