/*
 * Picks the application font. choose works only from its arguments: the system font, its resolved
 * family and size, the platform and the installed families. _build_application_font gathers those
 * from the running system and applies the result.
 */
#include "widgets/mainwindow/ApplicationFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace tallymere
{

namespace ApplicationFont
{

QFont choose(const QFont &start, const QString &resolvedFamily, double resolvedPointSize, Platform platform,
    const QStringList &installedFamilies)
{
    QFont font = start;
    QString preferred;
    const auto installed = [&installedFamilies](const QString &family) { return installedFamilies.contains(family); };
    if (platform == Platform::Windows) {
        if (installed(QStringLiteral("Segoe UI")))
            preferred = QStringLiteral("Segoe UI");
        else if (installed(QStringLiteral("Calibri")))
            preferred = QStringLiteral("Calibri");
    } else if (platform == Platform::MacOS && installed(QStringLiteral("Lucida Grande"))) {
        preferred = QStringLiteral("Lucida Grande");
    }
    if (!preferred.isEmpty())
        font.setFamily(preferred);
    else if (start.family().isEmpty())
        font.setFamily(resolvedFamily);

    // pointSizeF is -1 for a font sized in pixels, so the resolved size, and after it 10 points,
    // stand in.
    double size = start.pointSizeF();
    if (size <= 0)
        size = resolvedPointSize;
    if (size <= 0)
        size = DEFAULT_APP_POINT_SIZE;
    font.setPointSizeF(size);
    return font;
}

void _build_application_font(QApplication &app, Platform platform)
{
    Q_UNUSED(app);
    // On macOS, ".Lucida Grande UI" is substituted by "Lucida Grande" before the system font is
    // read.
    if (platform == Platform::MacOS)
        QFont::insertSubstitution(QStringLiteral(".Lucida Grande UI"), QStringLiteral("Lucida Grande"));
    const QFont start = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontInfo resolved(start);
    QApplication::setFont(choose(start, resolved.family(), resolved.pointSizeF(), platform, QFontDatabase::families()));
}

} // namespace ApplicationFont

} // namespace tallymere
