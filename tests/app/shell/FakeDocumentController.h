/*
 * A document controller that opens nothing: it notes requests in public lists and counters, and
 * answers queries from fields that a test sets beforehand. openURLs stores its batch and then
 * sends each URL through openFile, so a batched URL appears in both batches and opened, while a
 * direct openFile call leaves batches alone. Methods that return an EditorWindow return null.
 */
#pragma once

#include <QStringList>

#include "shell/DocumentController.h"

// Records what the application asks of the document side.
class FakeDocumentController final : public DocumentController {
public:
    QList<QUrl> recent;
    QList<QList<QUrl>> batches;  // openURLs calls
    QList<QUrl> opened;
    // Runs parallel to opened: entry i is the line asked for with URL i. It is nullopt when none
    // was given, as for URLs that come through openURLs.
    QList<std::optional<qint64>> lines;
    int untitled = 0;
    int panels = 0;
    QList<QuickMode> shownPanels;
    int savedAll = 0;
    bool edited = false;

    EditorWindow* activeEditor() const override { return nullptr; }
    void openURLs(const QList<QUrl>& urls, EditorWindow* from) override {
        batches.append(urls);
        for (const QUrl& url : urls) openFile(url, from, std::nullopt);
    }
    void openFile(const QUrl& url, EditorWindow*, std::optional<qint64> line,
                  const std::function<void(EditorWindow*)>& = {}) override {
        opened.append(url);
        lines.append(line);
    }
    void openNewFile(const QUrl& url, EditorWindow*) override { created.append(url); }
    void panel(bool, EditorWindow*) override { ++panels; }
    void attachFolder(EditorWindow&, const QUrl&) override {}
    void showPanel(QuickMode mode) override { shownPanels.append(mode); }
    QList<QUrl> created;
    EditorWindow* newTab(EditorWindow*) override {
        ++untitled;
        return nullptr;
    }
    bool close(Document&) override { return true; }
    bool askToSaveAll() override { return true; }
    void openTemplate(const QByteArray&, const QString& name) override { templates.append(name); }
    QStringList templates;
    void saveAllDocuments() override { ++savedAll; }
    bool hasEditedDocuments() const override { return edited; }
    QList<QUrl> recentDocuments() const override { return recent; }
    void clearRecentDocuments() override { recent.clear(); }
};
