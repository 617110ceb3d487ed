#pragma once
// The addresses behind "官方网站" and "官方博客", chosen when the program is built (the CMake
// cache variables SERIALTERM_WEBSITE_URL and SERIALTERM_BLOG_URL). An empty one hides its
// menu item: the program never sends the user to an address nobody configured.
#include <QString>

namespace app {

QString ConfiguredWebSiteUrl();
QString ConfiguredBlogUrl();
// The program's version, "2.16.0".
QString ProgramVersion();

} // namespace app
