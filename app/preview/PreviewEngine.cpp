#include "PreviewEngine.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

PreviewEngine::PreviewEngine() {
    // The page is text and a few pictures, which Chromium rasterises in software anyway. Compositing it
    // in software too keeps any GL driver (tens of MiB; a software rasteriser under a virtual display)
    // and a GPU process out of the way.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Asked whether the display can do GL, Qt on X11 loads the GL driver to find out; no window here
    // draws with GL, so it is told there is none (read once, when the engine first asks).
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) set("QT_XCB_GL_INTEGRATION", "none");
    // The render process allocates and frees large buffers with every rendering, and glibc then raises
    // its thresholds and keeps what was freed: about 20 MiB of a settled page. Fixing the trim threshold
    // at glibc's default hands it back. The engine's processes inherit the variable; a value set by the
    // user is kept.
    if (qEnvironmentVariableIsEmpty("MALLOC_TRIM_THRESHOLD_")) set("MALLOC_TRIM_THRESHOLD_", "131072");
    // The page's script runs on every keystroke but its heap is what most of the render process holds:
    // V8 is asked to favour size over peak speed. The GPU and network services run inside this process,
    // so no process needs the zygote kept for unsandboxed helpers; the few that might are started
    // directly. Flags the user set come last, so theirs win.
    constexpr char ownFlags[] = "--js-flags=--optimize-for-size --no-unsandboxed-zygote";
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    set("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? QByteArray(ownFlags) : ownFlags + (' ' + flags));
}

PreviewEngine::~PreviewEngine() {
    for (const auto& [name, value] : previous) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

void PreviewEngine::set(const char* name, const QByteArray& value) {
    previous.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv(name, value);
}
