#include "RenderedCopy.h"

#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QPromise>
#include <QTextDocument>
#include <QThreadPool>
#include <memory>

QMimeData* RenderedCopy::mimeData(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    auto* data = new QMimeData;
    data->setHtml(html);
    // Non-breaking spaces, which the HTML keeps for its layout, read as spaces in plain text.
    data->setText(document.toPlainText().replace(QChar::Nbsp, u' '));
    return data;
}

void RenderedCopy::copy(const QString& html) {
    const quint64 copy = ++latest;
    // The result owns the data until the clipboard takes it, so a copy abandoned on the way frees it.
    auto promise = std::make_shared<QPromise<std::unique_ptr<QMimeData>>>();
    auto* made = new QFutureWatcher<std::unique_ptr<QMimeData>>(this);
    connect(made, &QFutureWatcherBase::finished, this, [this, made, copy] {
        made->deleteLater();
        std::unique_ptr<QMimeData> data = made->future().takeResult();
        if (copy != latest) return;
        // The clipboard lives on the UI thread: the data moves there before it takes it.
        QGuiApplication::clipboard()->setMimeData(data.release());
        Q_EMIT copied();
    });
    made->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, html, ui = thread()] {
        std::unique_ptr<QMimeData> data(mimeData(html));
        data->moveToThread(ui);
        promise->addResult(std::move(data));
        promise->finish();
    });
}
