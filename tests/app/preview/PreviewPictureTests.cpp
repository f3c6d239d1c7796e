// Pictures from the web in the real engine, against a local https server.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "PictureServer.h"
#include "PreviewFixture.h"

namespace {

// The page's pictures: how many there are, have finished loading or failing, and show.
struct Pictures {
    int count;
    int finished;
    int shown;
};

Pictures pictures(Preview& preview) {
    const QVariantList counts =
        evaluate(preview, QStringLiteral("(() => { const all = [...document.querySelectorAll('main img')];"
                                         "return [all.length, all.filter(i => i.complete).length,"
                                         "all.filter(i => i.complete && i.naturalWidth === %1).length]; })()")
                              .arg(PictureServer::pictureWidth))
            .toList();
    return {counts.value(0).toInt(), counts.value(1).toInt(), counts.value(2).toInt()};
}

bool allFinished(Preview& preview) {
    const Pictures now = pictures(preview);
    return now.count > 0 && now.finished == now.count;
}

class RemotePictureTest : public PreviewTest {
protected:
    void SetUp() override { ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString(); }

    // An empty page whose engine trusts the server (or keeps its normal checks), then `text` in it.
    void show(const QString& text, bool trusted = true) {
        start(QString());
        if (trusted) server.trust(*preview->web()->page());
        host.setText(text);
        ASSERT_TRUE(waitFor([&] { return renders.size() == 2 && allFinished(*preview); }, 30'000));
    }
    QString picture(const char* path) { return server.url(QString::fromLatin1(path)).toString(); }

    PictureServer server;
};

TEST_F(RemotePictureTest, HttpsPicturesLoadWithoutReferrerOrCookies) {
    show(QStringLiteral("![badge](%1)\n\n<img src=\"%2\" alt=\"raw\">\n").arg(picture("/a.png"), picture("/b.png")));
    EXPECT_EQ(pictures(*preview).shown, 2) << "a Markdown picture and a raw one";

    // The first answers set a cookie; a later picture from the same server must not send it back.
    host.setText(host.source + QStringLiteral("\n![later](%1)\n").arg(picture("/c.png")));
    ASSERT_TRUE(waitFor([&] { return renders.size() == 3 && allFinished(*preview); }, 30'000));
    EXPECT_EQ(pictures(*preview).shown, 3);
    ASSERT_GE(server.requests.size(), 3);
    for (const PictureServer::Request& request : server.requests) {
        EXPECT_FALSE(request.headers.contains("referer")) << request.path.constData();
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.constData();
    }
}

TEST_F(RemotePictureTest, AnUntrustedCertificateKeepsThePictureOut) {
    show(QStringLiteral("![badge](%1)\n").arg(picture("/a.png")), false);
    EXPECT_EQ(pictures(*preview).shown, 0);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(RemotePictureTest, ARedirectToPlainHttpIsNotFollowed) {
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&plain, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = plain.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });
    server.redirects.insert("/away.png", QUrl(QStringLiteral("http://127.0.0.1:%1/x.png").arg(plain.serverPort())));
    // Had the redirect been followed, the plain server would have taken its connection before the picture
    // failed.
    show(QStringLiteral("![away](%1)\n").arg(picture("/away.png")));
    ASSERT_EQ(server.requests.size(), 1) << "the https address was asked";
    EXPECT_EQ(pictures(*preview).shown, 0);
    EXPECT_EQ(connections, 0);
}

}  // namespace
