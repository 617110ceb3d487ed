/*
 * Each function returns one build macro from BuildInfo.h as a QString, fixed at compile time.
 */
#include "app/BuildChoices.h"

#include "BuildInfo.h"

namespace app {

QString ConfiguredWebSiteUrl() {
    return QStringLiteral(SERIALTERM_WEBSITE_URL);
}

QString ConfiguredBlogUrl() {
    return QStringLiteral(SERIALTERM_BLOG_URL);
}

QString ProgramVersion() {
    return QStringLiteral(SERIALTERM_VERSION);
}

} // namespace app
