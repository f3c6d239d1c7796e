#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <cstdint>

class Preview;
class PreviewHost;

// The object "editor" the page talks to over the web channel. Every message is a JSON object about
// one rendering; those without the page's secret or whose revision is not the editor's current one are
// dropped, as is anything malformed. Nothing here trusts the page beyond what the message asks, and what
// only a person should cause (editing the source, copying, opening links) is done only in answer to
// an action of theirs in the preview, at most one opened link per action.
class PreviewBridge : public QObject {
    Q_OBJECT
public:
    PreviewBridge(Preview& preview, PreviewHost& owner);

    // A message from the page: {"action": …, "revision": …, …}.
    Q_INVOKABLE void post(const QJsonValue& message);
    // The answer to an awaited script: the token the script was given, success, its value.
    Q_INVOKABLE void reply(const QJsonValue& request, const QJsonValue& ok, const QJsonValue& value);

private:
    void cursor(const QJsonObject& message, int64_t revision);
    void toggle(const QJsonObject& message);
    void patch(const QJsonObject& message);
    void link(const QJsonObject& message);
    void image(const QJsonObject& message, int64_t revision);

    Preview& preview;
    PreviewHost& owner;
};
