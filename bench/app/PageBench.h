#pragma once

// What the benchmarks of the preview page share: the page loaded in the real engine, and scripts run in it.
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>

#include "preview/PreviewScheme.h"

// Before the QApplication: offscreen unless a display is chosen, and without Chromium's sandbox when run as root
// (it refuses to start there with it).
inline void preparePageBench() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

/// The value of `script` run in `page`, waiting for it (and the events it causes) at most a minute.
inline QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    QEventLoop running;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        running.quit();
    });
    QTimer::singleShot(60'000, &running, &QEventLoop::quit);
    running.exec();
    return result;
}

/// A fresh page in `view`, shown and loaded; none when it did not load.
inline QWebEnginePage* loadPage(QWebEngineView& view) {
    view.resize(900, 1000);
    auto* page = new QWebEnginePage(PreviewScheme::profile(), &view);
    view.setPage(page);
    view.show();
    bool loaded = false;
    QEventLoop loading;
    QObject::connect(page, &QWebEnginePage::loadFinished, &loading, [&](bool ok) {
        loaded = ok;
        loading.quit();
    });
    page->load(PreviewScheme::pageUrl());
    QTimer::singleShot(60'000, &loading, &QEventLoop::quit);
    loading.exec();
    if (!loaded) {
        std::fprintf(stderr, "the preview page did not load from %s\n", qUtf8Printable(PreviewScheme::folder()));
        return nullptr;
    }
    return page;
}
