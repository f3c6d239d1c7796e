/*
 * Keeps a web page showing the editor's Markdown in step with its text. Edits are collected by
 * textChanged and paced by requestRefresh; send then passes the page either the replaced span or
 * the whole text, and finished takes the outcome, matched by token, and asks for another round if
 * the text has moved on. One render runs at a time, and none before loaded has set `ready`. `page`
 * grows with each reset, so answers meant for an earlier page are dropped. Work done on pool
 * threads returns to the application's thread before it touches the preview.
 */
#include "Preview.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QJsonObject>
#include <QMenu>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <array>
#include <cmath>
#include <functional>

#include "PreviewBridge.h"
#include "PreviewFiles.h"
#include "PreviewHost.h"
#include "PreviewInput.h"
#include "PreviewPage.h"
#include "PreviewPrinter.h"
#include "PreviewProbe.h"
#include "PreviewScheme.h"
#include "PreviewScript.h"
#include "PreviewText.h"
#include "RenderedCopy.h"

namespace {

constexpr qsizetype fastLimit = 150'000;
constexpr qsizetype mediumLimit = 1'000'000;
// Text up to this many units goes into a script on the spot: well within a frame.
constexpr qsizetype inlineScriptLimit = 65'536;

// Pictures are read on a few low-priority threads, away from the UI.
QThreadPool* imagePool() {
    // Created on first use and owned by the application object, so all previews share it.
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool(qApp);
        created->setMaxThreadCount(2);
        created->setThreadPriority(QThread::LowPriority);
        return created;
    }();
    return pool;
}

// Scripts of megabytes are written on a thread of their own.
QThreadPool* scriptPool() {
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool(qApp);
        created->setMaxThreadCount(1);
        return created;
    }();
    return pool;
}

// 128 random bits as hex, from the system's source.
// The module links no library of the application's; it asks the translator the application installed, in the
// context of all its texts.
QString translated(const char* english) { return QCoreApplication::translate("Quillory", english); }

// Sixteen bytes become 32 hex digits; they serve as render tokens and as the page's secret.
QString unguessable() {
    std::array<quint32, 4> bits{};
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bits.data()), sizeof bits).toHex());
}

}  // namespace

Preview::Preview(PreviewHost& owner, QObject* parent) : QObject(parent), owner(owner) {
    scheduled.setSingleShot(true);
    scheduled.setTimerType(Qt::PreciseTimer);
    connect(&scheduled, &QTimer::timeout, this, &Preview::refresh);

    // The profile first: it registers the page's scheme, which must precede every other web engine object.
    QWebEngineProfile* profile = PreviewScheme::profile();
    QWidget* reader = owner.reader();
    webView = new QWebEngineView(reader);
    auto* webPage = new PreviewPage(profile, webView);
    webView->setPage(webPage);
    input = new PreviewInput(webView);
    printing = new PreviewPrinter(*webView, owner);
    copying = new RenderedCopy(this);
    bridge = new PreviewBridge(*this, owner);
    channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("editor"), bridge);
    webPage->setWebChannel(channel, QWebEngineScript::MainWorld);
    updateZoom();
    applyAppearance();
    // A reader's menu: copying and selecting, no browser navigation.
    webView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(webView, &QWidget::customContextMenuRequested, this, &Preview::showContextMenu);
    connect(webPage, &QWebEnginePage::loadFinished, this, &Preview::loaded);
    connect(webPage, &QWebEnginePage::renderProcessTerminated, this, &Preview::terminated);

    // The owner may have no reader widget; the view then has no parent until close deletes it.
    if (reader) {
        reader->installEventFilter(this);
        if (!reader->layout()) {
            auto* layout = new QVBoxLayout(reader);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        reader->layout()->addWidget(webView);
    }
    // Without the page the preview stays blank and never becomes ready.
    if (QFileInfo(QDir(PreviewScheme::folder()).filePath(QStringLiteral("index.html"))).isFile()) {
        webView->load(PreviewScheme::pageUrl());
    }
}

Preview::~Preview() { close(); }

QWidget* Preview::view() const { return webView; }

