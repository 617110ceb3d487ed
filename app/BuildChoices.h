#pragma once
// What the build chose (written into BuildInfo.h by CMake): the program's version, and the
// addresses behind "官方网站" and "官方博客" (the cache variables SERIALTERM_WEBSITE_URL and
// SERIALTERM_BLOG_URL). An empty address hides its menu item: the program never sends the user
// to an address nobody configured.
#include <QString>

namespace app {

QString ConfiguredWebSiteUrl();
QString ConfiguredBlogUrl();
// The program's version, "2.16.0".
QString ProgramVersion();

} // namespace app
