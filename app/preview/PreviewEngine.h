#pragma once

#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

// How the web engine behind every preview runs. The engine reads most of it from the environment as it
// starts, so an instance sets those variables for its lifetime and then puts back what was there:
// programs the application starts later (a browser for a link, a file manager) must not inherit them.
// Make one around the creation of the first web engine profile; PreviewScheme::profile() does.
class PreviewEngine {
public:
    PreviewEngine();
    ~PreviewEngine();
    PreviewEngine(const PreviewEngine&) = delete;
    PreviewEngine& operator=(const PreviewEngine&) = delete;

private:
    void set(const char* name, const QByteArray& value);

    std::vector<std::pair<const char*, std::optional<QByteArray>>> previous;
};
