/*
 * Carries out the help commands: opening the example, the feedback page or a feedback draft,
 * showing the notices, and making the program the default Markdown app. The outside world is
 * reached through the Services given to the constructor, and a callback left empty there turns its
 * step into nothing. The example and the draft share one path: choose a language, find the file in
 * the data folder, read it, and hand its bytes to the template opener.
 */
#include "shell/HelpCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <utility>

#include "platform/ResourcePaths.h"
#include "shell/Alerts.h"
#include "shell/FeedbackPortal.h"
#include "shell/Localization.h"

// The values follow the order of the fields in Services. The data folder, languages and feedback
// address are read now, while the two lambdas do their work only when a command calls them.
HelpCommands::Services HelpCommands::servicesOf(TemplateOpener openTemplate) {
    return Services{
        std::move(openTemplate),
        ResourcePaths::dataFolder(),
        QLocale::system().uiLanguages(),
        FeedbackPortal::feedbackURL(),
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        [] {
            // An empty string stands for success, so describe must return some text for every
            // failure; setDefault tests for exactly this.
            const std::optional<DefaultApp::Failure> failure = DefaultApp::forThisProgram().makeDefault();
            return failure ? describe(*failure) : QString();
        },
    };
}

QString HelpCommands::describe(const DefaultApp::Failure& failure) {
    using Kind = DefaultApp::Failure::Kind;
    switch (failure.kind) {
        case Kind::entryNotSaved:
            // Passing both values in one arg call fills the places in a single pass, so a "%2"
            // inside the path stays as it is.
            return Localization::text("The application entry could not be saved in “%1”: %2.")
                .arg(failure.subject, failure.detail);
        case Kind::commandNotStarted:
            return Localization::text("The command “%1” could not be run: %2.").arg(failure.subject, failure.detail);
        case Kind::commandFailed:
            break;
    }
    // A negative exit code means there is none to show: -1 gives "did not finish", 3 gives "failed
    // with exit code 3".
    const QString what = failure.exitCode < 0
                             ? Localization::text("The command “%1” did not finish.").arg(failure.subject)
                             : Localization::text("The command “%1” failed with exit code %2.")
                                   .arg(failure.subject)
                                   .arg(failure.exitCode);
    return failure.detail.isEmpty() ? what : what + u'\n' + failure.detail;
}

HelpCommands::HelpCommands(Services services) : services_(std::move(services)) {}

// Returns an empty path both without a data folder and for a missing file, and callers then do
// nothing. The first check matters because QDir takes an empty name as the current directory.
QString HelpCommands::dataFile(const QString& relativePath) const {
    if (services_.dataFolder.isEmpty()) return QString();
    const QString path = QDir(services_.dataFolder).filePath(relativePath);
    return QFileInfo::exists(path) ? path : QString();
}

void HelpCommands::openTemplate(const QString& path, QWidget* parent) const {
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        Alerts::showError(parent, Localization::text("The document “%1” could not be opened.").arg(name),
                          file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself and returns what it got so far; without this check a
    // half-read file would open as if complete.
    if (file.error() != QFileDevice::NoError) {
        Alerts::showError(parent, Localization::text("The document “%1” could not be opened.").arg(name),
                          file.errorString());
        return;
    }
    // The opener gets the bytes and a bare name, not the path, so it has no file to write back to.
    if (services_.openTemplate) services_.openTemplate(bytes, name);
}

void HelpCommands::showExample(QWidget* parent) const {
    // For Korean this is "example/example-ko.md". A missing file is not replaced by the English
    // one.
    const QString path =
        dataFile(QStringLiteral("example/example-%1.md").arg(interfaceLanguage(services_.uiLanguages)));
    if (!path.isEmpty()) openTemplate(path, parent);
}

// Only the base name, such as "feedback-ko"; draftFeedback adds the folder and the extension.
QString HelpCommands::feedbackTemplate(const QStringList& uiLanguages) {
    return QStringLiteral("feedback-") + interfaceLanguage(uiLanguages);
}

// The first language in order of preference that has a translation wins: fr-FR, ko-KR, en-US gives
// "ko", while de-DE alone or an empty list falls through to "en".
QString HelpCommands::interfaceLanguage(const QStringList& uiLanguages) {
    // English is the program's own language; a language it has no translation for is passed over, as the
    // interface itself passes it over.
    for (const QString& language : uiLanguages) {
        switch (QLocale(language).language()) {
            case QLocale::Korean:
                return QStringLiteral("ko");
            // Needed although English is also the fallback: without this case en-US followed by
            // ko-KR would give "ko".
            case QLocale::English:
                return QStringLiteral("en");
            default:
                break;
        }
    }
    return QStringLiteral("en");
}

void HelpCommands::draftFeedback(QWidget* parent) const {
    const QString path = dataFile(QStringLiteral("feedback/%1.md").arg(feedbackTemplate(services_.uiLanguages)));
    if (!path.isEmpty()) openTemplate(path, parent);
}

void HelpCommands::showFeedback(QWidget* parent) const {
    // The draft is the fallback for a missing address, a missing opener and an opener that returns
    // false, so the command still has something to offer when the browser cannot be started.
    if (services_.feedbackURL && services_.openURL && services_.openURL(*services_.feedbackURL)) return;
    draftFeedback(parent);
}

void HelpCommands::showNotices() const {
    const QString path = dataFile(QStringLiteral("Notices.txt"));
    // A desktop without a viewer for text files refuses; there is nothing better to offer then.
    if (!path.isEmpty() && services_.openURL) services_.openURL(QUrl::fromLocalFile(path));
}

// Nothing is changed before the person agrees; after that, either the error or the success is
// shown.
void HelpCommands::setDefault(QWidget* parent) const {
    const bool accepted = Alerts::confirm(
        parent, Localization::text("Open Markdown files with Quillory?"),
        Localization::text("This changes the default app for Markdown documents in your file manager and the "
                           "other apps of your desktop. You can change it back in the file manager: Properties → "
                           "Open With."),
        Localization::text("Set as Default"));
    if (!accepted || !services_.makeDefault) return;
    const QString error = services_.makeDefault();
    if (!error.isEmpty()) {
        Alerts::showError(parent, Localization::text("Quillory could not be made your default Markdown app."), error);
        return;
    }
    Alerts::showInformation(parent, Localization::text("Quillory is now your default Markdown app."), QString());
}
