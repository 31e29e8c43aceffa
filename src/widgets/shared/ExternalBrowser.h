#pragma once

#include <QUrl>

#include <functional>

namespace tallymere
{

// The one way the interface opens an address in the user's web browser, so
// that tests can take the place of the browser.
class ExternalBrowser
{
public:
    using Opener = std::function<bool(const QUrl &)>;

    // False when the system could not open it.
    static bool open(const QUrl &url);
    // Replaces the browser; an empty opener restores it.
    static void setOpener(Opener opener);
};

} // namespace tallymere
