#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>
#include <vector>

#include "preview/PreviewEngine.h"

namespace {

// The engine's settings live in the environment only while it starts: programs the application starts
// later must find the environment as the user left it.
TEST(PreviewEngineTest, SetsTheEnginesEnvironmentOnlyWhileItStarts) {
    const char* const names[] = {"QTWEBENGINE_CHROMIUM_FLAGS", "MALLOC_TRIM_THRESHOLD_", "QT_XCB_GL_INTEGRATION"};
    std::vector<std::optional<QByteArray>> before;  // put back at the end for the tests that follow
    for (const char* name : names)
        before.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);

    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--user-flag");
    qputenv("MALLOC_TRIM_THRESHOLD_", "4096");  // the user's own value is kept
    qunsetenv("QT_XCB_GL_INTEGRATION");
    {
        const PreviewEngine engine;
        EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "none");
        EXPECT_EQ(qgetenv("MALLOC_TRIM_THRESHOLD_"), "4096");
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        EXPECT_TRUE(flags.startsWith("--js-flags=")) << flags.constData();
        EXPECT_TRUE(flags.endsWith(" --user-flag")) << "the user's flags come last and win";
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
    EXPECT_EQ(qgetenv("MALLOC_TRIM_THRESHOLD_"), "4096");
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--user-flag");

    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i])
            qputenv(names[i], *before[i]);
        else
            qunsetenv(names[i]);
    }
}

}  // namespace
