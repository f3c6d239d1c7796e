#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <future>
#include <memory>
#include <vector>

#include "ShellTestSupport.h"
#include "shell/SingleInstance.h"
#include "shell/SingleInstanceMessage.h"
#include "shell/SingleInstanceServer.h"
#include "shell/SingleInstanceSocket.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

// Runs the event loop, asleep while nothing happens, and returns how much of one processor it used meanwhile.
double runEventLoop(std::chrono::milliseconds duration) {
    const auto cpuSeconds = [] {
        timespec now{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9);
}

int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size()); }

// Leaves exactly `free` descriptors to the process, until destroyed.
class DescriptorShortage {
public:
    explicit DescriptorShortage(int free) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = rlim_t(openDescriptors() + free + 8);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
            fillers_.push_back(descriptor);
        }
        for (int i = 0; i < free && !fillers_.empty(); ++i) {
            ::close(fillers_.back());
            fillers_.pop_back();
        }
    }
    ~DescriptorShortage() {
        for (int descriptor : fillers_) ::close(descriptor);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> fillers_;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    SingleInstanceOptions shortWaits() const {
        SingleInstanceOptions options;
        options.answerTimeout = 300ms;
        options.idleTimeout = 300ms;
        return options;
    }

    // The running instance answers from the event loop, so the launch waits on another thread meanwhile.
    static bool handOverWhileRunning(SingleInstance& launch, const QList<OpenRequest>& requests) {
        std::future<bool> delivered = std::async(std::launch::async, [&] { return launch.handOver(requests); });
        waitFor([&] { return delivered.wait_for(0s) == std::future_status::ready; });
        return delivered.get();
    }

    template <typename Running>
    static void record(Running& running, QList<QList<OpenRequest>>& received) {
        QObject::connect(&running, &Running::requested,
                         [&received](const QList<OpenRequest>& requests) { received.append(requests); });
    }

    // A server on this thread, which serves only while the test runs the event loop: how it treats launches is
    // seen one event at a time, and not serving at all is a stopped instance.
    std::unique_ptr<SingleInstanceServer> serveHere(const SingleInstanceOptions& options) const {
        auto server = std::make_unique<SingleInstanceServer>(options);
        int error = 0;
        EXPECT_TRUE(server->listen(SingleInstance(folder.path()).socketPath(), error)) << error;
        return server;
    }

    QTemporaryDir folder;  // 0700 and ours
};

TEST_F(SingleInstanceTest, ASecondLaunchHandsItsPathsToTheRunningOne) {
    SingleInstance running(folder.path(), shortWaits());
    ASSERT_TRUE(running.listen());
    QList<QList<OpenRequest>> received;
    record(running, received);

    SingleInstance later(folder.path(), shortWaits());
    EXPECT_FALSE(later.listen()) << "another instance answers";
    // A path with a newline stays one path; one Qt read from bytes that are not UTF-8 arrives as the launch had it.
    const QList<OpenRequest> requests{{"/notes/today.md", 3},
                                      {"/notes/two\nlines.md", std::nullopt},
                                      {QFile::decodeName("/notes/\xff.md"), std::nullopt}};
    ASSERT_TRUE(handOverWhileRunning(later, requests)) << later.errorString().toStdString();
    waitFor([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QList<QList<OpenRequest>>{requests});

    ASSERT_TRUE(handOverWhileRunning(later, {}));
    waitFor([&] { return received.size() == 2; });
    EXPECT_EQ(received.value(1), QList<OpenRequest>{}) << "a launch with nothing to open is still reported";
    EXPECT_EQ(later.errorString(), QString());
}

// The running instance answers from a thread of its own: a launch made while the UI thread is busy (opening a large
// file, say) is answered at once, and its paths wait for the UI thread. Here the UI thread runs no event at all
// while the launch waits.
TEST_F(SingleInstanceTest, ALaunchIsAnsweredWhileTheUIThreadIsBusy) {
    SingleInstanceOptions patient;
    patient.answerTimeout = 30s;
    SingleInstance running(folder.path(), patient);
    ASSERT_TRUE(running.listen());
    QList<QList<OpenRequest>> received;
    record(running, received);

    SingleInstance launch(folder.path(), patient);
    ASSERT_TRUE(launch.handOver({{"/notes/today.md", 2}})) << launch.errorString().toStdString();
    EXPECT_TRUE(received.isEmpty()) << "taken on the UI thread only";
    ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, (QList<QList<OpenRequest>>{{{"/notes/today.md", 2}}}));
}

