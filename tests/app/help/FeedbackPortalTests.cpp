#include <gtest/gtest.h>

#include <QFile>

#include "platform/ResourcePaths.h"
#include "shell/FeedbackPortal.h"

namespace {

constexpr const char* domain = ".feedback.example";

QByteArray portal(const char* url) { return QByteArray("{\"url\": \"") + url + "\"}"; }

TEST(FeedbackPortal, OnlyAnHttpsHostOfThreeLabelsUnderTheServiceDomainIsAPortal) {
    struct Case {
        const char* name;
        QByteArray json;
        bool valid;
    };
    const Case cases[] = {
        {"valid", portal("https://quillory.feedback.example/"), true},
        {"valid, host in capitals", portal("https://Quillory.Feedback.Example/"), true},
        {"path", portal("https://quillory.feedback.example/issues"), false},
        {"two slashes", portal("https://quillory.feedback.example//"), false},
        {"no slash after the host", portal("https://quillory.feedback.example"), false},
        {"http", portal("http://quillory.feedback.example/"), false},
        {"port", portal("https://quillory.feedback.example:443/"), false},
        {"user", portal("https://me@quillory.feedback.example/"), false},
        {"user and password", portal("https://me:secret@quillory.feedback.example/"), false},
        {"query", portal("https://quillory.feedback.example/?from=app"), false},
        {"empty query", portal("https://quillory.feedback.example/?"), false},
        {"fragment", portal("https://quillory.feedback.example/#top"), false},
        {"four labels", portal("https://a.quillory.feedback.example/"), false},
        {"two labels: the service itself", portal("https://feedback.example/"), false},
        {"empty first label", portal("https://.feedback.example/"), false},
        {"reserved www", portal("https://www.feedback.example/"), false},
        {"reserved auth", portal("https://auth.feedback.example/"), false},
        {"reserved help", portal("https://help.feedback.example/"), false},
        {"reserved app", portal("https://app.feedback.example/"), false},
        {"reserved api", portal("https://api.feedback.example/"), false},
        {"reserved admin", portal("https://ADMIN.feedback.example/"), false},
        {"reserved docs", portal("https://docs.feedback.example/"), false},
        {"wrong domain", portal("https://quillory.elsewhere.example/"), false},
        {"domain only as a suffix of a label", portal("https://quillory.myfeedback.example/"), false},
        {"trailing dot", portal("https://quillory.feedback.example./"), false},
        {"not a URL", portal("quillory.feedback.example"), false},
        {"empty file", "", false},
        {"not JSON", "url = https://quillory.feedback.example/", false},
        {"JSON array", "[\"https://quillory.feedback.example/\"]", false},
        {"url not a string", "{\"url\": 42}", false},
        {"url absent", "{\"address\": \"https://quillory.feedback.example/\"}", false},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = FeedbackPortal::validate(c.json, domain);
        EXPECT_EQ(url.has_value(), c.valid) << c.name;
    }
    EXPECT_EQ(FeedbackPortal::validate(portal("https://quillory.feedback.example/"), domain),
              QUrl("https://quillory.feedback.example/"));
}

TEST(FeedbackPortal, ABuildWithoutAServiceDomainHasNoPortal) {
    for (const char* serviceDomain : {"", "feedback.example", ".example", ".a.feedback.example"}) {
        EXPECT_FALSE(FeedbackPortal::validate(portal("https://quillory.feedback.example/"), serviceDomain))
            << serviceDomain;
    }
    // A build without a domain never offers the portal, whatever its files say; one with a domain and a valid
    // portal (-DQUILLORY_FEEDBACK_DOMAIN, -DQUILLORY_FEEDBACK_PORTAL) finds it among its files.
    if (FeedbackPortal::serviceDomain().isEmpty()) {
        EXPECT_FALSE(FeedbackPortal::feedbackURL());
    } else if (QFile::exists(ResourcePaths::dataFile("feedback/portal.json"))) {
        EXPECT_TRUE(FeedbackPortal::feedbackURL());
    }
}

}  // namespace
