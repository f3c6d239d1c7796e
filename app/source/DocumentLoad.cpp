#include "source/DocumentLoad.h"

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "source/Qsci.h"

// The component's loader (Scintilla's public include/ILoader.h, which the Qt package does not install): a document
// that is filled apart from any view, on any thread, and then handed to one. Not in an anonymous namespace: calls on a
// class that no file can derive from would be bound to its own pure functions.
class ComponentLoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~ComponentLoader() = default;
};

namespace {

// What the component keeps per document rather than per view, as the program sets it: a view that takes another
// document would lose it. The line index is made before the text arrives, so that it is kept as the text comes
// instead of built by a walk over it after. Not the read-only mark, which would keep the text out: the view gives it
// to the document as it takes it.
void copyDocumentSettings(const QsciScintillaBase& from, const QsciScintillaBase& to) {
    const auto copy = [&](unsigned int get, unsigned int set) {
        to.SendScintilla(set, static_cast<unsigned long>(from.SendScintilla(get)));
    };
    copy(QsciScintillaBase::SCI_GETCODEPAGE, QsciScintillaBase::SCI_SETCODEPAGE);
    copy(QsciScintillaBase::SCI_GETLINEENDTYPESALLOWED, QsciScintillaBase::SCI_SETLINEENDTYPESALLOWED);
    copy(QsciScintillaBase::SCI_GETEOLMODE, QsciScintillaBase::SCI_SETEOLMODE);
    copy(QsciScintillaBase::SCI_GETTABWIDTH, QsciScintillaBase::SCI_SETTABWIDTH);
    copy(QsciScintillaBase::SCI_GETINDENT, QsciScintillaBase::SCI_SETINDENT);
    copy(QsciScintillaBase::SCI_GETUSETABS, QsciScintillaBase::SCI_SETUSETABS);
    copy(QsciScintillaBase::SCI_GETTABINDENTS, QsciScintillaBase::SCI_SETTABINDENTS);
    copy(QsciScintillaBase::SCI_GETBACKSPACEUNINDENTS, QsciScintillaBase::SCI_SETBACKSPACEUNINDENTS);
    copy(QsciScintillaBase::SCI_GETLINECHARACTERINDEX, QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX);
}

// A fresh loader whose document has the settings of `view`'s. It is made by a view of its own, never shown: making a
// loader resets the line visibility of the view that makes it. Its storage grows as the text comes, on the loading
// thread: made to size here, it would be filled with zeros on the UI thread.
ComponentLoader* makeLoader(const QsciScintillaBase& view) {
    const QsciScintillaBase maker;
    const long options = view.SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) |
                         QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE;
    auto* loader =
        reinterpret_cast<ComponentLoader*>(maker.SendScintilla(QsciScintillaBase::SCI_CREATELOADER, 0UL, options));
    if (!loader) return nullptr;
    // The loader is its document: handing it out here changes nothing, and the loader adds to it after.
    maker.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0, loader->ConvertToDocument());
    copyDocumentSettings(view, maker);
    maker.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0, static_cast<void*>(nullptr));
    return loader;
}

}  // namespace

// What the loading thread shares with the load, which may be gone before the thread ends.
struct DocumentLoad::Shared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool cancelled = false;
    ComponentLoader* loader = nullptr;  // the thread's until done; then the load's, or released
    DocumentLoad* owner = nullptr;
};

DocumentLoad::DocumentLoad(const QsciScintillaBase& view, QString text, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
    ComponentLoader* loader = makeLoader(view);
    if (!loader) {
        shared_->done = true;
        return;
    }
    std::thread([shared = shared_, loader, text = std::move(text)]() mutable {
        bool added = false;
        try {
            const QByteArray bytes = text.toUtf8();
            text = QString();
            const bool cancelled = [&] {
                const std::lock_guard lock(shared->mutex);
                return shared->cancelled;
            }();
            // One addition: the document is allocated once, to its size, and never copied to grow.
            added = !cancelled && loader->AddData(bytes.constData(), bytes.size()) == QsciScintillaBase::SC_STATUS_OK;
        } catch (const std::bad_alloc&) {
            added = false;
        }
        const std::lock_guard lock(shared->mutex);
        shared->done = true;
        if (shared->cancelled || !added) {
            loader->Release();
        } else {
            shared->loader = loader;
        }
        shared->finished.notify_all();
        if (DocumentLoad* owner = shared->owner)
            QMetaObject::invokeMethod(owner, &DocumentLoad::built, Qt::QueuedConnection);
    }).detach();
}

DocumentLoad::~DocumentLoad() {
    const std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
    shared_->cancelled = true;
    if (ComponentLoader* made = std::exchange(shared_->loader, nullptr)) made->Release();
}

void* DocumentLoad::take() {
    std::unique_lock lock(shared_->mutex);
    shared_->finished.wait(lock, [this] { return shared_->done; });
    ComponentLoader* made = std::exchange(shared_->loader, nullptr);
    return made ? made->ConvertToDocument() : nullptr;
}
