#pragma once

#include "shell/Alerts.h"
#include "document/MarkdownDocumentController.h"
#include "document/MarkdownDocument.h"
#include "shell/Settings.h"
#include "window/EditorWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>

// A temporary folder for files, captured alerts with scripted answers, and no document left open.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows open in source mode: these tests need no rendered preview.
        Settings::make().setValue(QStringLiteral("mode"), 0);
        Alerts::capture([this](const QString& message, const QString& detail) { errors.push_back(message + "\n" + detail); },
                        [this](const QString& name) {
                            asked.push_back(name);
                            if (answers.empty()) return Alerts::SaveChoice::discard;
                            const Alerts::SaveChoice answer = answers.front();
                            answers.pop_front();
                            return answer;
                        },
                        [this](const QString& name) {
                            asked.push_back(name);
                            return revert;
                        });
    }

    void TearDown() override {
        waitForOpenings();
        answers.clear();
        revert = true;
        MarkdownDocumentController::shared().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Alerts::capture({}, {});
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Files are read off the UI thread: waits until every read has reached its document (or its alert).
    void waitForOpenings() {
        waitUntil([this] { return !controller.isOpening(); });
        settle();
    }

    // Runs the event loop until `done` holds, for five seconds at most; whether it holds.
    template <class Condition>
    static bool waitUntil(Condition done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    QTemporaryDir folder;
    std::vector<QString> errors;
    std::vector<QString> asked;
    std::deque<Alerts::SaveChoice> answers;
    bool revert = true;  // the answer to "revert to the saved version?"
};
