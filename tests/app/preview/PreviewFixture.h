#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>
#include <memory>
#include <vector>

#include "FakeHost.h"
#include "PageInput.h"
#include "preview/Preview.h"
#include "preview/PreviewBridge.h"
#include "support/TestSupport.h"

inline QVariant evaluate(Preview& preview, const QString& script) {
    return PageInput::evaluate(*preview.web(), script);
}

inline QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Receives what the preview asks the desktop to open, for the schemes given, while it lives.
class Opened : public QObject {
    Q_OBJECT
public:
    explicit Opened(QStringList schemes);
    ~Opened() override;
    Q_INVOKABLE void open(const QUrl& url) { urls.append(url.toString()); }

    QStringList schemes;
    QStringList urls;
};

// A preview over a fake editor window, rendering `text` at revision 1.
class PreviewTest : public ::testing::Test {
protected:
    void start(const QString& text) {
        host.source = text;
        host.revisionCount = 1;
        preview = std::make_unique<Preview>(host);
        host.preview = preview.get();
        QObject::connect(preview.get(), &Preview::rendered, [this](int64_t revision) { renders.push_back(revision); });
        ASSERT_TRUE(waitFor([&] { return !renders.empty(); }, 30'000)) << "the page rendered";
        // And drew it: a block of the page far from the screen is not drawn, and one just made is known to be
        // near it only in the frame after.
        PageInput::waitForFrames(*preview->web());
    }
    void TearDown() override {
        if (preview) preview->close();
        preview.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A message as the page sends it: with its secret and, unless given, the current revision.
    void send(QJsonObject message) {
        if (!message.contains("revision")) message["revision"] = double(host.revisionCount);
        if (!message.contains("secret")) message["secret"] = preview->pageSecret();
        bridge()->post(message);
    }
    // An action of the person in the page (a key that changes nothing), which lets the page ask for edits.
    void act() { PageInput::press(*preview->web(), Qt::Key_Shift); }
    PreviewBridge* bridge() { return preview->findChild<PreviewBridge*>(); }

    FakeHost host;
    std::unique_ptr<Preview> preview;
    std::vector<int64_t> renders;
};