TEST_F(SingleInstanceTest, AFolderThatIsNotPrivateIsNeverUsed) {
    // A running instance behind each refused folder shows that nothing reaches a socket there either.
    QTemporaryDir behind;
    SingleInstance running(behind.path(), shortWaits());
    ASSERT_TRUE(running.listen());
    QList<QList<OpenRequest>> received;
    record(running, received);

    const QString link = folder.filePath("link");
    ASSERT_TRUE(QFile::link(behind.path(), link));
    SingleInstanceOptions otherUser = shortWaits();
    otherUser.user = ::getuid() + 1;
    struct Case {
        const char* what;
        QString folder;
        SingleInstanceOptions options;
        mode_t mode;
        const char* reason;
    };
    const Case cases[] = {
        {"folder of another user", behind.path(), otherUser, 0700, "belongs to another user"},
        {"0755 folder", behind.path(), shortWaits(), 0755, "is open to other users"},
        {"symbolic link to a private folder", link, shortWaits(), 0700, "is a symbolic link"},
        {"no folder at all", QString(), shortWaits(), 0700, "no private folder"},
    };
    for (const Case& c : cases) {
        ::chmod(QFile::encodeName(behind.path()).constData(), c.mode);
        SingleInstance launch(c.folder, c.options);
        EXPECT_TRUE(launch.listen()) << c.what << ": runs on its own";
        EXPECT_TRUE(launch.errorString().contains(QLatin1String(c.reason)))
            << c.what << launch.errorString().toStdString();
        EXPECT_FALSE(handOverWhileRunning(launch, {{"/secret.md", std::nullopt}})) << c.what;
    }
    ::chmod(QFile::encodeName(behind.path()).constData(), 0700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(SingleInstanceTest, WhatAnInstanceThatEndedLeftAtTheSocketIsReplaced) {
    const QString socket = SingleInstance(folder.path()).socketPath();
    {
        int error = 0;
        const SingleInstanceSocket ended = SingleInstanceSocket::listenAt(socket, error);
        ASSERT_TRUE(ended.isValid()) << error;
    }  // closed without removing its file, as after a crash
    ASSERT_TRUE(QFile::exists(socket));
    for (const bool regularFile : {false, true}) {
        if (regularFile) {
            QFile stale(socket);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        }
        SingleInstance instance(folder.path(), shortWaits());
        EXPECT_TRUE(instance.listen());
        EXPECT_EQ(instance.errorString(), QString());
        SingleInstance later(folder.path(), shortWaits());
        EXPECT_TRUE(handOverWhileRunning(later, {})) << later.errorString().toStdString();
    }
    EXPECT_FALSE(QFile::exists(socket)) << "removed by the instance that made it";
}

TEST_F(SingleInstanceTest, NobodyRunningMeansNoHandOver) {
    SingleInstance launch(folder.path(), shortWaits());
    EXPECT_FALSE(launch.handOver({{"/x.md", std::nullopt}}));
    EXPECT_TRUE(launch.errorString().contains(QLatin1String("cannot reach"))) << launch.errorString().toStdString();
}

TEST_F(SingleInstanceTest, AStoppedInstanceDoesNotSwallowALaunch) {
    const std::unique_ptr<SingleInstanceServer> running = serveHere(shortWaits());
    QList<QList<OpenRequest>> received;
    record(*running, received);

    // The server shares this thread and cannot answer while the launch waits: as good as stopped.
    SingleInstance launch(folder.path(), shortWaits());
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(launch.handOver({{"/notes/today.md", std::nullopt}}));
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_TRUE(launch.errorString().contains(QLatin1String("did not answer within 0.3 s")))
        << launch.errorString().toStdString();

    // Resumed, it finds the request of a launch that gave up and opened the file itself: taking it too would
    // open the file twice. It serves the next launch, which it takes after the one before.
    EXPECT_TRUE(handOverWhileRunning(launch, {})) << "and it serves the next launch";
    waitFor([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QList<QList<OpenRequest>>{{}});
}

TEST_F(SingleInstanceTest, ConnectionsThatSayNothingOrSomethingElseAreClosed) {
    SingleInstance running(folder.path(), shortWaits());
    ASSERT_TRUE(running.listen());
    QList<QList<OpenRequest>> received;
    record(running, received);

    for (const QByteArray& sent : {QByteArray(), QByteArray("quillory-open 1\n[{\"path\""), QByteArray("not ours\n"),
                                   QByteArray("quillory-open 2\n[]\n"), QByteArray(2 << 20, '[')}) {
        int error = 0;
        const SingleInstanceSocket client = SingleInstanceSocket::connectTo(running.socketPath(), error);
        ASSERT_TRUE(client.isValid()) << error;
        ::send(client.descriptor(), sent.constData(), sent.size(), MSG_NOSIGNAL);
        bool closedWithoutAnswer = false;
        waitFor([&] {
            char answer[8];
            const ssize_t size = ::recv(client.descriptor(), answer, sizeof answer, MSG_DONTWAIT);
            closedWithoutAnswer = size == 0 || (size < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            return size >= 0 || closedWithoutAnswer;
        });
        EXPECT_TRUE(closedWithoutAnswer) << "after: " << sent.left(30).toStdString();
    }
    SingleInstance later(folder.path(), shortWaits());
    EXPECT_TRUE(handOverWhileRunning(later, {{"/ok.md", std::nullopt}}));
    waitFor([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, (QList<QList<OpenRequest>>{{{"/ok.md", std::nullopt}}}));
}

TEST_F(SingleInstanceTest, ALaunchOfAnotherUserIsRefused) {
    SingleInstanceOptions otherUser = shortWaits();
    otherUser.user = ::getuid() + 1;
    SingleInstanceServer server(otherUser);
    int error = 0;
    ASSERT_TRUE(server.listen(SingleInstance(folder.path()).socketPath(), error)) << error;
    int received = 0;
    QObject::connect(&server, &SingleInstanceServer::requested, [&received] { ++received; });

    SingleInstance launch(folder.path(), shortWaits());
    EXPECT_FALSE(handOverWhileRunning(launch, {{"/x.md", std::nullopt}}));
    EXPECT_TRUE(launch.errorString().contains(QLatin1String("refused"))) << launch.errorString().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

TEST_F(SingleInstanceTest, IdleLaunchesGetAFewPlacesAndDoNotKeepTheInstanceBusy) {
    SingleInstanceOptions options;
    options.idleTimeout = 10s;  // longer than the test: the cap, not the timeout, bounds them here
    const std::unique_ptr<SingleInstanceServer> running = serveHere(options);
    const QString socket = SingleInstance(folder.path()).socketPath();

    std::vector<SingleInstanceSocket> idle;
    for (int i = 0; i < 500; ++i) {
        int error = 0;
        idle.push_back(SingleInstanceSocket::connectTo(socket, error));
        ASSERT_TRUE(idle.back().isValid()) << i << ": " << error;
    }
    {
        // Room for the places and a few more: without the cap the instance would run out of descriptors.
        const DescriptorShortage shortage(40);
        const int before = openDescriptors();
        EXPECT_TRUE(waitFor([&] { return openDescriptors() - before >= options.connectionLimit; }));
        EXPECT_LT(runEventLoop(400ms), 0.5);
        EXPECT_EQ(openDescriptors() - before, options.connectionLimit) << "connections served at once";
    }
    idle.clear();
    SingleInstance later(folder.path(), shortWaits());
    EXPECT_TRUE(handOverWhileRunning(later, {})) << later.errorString().toStdString();
}

TEST_F(SingleInstanceTest, AFailedAcceptDoesNotStopTheInstance) {
    const std::unique_ptr<SingleInstanceServer> running = serveHere(shortWaits());
    const QString socket = SingleInstance(folder.path()).socketPath();
    QList<QList<OpenRequest>> received;
    record(*running, received);

    SingleInstanceSocket client;
    {
        // One descriptor left, and the launch takes it: the instance's accept fails until descriptors free up.
        const DescriptorShortage shortage(1);
        int error = 0;
        client = SingleInstanceSocket::connectTo(socket, error);
        ASSERT_TRUE(client.isValid()) << error;
        ASSERT_EQ(::open("/dev/null", O_RDONLY), -1) << "no descriptor left";
        EXPECT_LT(runEventLoop(300ms), 0.5) << "waits for descriptors without spinning";
        EXPECT_TRUE(QFile::exists(socket)) << "still listening";
    }
    const QByteArray message = SingleInstanceMessage::encode({{"/late.md", 2}});
    ASSERT_EQ(::send(client.descriptor(), message.constData(), message.size(), MSG_NOSIGNAL), message.size());
    waitFor([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, (QList<QList<OpenRequest>>{{{"/late.md", 2}}}));
    char answer[8] = {};
    EXPECT_EQ(::recv(client.descriptor(), answer, sizeof answer, MSG_DONTWAIT), 3);
    EXPECT_STREQ(answer, SingleInstanceMessage::acknowledgement);
}

}  // namespace
