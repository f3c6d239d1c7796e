#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "platform/DefaultApp.h"

class QWidget;

// The commands of the Help menu and "Set as Default Markdown App…": the example document and the feedback
// draft open as templates (new untitled documents holding a copy of the file, which itself is never edited),
// the feedback portal opens in the browser, the notices in the desktop's text viewer.
class HelpCommands {
public:
    // Opens `bytes` as a new untitled document in split mode, through the document's normal reading path;
    // `name` is the template's file name. Reports its own errors.
    using TemplateOpener = std::function<void(const QByteArray& bytes, const QString& name)>;
    // Asks the desktop to open `url`; false when it refused.
    using UrlOpener = std::function<bool(const QUrl& url)>;
    // Makes this program the default for Markdown files; empty on success, else what failed.
    using DefaultSetter = std::function<QString()>;

    struct Services {
        TemplateOpener openTemplate;
        QString dataFolder;               // share/quillory: example/, feedback/, Notices.txt
        QStringList uiLanguages;          // the user's languages, most preferred first
        std::optional<QUrl> feedbackURL;  // the valid portal, if any
        UrlOpener openURL;                // the browser for the portal, the text viewer for the notices
        DefaultSetter makeDefault;
    };

    // The running program's: its data folder, the system's languages, the checked portal, the desktop's
    // opener and DefaultApp; `openTemplate` is the document layer's.
    static Services servicesOf(TemplateOpener openTemplate);

    explicit HelpCommands(Services services);

    // Reads the file at `path` and opens it as a template; an unreadable file shows the error alert and
    // opens nothing.
    void openTemplate(const QString& path, QWidget* parent) const;
    void showExample(QWidget* parent) const;
    void draftFeedback(QWidget* parent) const;
    // The portal in the browser; the feedback draft when there is no portal or the browser did not open.
    void showFeedback(QWidget* parent) const;
    void showNotices() const;
    // Asks first; on "Set as Default" makes the change and confirms it, or shows why it failed.
    void setDefault(QWidget* parent) const;

    // `failure` in words a person can act on: what failed, then the system's reason or the command's output.
    static QString describe(const DefaultApp::Failure& failure);

    // The feedback template for the interface languages `uiLanguages` (most preferred first): Korean when
    // the first of them the program is translated into is Korean, English otherwise.
    static QString feedbackTemplate(const QStringList& uiLanguages);
    // "ko" or "en", by the same rule: the language of the example and the feedback template.
    static QString interfaceLanguage(const QStringList& uiLanguages);

private:
    QString dataFile(const QString& relativePath) const;

    Services services_;
};
