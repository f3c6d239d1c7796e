#pragma once

#include <EditorCore/ChangedSpan.h>

#include <QElapsedTimer>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>
#include <cstdint>
#include <memory>
#include <optional>

#include "PreviewController.h"

class PreviewBridge;
class PreviewHost;
class PreviewInput;
class PreviewPrinter;
class RenderedCopy;
class QWebChannel;

// The live preview of one editor window: a web view showing the bundled page, which renders the
// source sent with its revision: the whole text when the page is new, and after that only what changed.
// Renders are rate-limited by document size, one at a time; the page is reloaded when its render process
// dies.
class Preview : public QObject, public PreviewController {
    Q_OBJECT
public:
    explicit Preview(PreviewHost& owner, QObject* parent = nullptr);
    ~Preview() override;

    // Notes the change and renders soon: called after every text change.
    void textChanged(int64_t location, int64_t removed, int64_t added) override;
    // Render soon, at the pace the document's size allows.
    void requestRefresh();
    // Render now if the text changed since the last render, or a print or HTML copy waits.
    void refresh() override;
    // Scroll the page to show this place of the source at its top.
    void sync(const SourcePlace& place) override;
    // Scroll the page to the block rendered from this 0-based source line.
    void scrollToLine(int64_t line) override;
    // Forget everything tied to the current page load.
    void reset();
    // Detach the web view for good; the preview does nothing afterwards.
    void close() override;
    // The source offset of the caret the page reported, while it belongs to the current revision.
    std::optional<int64_t> insertionPoint() const override;
    // The page's revision while an element of the page that takes typing has the focus.
    std::optional<int64_t> interactiveRevision() const override { return interactive; }

    // Page zoom follows the source font: 15 points show the page at 100 %.
    void updateZoom() override;
    bool canEdit(PageEdit edit) const override;
    void edit(PageEdit edit) override;

    // Renders per second for a text of this many UTF-16 units.
    static int renderRate(qsizetype length);

    QWidget* view() const override;
    QWebEngineView* web() const { return webView; }
    PreviewPrinter* printer() const { return printing; }
    RenderedCopy* htmlCopy() const { return copying; }
    // The secret the page got as it loaded, which its messages carry; empty while none is loaded.
    const QString& pageSecret() const { return secret; }
    bool isRendering() const { return rendering.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The page finished rendering this revision.
    void rendered(int64_t revision);

private:
    friend class PreviewBridge;

    struct Render {
        QString token;  // the page answers with it: unguessable, so no script in the page can answer instead
        int page;
        int64_t revision;
        bool print;
        bool html;
    };
    struct Cursor {
        int64_t revision;
        int64_t location;
    };

    void loaded(bool ok);
    void showContextMenu(const QPoint& position);
    void terminated();
    // Starts a render of the current revision: what changed since the page's rendering when that is known,
    // the whole text otherwise.
    void send(bool print, bool html);
    void run(const QString& script, const QString& token);
    void finished(const QString& token, bool ok, const QJsonValue& value);
    // Dark or light page and the colour under it follow the host's palette.
    void applyAppearance();
    void runScript(const QString& script);
    void loadImage(const QString& path, const QString& id, int64_t revision);

    PreviewHost& owner;
    QPointer<QWebEngineView> webView;
    PreviewBridge* bridge = nullptr;
    QWebChannel* channel = nullptr;
    PreviewInput* input = nullptr;
    PreviewPrinter* printing = nullptr;
    RenderedCopy* copying = nullptr;
    // Given to the page as it loads; every message must carry it.
    QString secret;
    bool ready = false;
    std::optional<int64_t> submittedRevision;
    // The changes since the last render was sent, through `trackedRevision`; none when one went unseen.
    EditorCore::ChangedSpan changes;
    std::optional<int64_t> trackedRevision;
    QTimer scheduled;
    std::optional<Render> rendering;
    int page = 0;
    std::optional<QElapsedTimer> lastStart;
    std::optional<int64_t> interactive;
    std::optional<Cursor> cursor;
    bool closed = false;
};
