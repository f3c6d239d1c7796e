#include "PreviewPage.h"

#include "PreviewScheme.h"

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Loading the page programmatically is "typed"; link clicks, forms, history and reloads are not.
    return isMainFrame && url == PreviewScheme::pageUrl() &&
           (type == NavigationTypeTyped || type == NavigationTypeOther);
}