// Renders per second by text length, limits included: 150,000 units still get 60, 500,000 get 24
// and anything above 1,000,000 gets 8, which is one every 125 ms.
int Preview::renderRate(qsizetype length) {
    if (length <= fastLimit) return 60;
    if (length <= mediumLimit) return 24;
    return 8;
}

void Preview::textChanged(int64_t location, int64_t removed, int64_t added) {
    // The changes reach the revision before this one: this one extends them. Otherwise an edit went unseen,
    // and the page gets the whole text next time.
    const int64_t revision = owner.revision();
    if (trackedRevision && revision == *trackedRevision + 1) {
        changes.add(location, removed, added);
        trackedRevision = revision;
    } else {
        // From here on further edits are not collected either, until send takes the whole text and
        // starts tracking again.
        trackedRevision.reset();
    }
    requestRefresh();
}

void Preview::requestRefresh() {
    // Nothing is lost by returning here: a pending timer reads the text as it is when it fires,
    // finished asks again after a running render, and loaded refreshes a new page.
    if (!ready || closed || rendering || scheduled.isActive()) return;
    const qint64 interval = 1'000'000'000 / renderRate(owner.textLength());
    // The interval counts from the start of the last render, and the rest is rounded up to whole
    // milliseconds. For 500,000 units it is 41,666,666 ns; 30 ms after the last start 11,666,666
    // ns remain, so the timer is set to 12 ms.
    const qint64 remaining = lastStart ? interval - lastStart->nsecsElapsed() : 0;
    scheduled.start(remaining > 0 ? int((remaining + 999'999) / 1'000'000) : 0);
}

void Preview::refresh() {
    if (!ready || closed || rendering || !webView) return;
    const bool wantsPrint = owner.needsPrint();
    const bool wantsHTML = owner.needsHTML();
    // A print or copy request needs a render of its own even when the page was already sent this
    // revision.
    if (submittedRevision == owner.revision() && !wantsPrint && !wantsHTML) return;
    // The requests now travel as flags of this render; finished asks the owner again for those
    // made meanwhile.
    owner.clearPreviewRequests();
    send(wantsPrint, wantsHTML);
}

void Preview::send(bool print, bool html) {
    const int64_t revision = owner.revision();
    rendering = Render{unguessable(), page, revision, print, html};
    lastStart.emplace();
    lastStart->start();
    // HTML takes precedence as the form of the answer when both are wanted; the render keeps both
    // flags, so finished still copies and prints.
    const PreviewScript::Completion completion = html    ? PreviewScript::Completion::html
                                                 : print ? PreviewScript::Completion::ready
                                                         : PreviewScript::Completion::rendered;
    const QString token = rendering->token;
    // What changed since the page's rendering, when every change since is known and adds up to the text.
    std::optional<EditorCore::ChangedSpan::Replacement> change;
    if (submittedRevision && trackedRevision == revision && changes.length() == owner.textLength())
        change = changes.replacement();
    std::function<QString()> script;
    qsizetype size = 0;
    if (change) {
        QString added = owner.textIn({change->from, change->newEnd - change->from});
        size = added.size();
        // The closure owns copies of all it needs, because it may run on another thread where
        // neither the owner nor this object may be read.
        script = [base = *submittedRevision, change = *change, added = std::move(added), revision, completion, token] {
            return PreviewScript::renderChange(base, change.from, change.oldEnd, added, revision, completion, token);
        };
    } else {
        QString text = owner.text();
        size = text.size();
        script = [text = std::move(text), revision, completion, token] {
            return PreviewScript::renderWhole(text, revision, completion, token);
        };
    }
    // Noted on sending, not on the answer, so edits made during the render are collected against
    // this revision. This must follow the use of `changes` above, which restart begins anew.
    submittedRevision = revision;
    changes.restart(owner.textLength());
    trackedRevision = revision;
    // The size is that of the text carried, so a small edit in a huge document still goes out at
    // once.
    if (size <= inlineScriptLimit) {
        run(script(), token);
        return;
    }
    // A script of megabytes takes longer to write than a frame lasts: it is written elsewhere, and sent if
    // this render is still the one waiting for it.
    scriptPool()->start([self = QPointer(this), script = std::move(script), token] {
        QString written = script();
        // Posted to the application object because the preview may be gone by now; `self` is only
        // examined back on its thread. A reset in the meantime clears `rendering`, and the script
        // is dropped.
        QMetaObject::invokeMethod(
            qApp,
            [self, written = std::move(written), token] {
                if (self && self->rendering && self->rendering->token == token && self->rendering->page == self->page)
                    self->run(written, token);
            },
            Qt::QueuedConnection);
    });
}

void Preview::run(const QString& script, const QString& token) {
    if (closed || !webView) return;
    webView->page()->runJavaScript(
        script, QWebEngineScript::MainWorld, [self = QPointer(this), token](const QVariant& started) {
            // A false or missing result means the page did not take up the render. Ending it here
            // matters: while `rendering` is set, requestRefresh and refresh do nothing.
            if (self && !started.toBool())
                self->finished(token, false, QStringLiteral("the preview page has no renderer"));
        });
}

void Preview::finished(const QString& token, bool ok, const QJsonValue& value) {
    if (!rendering || rendering->token != token || rendering->page != page || closed) return;
    const Render done = *rendering;
    // Cleared before the steps below, since requestRefresh returns early while a render is set.
    rendering.reset();
    if (ok && value.isObject() && value.toObject().value(u"stale").toBool()) {
        // The page does not show the rendering the change was made against: it gets the whole text, and the
        // print or copy this render was to complete.
        submittedRevision.reset();
        send(done.print, done.html);
        return;
    }
    // Stands before the failure exit so that newer edits are rendered even after an error. It only
    // starts the timer, so the next render begins after this method has finished.
    if (owner.revision() != done.revision || owner.needsPrint() || owner.needsHTML()) requestRefresh();
    if (!ok) {
        // The page's content is unknown after a failure, so the next render sends the whole text.
        // The same revision is not retried by itself.
        if (submittedRevision == done.revision) submittedRevision.reset();
        qWarning("Preview: %s", qUtf8Printable(value.toString()));
        return;
    }
    if (done.html && value.isString()) copying->copy(value.toString());
    if (done.print) printing->print();
    if (owner.revision() == done.revision) PreviewProbe::rendered(done.revision, owner.textLength());
    Q_EMIT rendered(done.revision);
}

void Preview::sync(const SourcePlace& place) {
    if (!ready || closed || !std::isfinite(place.within)) return;
    runScript(PreviewScript::follow(place));
}

void Preview::scrollToLine(int64_t line) {
    if (!ready || closed || line < 0) return;
    runScript(PreviewScript::lineScroll(line));
}

void Preview::reset() {
    scheduled.stop();
    // Makes answers and scripts belonging to the previous page fail their comparison. The
    // collected changes can stay, as they are not used without a tracked revision.
    ++page;
    rendering.reset();
    ready = false;
    secret.clear();
    submittedRevision.reset();
    trackedRevision.reset();
    interactive.reset();
    cursor.reset();
}

void Preview::close() {
    // Also called by the destructor, so a second call must do nothing.
    if (closed) return;
    reset();
    closed = true;
    channel->deregisterObject(bridge);
    if (webView) {
        // Signals are cut before the view is stopped, so its last ones do not reach this object.
        // Taking it out of the reader then keeps the reader from deleting it as a child before
        // deleteLater does.
        webView->page()->disconnect(this);
        webView->stop();
        webView->setParent(nullptr);
        webView->deleteLater();
    }
}

std::optional<int64_t> Preview::insertionPoint() const {
    // A position counts only for the revision it was recorded in; after any edit it could point
    // elsewhere in the text.
    if (!cursor || cursor->revision != owner.revision()) return std::nullopt;
    return cursor->location;
}

void Preview::applyAppearance() {
    const QWidget* reader = owner.reader();
    if (!webView || !reader) return;
    webView->page()->setBackgroundColor(reader->palette().color(QPalette::Base));
    // Lightness runs from 0 to 255: a window colour of #202020 gives 32 and is dark, #f0f0f0 gives
    // 240 and is light.
    const bool dark = reader->palette().color(QPalette::Window).lightness() < 128;
    // Before the page is ready only the background is set; loaded calls this again once scripts
    // can run.
    if (ready) runScript(QStringLiteral("preview.appearance(%1)").arg(dark ? u"true" : u"false"));
}

bool Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner.reader() && event->type() == QEvent::PaletteChange) applyAppearance();
    return QObject::eventFilter(watched, event);
}

void Preview::showContextMenu(const QPoint& position) {
    if (!webView) return;
    const QWebEngineContextMenuRequest* request = webView->lastContextMenuRequest();
    QMenu menu;
    const auto add = [this, &menu](const char* title, QWebEnginePage::WebAction action, bool enabled) {
        QAction* item = menu.addAction(PreviewText::text(title));
        item->setEnabled(enabled);
        // The menu runs its own event loop, during which the view can go away, so it is checked
        // again when an item is chosen.
        connect(item, &QAction::triggered, webView, [this, action] {
            if (webView) webView->page()->triggerAction(action);
        });
    };
    add("Copy", QWebEnginePage::Copy, webView->page()->hasSelection());
    add("Select All", QWebEnginePage::SelectAll, true);
    if (request && request->linkUrl().isValid()) add("Copy Link Address", QWebEnginePage::CopyLinkToClipboard, true);
    if (request && request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage)
        add("Copy Image", QWebEnginePage::CopyImageToClipboard, true);
    menu.exec(webView->mapToGlobal(position));
}

bool Preview::canEdit(PageEdit edit) const {
    if (!webView) return false;
    // Only an element of the page that is being edited takes text.
    const bool editing = interactive && *interactive == owner.revision();
    switch (edit) {
        case PageEdit::copy:
            return webView->page()->hasSelection();
        case PageEdit::selectAll:
            return true;
        case PageEdit::cut:
            return editing && webView->page()->hasSelection();
        case PageEdit::paste:
            return editing;
    }
    return false;
}

void Preview::edit(PageEdit edit) {
    if (!webView || !canEdit(edit)) return;
    // Indexed by the value of `edit`, so the order here must follow that of PageEdit's
    // enumerators.
    const QWebEnginePage::WebAction actions[] = {QWebEnginePage::Cut, QWebEnginePage::Copy, QWebEnginePage::Paste,
                                                 QWebEnginePage::SelectAll};
    webView->page()->triggerAction(actions[static_cast<int>(edit)]);
}

void Preview::updateZoom() {
    // 15 points is the page's natural size: 18 points gives a factor of 1.2. A font sized in
    // pixels reports -1 points and leaves the zoom alone.
    if (webView && owner.fontPointSize() > 0) webView->setZoomFactor(owner.fontPointSize() / 15.0);
}

void Preview::loaded(bool ok) {
    if (!ok || closed) return;
    // Drops what was known of the earlier page, so the refresh below sends the whole text.
    reset();
    // Before anything of the document is in the page.
    secret = unguessable();
    runScript(QStringLiteral("preview.start(%1, {diagramError: %2, diagramErrorOnLine: %3})")
                  .arg(PreviewScript::literal(secret),
                       PreviewScript::literal(translated("The diagram could not be drawn.")),
                       PreviewScript::literal(translated("Syntax error on line %1 of the diagram."))));
    // Set only after the start script was issued, so that no render script goes out ahead of it.
    ready = true;
    applyAppearance();
    refresh();
    owner.scrolled();
}

void Preview::terminated() {
    if (closed || !webView) return;
    // A render cut off by the end of the page's process gets no answer, so it is dropped here.
    // Loading the page again leads back through loaded, which renders the current text.
    reset();
    webView->load(PreviewScheme::pageUrl());
}

void Preview::runScript(const QString& script) {
    if (webView && !closed) webView->page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

void Preview::loadImage(const QString& path, const QString& id, int64_t revision) {
    imagePool()->start([self = QPointer(this), path, id, revision] {
        // Runs on a pool thread and uses only the captured values; a picture that yields no data
        // is silently left out.
        std::optional<QString> data = PreviewFiles::imageData(path);
        if (!data) return;
        QMetaObject::invokeMethod(
            qApp,
            [self, id, revision, url = std::move(*data)] {
                // The preview is checked before its owner is read. A picture requested for an
                // older revision is discarded.
                if (!self || self->closed || self->owner.revision() != revision) return;
                self->runScript(QStringLiteral("preview.image(") + QString::number(revision) + u',' +
                                PreviewScript::literal(id) + u',' + PreviewScript::literal(url) + u')');
            },
            Qt::QueuedConnection);
    });
}
