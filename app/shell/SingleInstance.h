#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "shell/OpenRequest.h"

class QLocalServer;

// One running instance per user: the first launch listens on a local socket; a later launch hands its open
// requests over and exits.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // `socketName` is a full path; defaultSocketName() is the one per user in the runtime directory.
    explicit SingleInstance(QString socketName, QObject* parent = nullptr);
    static QString defaultSocketName();

    // True when this process is now the running instance; false when another one answers on the socket. A
    // socket left behind by a crashed instance is removed.
    bool listen();
    // Sends the requests to the running instance; false when it could not be reached.
    bool handOver(const QList<OpenRequest>& requests, int timeoutMilliseconds = 3000) const;

Q_SIGNALS:
    // Requests handed over by a later launch (empty when it was started with nothing to open).
    void requested(const QList<OpenRequest>& requests);

private:
    void accept();

    QString socketName_;
    QLocalServer* server_ = nullptr;
};
