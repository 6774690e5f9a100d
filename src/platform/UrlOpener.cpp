/*
 * Refuses any link that is invalid or whose lower-cased scheme is not mailto, http or https, then
 * hands the rest to a replaceable handler or to QDesktopServices.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace {
UrlOpenerHandler& Handler()
{
    static UrlOpenerHandler handler;
    return handler;
}
} // namespace

bool LinkSchemeAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "mailto" || scheme == "http" || scheme == "https");
}

bool OpenLink(const QUrl& url)
{
    if (!LinkSchemeAllowed(url))
        return false;
    // An installed handler takes every allowed link, and QDesktopServices is not called.
    if (Handler())
        return Handler()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpenerHandler SetUrlOpenerHandler(UrlOpenerHandler handler)
{
    UrlOpenerHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
