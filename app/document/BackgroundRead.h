#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "document/FileReader.h"

class QProgressDialog;
class QWidget;

// One file read on a thread of its own, so that a slow disk or a large file never holds up the windows. Past a
// delay (a second) a progress window shows, whose Cancel stops the read. The result reaches `done` on the UI thread,
// unless the read was cancelled or this object was destroyed first; the object deletes itself after. Nothing waits for
// the thread: a read stuck in a blocking call (a file on a hung network share) is left to it, at quit too.
class BackgroundRead final : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const Result<FileContents>& result)>;
    using Read = std::function<Result<FileContents>(ReadProgress* progress)>;

    // Reads the file at `path`. `label` is the progress window's text ("Opening “notes.md”…"); `progressParent` its
    // window, if any.
    BackgroundRead(const QString& path, QString label, QWidget* progressParent, int progressDelay, QObject* parent);
    // Runs `read` on the thread.
    BackgroundRead(Read read, QString label, QWidget* progressParent, int progressDelay, QObject* parent);
    ~BackgroundRead() override;

    void start(Done done);
    void cancel();

    // Reads running now, across the program: tests wait for them.
    static int running();

private:
    struct Shared;

    void showProgress();
    void updateProgress();
    void deliver(const Result<FileContents>& result);

    Read read_;
    QString label_;
    QPointer<QWidget> progressParent_;
    std::shared_ptr<Shared> shared_;
    Done done_;
    QTimer progressDelay_;
    QTimer progressUpdates_;
    QProgressDialog* progress_ = nullptr;
};
