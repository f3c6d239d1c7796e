// What a hostile document cannot do in the real engine, and which requests leave the application.
#include <gtest/gtest.h>

#include <QUrl>

#include "PreviewFixture.h"
#include "preview/PreviewRequests.h"

namespace {

using Type = QWebEngineUrlRequestInfo::ResourceType;

// The verdict depends on scheme and resource type together: the same https scheme passes for a
// picture and is refused for a style sheet, script, font or frame.
TEST(PreviewRequestsTest, OnlyThePagesFilesAndHttpsPicturesLoad) {
    const struct {
        const char* url;
        Type type;
        bool allowed;
    } cases[] = {
        {"quillory-preview://page/index.html", Type::ResourceTypeMainFrame, true},
        {"quillory-preview://page/fonts/KaTeX_Main-Regular.woff2", Type::ResourceTypeFontResource, true},
        {"https://img.shields.io/badge/x-y-green.svg", Type::ResourceTypeImage, true},
        {"data:image/png;base64,AA==", Type::ResourceTypeImage, true},
        {"http://img.example/x.png", Type::ResourceTypeImage, false},
        {"https://example.org/x.css", Type::ResourceTypeStylesheet, false},
        {"https://example.org/x.js", Type::ResourceTypeScript, false},
        {"https://example.org/font.woff2", Type::ResourceTypeFontResource, false},
        {"https://example.org/api", Type::ResourceTypeXhr, false},
        {"https://example.org/", Type::ResourceTypeMainFrame, false},
        {"https://example.org/", Type::ResourceTypeSubFrame, false},
        {"https://example.org/ping", Type::ResourceTypePing, false},
        {"https://example.org/x.mp4", Type::ResourceTypeMedia, false},
        {"wss://example.org/", Type::ResourceTypeWebSocket, false},
        {"ftp://example.org/x.png", Type::ResourceTypeImage, false},
        {"file:///etc/passwd", Type::ResourceTypeImage, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PreviewRequests::allows(QUrl(c.url), c.type), c.allowed) << c.url;
}

TEST_F(PreviewTest, RawHtmlThatWouldCoverThePageStaysInsideItsBlock) {
    // Each piece of raw HTML tries another way out of its block: fixed and absolute positions, a
    // large scale, an inline element, and one inside a task item. Ordinary blocks stand between
    // them to be probed.
    start(QStringLiteral(
        "# Title\n\nFirst paragraph.\n\n"
        "<div id=\"cover\" "
        "style=\"position:fixed;inset:0;width:100vw;height:100vh;z-index:99999;background:red\">cover</div>\n\n"
        "<div "
        "style=\"position:absolute;top:-2000px;left:-2000px;width:6000px;height:6000px;z-index:99999;background:red\">"
        "big</div>\n\n"
        "<div style=\"transform:scale(80);background:red\">zoomed</div>\n\n"
        "Inline <span style=\"position:fixed;top:0;left:0;width:100vw;height:100vh;z-index:99999\">x</span> cover.\n\n"
        "- [ ] task\n- [ ] hostile <b "
        "style=\"position:absolute;top:-500px;left:-500px;width:3000px;height:3000px;z-index:9\">b</b>\n\n"
        "Last paragraph."));
    host.widget->show();
    ASSERT_TRUE(waitFor([&] { return evaluate(*preview, "document.getElementById('cover') !== null").toBool(); }));
    // What is under the middle of each other block is that block (or what is inside it): raw HTML covers
    // at most the block it is in.
    const QString hit = QStringLiteral(
        "(() => { const e = document.querySelector(%1); e.scrollIntoView({block: 'center'}); const b = "
        "e.getBoundingClientRect();"
        "const under = document.elementFromPoint(b.left + Math.min(b.width / 2, 20), b.top + b.height / 2); return "
        "e.contains(under); })()");
    for (const char* selector : {"'h1'", "'main p'", "'button.task-box'", "'main .group:last-child > p:last-child'"}) {
        // Scrolling and waiting for frames comes before the probe, so the block has been laid out
        // and drawn where it is measured.
        evaluate(*preview, QStringLiteral("document.querySelector(%1).scrollIntoView({block: 'center'})")
                               .arg(QString::fromLatin1(selector)));
        PageInput::waitForFrames(*preview->web());
        EXPECT_TRUE(evaluate(*preview, hit.arg(QString::fromLatin1(selector))).toBool()) << selector;
    }
    // Paint containment clips what is inside the block and makes the block the reference for fixed
    // and absolute positions, which is what the probes above rely on.
    EXPECT_TRUE(
        evaluate(*preview,
                 "getComputedStyle(document.getElementById('cover').closest('.html-block')).contain === 'paint'")
            .toBool());
}

// A diagram's link goes where the page's links go: through the application, on a real click.
TEST_F(PreviewTest, ADiagramsLinkLooksLikeALinkOfThePageAndOpensOnAClick) {
    start(QStringLiteral(
        "[A link](https://example.org/page)\n\n"
        "```mermaid\nflowchart LR\n  A[Start] --> B[Site]\n  click B href \"https://example.org/\"\n```\n"));
    // Waits for either outcome, so a diagram that fails to draw ends the wait at once and the next
    // check can print its error.
    ASSERT_TRUE(waitFor(
        [&] {
            return evaluate(*preview, "document.querySelector('.mermaid.drawn, .mermaid.failed') !== null").toBool();
        },
        30'000));
    ASSERT_TRUE(evaluate(*preview, "document.querySelector('.mermaid.drawn') !== null").toBool())
        << evaluate(*preview, "document.querySelector('.mermaid-error')?.textContent ?? ''").toString().toStdString();
    host.widget->show();
    // Reads the computed value, so colours set through different rules compare equal when they
    // resolve to the same colour.
    const auto style = [&](const char* selector, const char* property) {
        return evaluate(*preview, QStringLiteral("getComputedStyle(document.querySelector('%1')).%2")
                                      .arg(QLatin1String(selector), QLatin1String(property)))
            .toString()
            .toStdString();
    };
    const char* label = ".mermaid-diagram a .nodeLabel";
    EXPECT_EQ(style(label, "color"), style("main p a", "color"));
    EXPECT_EQ(style(label, "cursor"), "pointer");
    // Checked before the pointer moves there, so the underline seen afterwards can only come from
    // hovering.
    EXPECT_EQ(style(label, "textDecorationLine"), "none");
    ASSERT_TRUE(PageInput::hover(*preview->web(), ".mermaid-diagram a"));
    EXPECT_TRUE(waitFor([&] { return style(label, "textDecorationLine") == "underline"; }, 30'000))
        << "underlined under the pointer, as the page's links are";

    // Must exist before the click: it catches the address that would otherwise go to the desktop's
    // own handler. Comparing the whole list also shows that one click opens one link.
    Opened opened({"https"});
    ASSERT_TRUE(PageInput::click(*preview->web(), ".mermaid-diagram a"));
    EXPECT_TRUE(waitFor([&] { return !opened.urls.isEmpty(); }, 30'000));
    EXPECT_EQ(opened.urls, QStringList{"https://example.org/"});
}

}  // namespace
