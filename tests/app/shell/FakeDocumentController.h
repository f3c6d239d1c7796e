#pragma once

#include <QAction>
#include <QStringList>

#include "shell/DocumentController.h"

// Records what the application asks of the document side.
class FakeDocumentController final : public DocumentController {
public:
    QList<QUrl> recent;
    QList<QList<QUrl>> batches;  // openURLs calls
    QList<QUrl> opened;
    QList<std::optional<int>> lines;
    int untitled = 0;
    QStringList handles{"newFile:", "saveAllDocuments:"};
    QStringList performed;

    void openURLs(const QList<QUrl>& urls) override {
        batches.append(urls);
        for (const QUrl& url : urls) openFile(url, std::nullopt);
    }
    void openFile(const QUrl& url, std::optional<int> line) override {
        opened.append(url);
        lines.append(line);
    }
    void newUntitledDocument() override { ++untitled; }
    QList<QUrl> recentDocuments() const override { return recent; }
    void clearRecentDocuments() override { recent.clear(); }

    bool respondsTo(const QString& action) const override { return handles.contains(action); }
    void perform(QAction* item) override { performed.append(item->property("action").toString()); }
};
