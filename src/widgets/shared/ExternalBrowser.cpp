/*
 * Opens addresses through a replaceable opener, falling back to the desktop services when none is
 * set.
 */
#include "widgets/shared/ExternalBrowser.h"

#include <QDesktopServices>

namespace tallymere
{

namespace
{
ExternalBrowser::Opener &opener()
{
    // A function-local static, made on first use; while it is empty, open uses the system handler.
    static ExternalBrowser::Opener instance;
    return instance;
}
} // namespace

bool ExternalBrowser::open(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void ExternalBrowser::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace tallymere
