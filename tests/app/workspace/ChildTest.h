#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>

// Runs one test of this test program in a process of its own, for what shows only as a program ends: the child test
// skips itself unless the variable `role` is set. The child ends as every program of ours does, through the
// application object and the static objects.
namespace ChildTest {

inline bool isChild(const char* role) { return qEnvironmentVariableIsSet(role); }

struct Ending {
    bool ended = false;  // within the deadline
    int exitCode = -1;
    QString output;
};

inline Ending run(const char* test, const char* role) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(role, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=%1").arg(test)});
    Ending ending;
    if (!child.waitForStarted(30'000)) return ending;
    ending.ended = child.waitForFinished(30'000);
    if (!ending.ended) {
        child.kill();
        child.waitForFinished(30'000);
    }
    ending.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    ending.output = QString::fromUtf8(child.readAllStandardOutput());
    return ending;
}

}  // namespace ChildTest
