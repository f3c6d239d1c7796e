#pragma once

#include <QWebEnginePage>

// The preview's web page: it loads the preview page and goes nowhere else. Links inside the page are
// reported as messages by the page itself.
class PreviewPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
