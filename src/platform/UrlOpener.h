#pragma once
// Links (the maker's mail and web address) are opened by the desktop's own
// handler, never through a shell command line, and only for the schemes a
// link of this program may have: "mailto:", "http:" and "https:". A test
// replaces the handler and sees what would be opened.

#include <QUrl>
#include <functional>

// True for a link of one of the three schemes.
bool LinkSchemeAllowed(const QUrl& url);

// Opens the link when its scheme is allowed; false when it was refused or the
// desktop could not open it.
bool OpenLink(const QUrl& url);

using UrlOpenerHandler = std::function<bool(const QUrl&)>;
// Replaces the desktop handler; returns the previous one (empty: the desktop).
UrlOpenerHandler SetUrlOpenerHandler(UrlOpenerHandler handler);
