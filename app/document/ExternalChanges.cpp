#include "document/ExternalChanges.h"

#include "document/BackgroundRead.h"
#include "document/DocumentNotice.h"
#include "document/DocumentStore.h"
#include "document/FileWatcher.h"
#include "document/MarkdownDocument.h"
#include "shell/Alerts.h"
#include "shell/Localization.h"

ExternalChanges::ExternalChanges(MarkdownDocument& document, DocumentNotice& notice, FileWatcher& watcher)
    : document_(document), notice_(notice), watcher_(watcher) {}

ExternalChanges::~ExternalChanges() { watcher_.unwatch(this); }

void ExternalChanges::setBase(std::optional<FileIdentity> identity) {
    base_ = identity;
    handled_.reset();
}

void ExternalChanges::follow(const QString& path) {
    if (path == path_) return;
    path_ = path;
    if (path.isEmpty())
        watcher_.unwatch(this);
    else
        watcher_.watch(this, path, [this] { check(); });
}

void ExternalChanges::saved(const FileIdentity& identity) {
    setBase(identity);
    setMissing(false);
    notice_.dismiss();
}

ExternalChanges::SaveDecision ExternalChanges::confirmSave() {
    if (path_.isEmpty()) return SaveDecision::write;
    const std::optional<FileIdentity> current = FileIdentity::ofPath(path_);
    // A file that is gone is written back; one that is still the version read is simply written.
    if (!current || current == base_) return SaveDecision::write;
    switch (Alerts::askToOverwrite(document_.dialogParent(), document_.displayName())) {
        case Alerts::OverwriteChoice::overwrite:
            return SaveDecision::write;
        case Alerts::OverwriteChoice::revert:
            reload(true);
            return SaveDecision::cancel;
        case Alerts::OverwriteChoice::cancel:
            return SaveDecision::cancel;
    }
    return SaveDecision::cancel;
}

void ExternalChanges::check() {
    if (path_.isEmpty()) return;
    const std::optional<FileIdentity> current = FileIdentity::ofPath(path_);
    // A document whose file never existed yet (a new file) has nothing that could go missing.
    setMissing(!current && base_);
    if (!current || current == base_ || current == handled_) return;
    handled_ = current;
    if (document_.isDocumentEdited())
        offerReload();
    else
        reload(false);
}

void ExternalChanges::updateMissing() {
    if (!path_.isEmpty()) setMissing(!FileIdentity::ofPath(path_) && base_);
}

void ExternalChanges::reload(bool replacingEdits) {
    if (reading_) reading_->cancel();
    const QString name = document_.displayName();
    auto* read = new BackgroundRead(path_, Localization::text("Reading “%1”…").arg(name), document_.dialogParent(),
                                    document_.store().timings().progressDelay, this);
    reading_ = read;
    read->start([this, replacingEdits, name](const Result<FileContents>& result) {
        if (!result) {
            Alerts::showError(document_.dialogParent(),
                              Localization::text("The document “%1” could not be reloaded.").arg(name), result.error());
            return;
        }
        // Typed into while the file was read: the user decides.
        if (!replacingEdits && document_.isDocumentEdited()) {
            handled_ = result.value().identity;
            offerReload();
            return;
        }
        document_.takeNewVersion(result.value());
        setBase(result.value().identity);
        setMissing(false);
        // The bar's question is answered: the text is the file's version now.
        notice_.dismiss();
    });
}

void ExternalChanges::offerReload() {
    notice_.present(Localization::text("“%1” was changed by another program.").arg(document_.displayName()),
                    {{Localization::text("Reload"), [this] { reload(true); }},
                     {Localization::text("Keep My Version"), [this] { keepMyVersion(); }}},
                    false);
}

void ExternalChanges::keepMyVersion() {
    // The version on disk now is the one the user has seen and chosen to write over: saving no longer asks.
    if (const std::optional<FileIdentity> current = FileIdentity::ofPath(path_)) setBase(current);
}

void ExternalChanges::setMissing(bool missing) {
    if (missing == missing_) return;
    missing_ = missing;
    Q_EMIT missingChanged(missing);
}
