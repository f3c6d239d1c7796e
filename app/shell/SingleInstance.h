#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include "shell/OpenRequest.h"
#include "shell/SingleInstanceOptions.h"

// One running instance per user: the first launch listens on a local socket in a folder private to the user; a
// later launch hands its open requests over and exits once the running instance has answered that it took them.
// The running instance answers from a thread of its own, so a UI thread busy for seconds never makes a launch give up
// and open a second instance; the requests reach the UI thread when it is free.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // `folder` holds the socket; it is used only while it is private to `options.user` (empty: there is none).
    explicit SingleInstance(QString folder, SingleInstanceOptions options = {}, QObject* parent = nullptr);
    // Stops serving: the socket file goes with the server.
    ~SingleInstance() override;
    // The runtime folder, or a private one made in the temporary folder; empty when neither can be had.
    static QString defaultFolder();
    QString socketPath() const;

    // True when this process is to open its own paths: it is now the running instance, or it runs beside it
    // because there is no private folder (errorString() says so). False when another instance answers on the
    // socket. A socket left behind by an instance that ended without removing it is replaced.
    bool listen();
    // Sends the requests to the running instance and waits for its answer; false (and errorString() says why)
    // when it could not be reached, refused them or did not answer in time: the caller then opens them itself.
    bool handOver(const QList<OpenRequest>& requests);
    // What went wrong in the last listen() or handOver(), as a sentence for standard error; empty when nothing.
    QString errorString() const { return error_; }

Q_SIGNALS:
    // Requests handed over by a later launch (empty when it was started with nothing to open).
    void requested(const QList<OpenRequest>& requests);

private:
    bool folderIsPrivate();

    QString folder_;
    SingleInstanceOptions options_;
    QString error_;
    QThread serving_;
};
