#include "widgets/shared/PixelIcon.h"

#include <QImage>
#include <QPixmap>

namespace tallymere
{

namespace PixelIcon
{

QIcon fromFile(const QString &path)
{
    const QImage image(path);
    QIcon icon;
    if (image.isNull())
        return icon;
    for (int scale = 1; scale <= MaxScale; ++scale)
        // Nearest-pixel scaling by a whole factor copies each pixel: no blur.
        icon.addPixmap(
            QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

} // namespace PixelIcon

} // namespace tallymere
