#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "shell/SingleInstance.h"

namespace {

void processEventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir directory;
    QString socket = directory.filePath("quillory.socket");
};

TEST_F(SingleInstanceTest, ASecondLaunchHandsItsPathsToTheRunningOne) {
    SingleInstance running(socket);
    ASSERT_TRUE(running.listen());
    std::optional<QList<OpenRequest>> received;
    QObject::connect(&running, &SingleInstance::requested,
                     [&received](const QList<OpenRequest>& requests) { received = requests; });

    SingleInstance later(socket);
    EXPECT_FALSE(later.listen()) << "another instance answers";
    const QList<OpenRequest> requests{{"/notes/today.md", 3}, {"/notes", std::nullopt}};
    ASSERT_TRUE(later.handOver(requests));
    processEventsUntil([&] { return received.has_value(); });
    EXPECT_EQ(received, requests);

    received.reset();
    ASSERT_TRUE(SingleInstance(socket).handOver({}));
    processEventsUntil([&] { return received.has_value(); });
    EXPECT_EQ(received, QList<OpenRequest>{}) << "a launch with nothing to open is still reported";
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedInstanceDoesNotBlockStartUp) {
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance instance(socket);
    EXPECT_TRUE(instance.listen());
    EXPECT_TRUE(SingleInstance(socket).handOver({}));
}

TEST_F(SingleInstanceTest, NobodyRunningMeansNoHandOver) {
    EXPECT_FALSE(SingleInstance(socket).handOver({{"/x.md", std::nullopt}}, 200));
}

TEST_F(SingleInstanceTest, MalformedMessagesAreDropped) {
    SingleInstance running(socket);
    ASSERT_TRUE(running.listen());
    int received = 0;
    QObject::connect(&running, &SingleInstance::requested, [&received](const QList<OpenRequest>&) { ++received; });
    for (const QByteArray& message :
         {QByteArray("not json"), QByteArray(R"([{"path": "relative"}])"), QByteArray(2 << 20, '[')}) {
        QLocalSocket client;
        client.connectToServer(socket);
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(message);
        client.waitForBytesWritten(1000);
        client.disconnectFromServer();
        QCoreApplication::processEvents();
    }
    // A valid message afterwards still arrives, so the server survived the bad ones.
    ASSERT_TRUE(SingleInstance(socket).handOver({{"/ok.md", std::nullopt}}));
    processEventsUntil([&] { return received > 0; });
    EXPECT_EQ(received, 1);
}

}  // namespace
