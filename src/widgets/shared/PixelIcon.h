#pragma once

#include <QIcon>
#include <QString>

namespace tallymere
{

// Icons from small pixel-drawn images that stay sharp on scaled screens: the
// image is added at its own size and at two, three and four times that size,
// each pixel copied into a square of pixels, so that a screen at 200 % gets a
// pixmap of its device pixel size instead of a blurred enlargement.
namespace PixelIcon
{

// The largest scale a pixmap is made for; larger scales take the largest one.
constexpr int MaxScale = 4;

// The icon of an image file (any path QImage reads, "icons:" prefixes too);
// an empty icon when the file cannot be read.
QIcon fromFile(const QString &path);

} // namespace PixelIcon

} // namespace tallymere
