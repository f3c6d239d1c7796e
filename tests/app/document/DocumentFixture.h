#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>

#include "document/MarkdownDocument.h"
#include "document/MarkdownDocumentController.h"
#include "shell/Alerts.h"
#include "shell/Settings.h"
#include "source/SourceView.h"
#include "support/TestSupport.h"
#include "window/EditorWindow.h"

// A temporary folder for files, captured alerts with scripted answers, short delays, and no document left open.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows open in source mode: these tests need no rendered preview.
        Settings::make().setValue(QStringLiteral("mode"), 0);
        // Quick to notice, quick to journal; no progress window unless a test asks for one.
        controller.setTimings({.journalDelay = 20, .watchDelay = 10, .progressDelay = 60'000});
        Alerts::capture(
            [this](const QString& message, const QString& detail) { errors.push_back(message + "\n" + detail); },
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
        Alerts::captureOverwrites([this](const QString& name) {
            overwriteAsked.push_back(name);
            return overwrite;
        });
    }

    void TearDown() override {
        waitForOpenings();
        answers.clear();
        revert = true;
        MarkdownDocumentController::shared().closeAll();
        controller.stopJournal();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.setTimings({});
        Alerts::capture({}, {});
        Alerts::captureOverwrites({});
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    // The recovery folder of the tests that start the journal (saves in place keep their records there).
    QString recoveryRoot() const { return state.path() + QStringLiteral("/quillory/recovery"); }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // Every file under `root` but the recovery journal's session locks (a running journal holds one).
    static QStringList filesUnder(const QString& root) {
        QStringList found;
        for (QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString file = it.next();
            if (!file.endsWith(QStringLiteral(".lock"))) found << file;
        }
        return found;
    }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The document of `file`, read now, with its window.
    MarkdownDocument* open(const QString& file) {
        const Result<MarkdownDocument*> opened = controller.openDocument(QUrl::fromLocalFile(file));
        EXPECT_TRUE(opened) << opened.error().toStdString();
        MarkdownDocument* document = opened ? opened.value() : nullptr;
        if (document && !document->windowController()) document->makeWindowControllers();
        return document;
    }

    static void type(MarkdownDocument* document, const QString& text) {
        document->windowController()->text()->insert(text);
    }

    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Files are read off the UI thread: waits until every read has reached its document (or its alert).
    void waitForOpenings() {
        // A read of the largest file takes seconds under the sanitizers on a busy machine.
        waitUntil([this] { return !controller.isOpening(); }, 60'000);
        settle();
    }

    // Runs the event loop until `done` holds, for `limit` milliseconds at most; whether it holds.
    static bool waitUntil(const std::function<bool()>& done, int limit = patience) { return waitFor(done, limit); }

    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    QTemporaryDir folder;
    QTemporaryDir state;
    std::vector<QString> errors;
    std::vector<QString> asked;
    std::deque<Alerts::SaveChoice> answers;
    bool revert = true;  // the answer to "revert to the saved version?"
    std::vector<QString> overwriteAsked;
    Alerts::OverwriteChoice overwrite = Alerts::OverwriteChoice::cancel;  // the answer to "changed since you opened it"
};
