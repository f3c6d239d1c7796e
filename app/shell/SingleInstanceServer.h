#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>

#include "shell/OpenRequest.h"
#include "shell/SingleInstanceOptions.h"
#include "shell/SingleInstanceSocket.h"

// The running instance's end of the hand-over: listens at a path, serves a few launches at a time, answers
// each once it has taken the paths, and keeps listening through failures (a full descriptor table, a client
// that goes silent). The socket file is removed on destruction when it is still this server's. It serves on the
// thread it lives on, and may be moved to another one once listening.
class SingleInstanceServer final : public QObject {
    Q_OBJECT

public:
    explicit SingleInstanceServer(const SingleInstanceOptions& options, QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    // False with errno in `error` when the path cannot be bound.
    bool listen(const QString& path, int& error);

Q_SIGNALS:
    // Emitted from the event loop after the launch was answered, so a dialog that opening raises cannot hold up
    // the answer.
    void requested(const QList<OpenRequest>& requests);

private:
    void acceptPending();
    void serve(SingleInstanceSocket socket);
    void take(const QList<OpenRequest>& requests);
    void updateAccepting();

    SingleInstanceOptions options_;
    QString path_;
    struct stat bound_ {};
    SingleInstanceSocket listener_;
    // Children, so that they move with the server to its thread. The notifier goes before the descriptor closes.
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer* retry_;
    int connections_ = 0;
};
