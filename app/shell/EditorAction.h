#pragma once

#include <EditorCore/Editing.h>

#include <QString>
#include <utility>
#include <variant>

#include "shell/Conversion.h"

// What an extra command does. Cases with a payload come first; `insertTemplate` is the case named `template`
// elsewhere (a C++ keyword).
class EditorAction {
public:
    // clang-format off
    enum class Kind {
        line, wrap, insertTemplate, insert, convert, create,
        sidebar, focusTree, refresh, collapse, detach, reveal, copyPath, copyName, selectLine, selectWord,
        selectParagraph, nextMatch, allMatches, clearCursors, splitCursors, first, last, nextHeading,
        previousHeading, nextTask, previousTask, nextTab, previousTab, lineNumbers, spelling, stats, copyHTML,
        pasteLink, date, time, today, wordWrap
    };
    // clang-format on

    // A case without a payload.
    constexpr EditorAction(Kind kind) : kind_(kind) {}  // NOLINT: implicit, like the payload-less enum cases
    static EditorAction line(EditorCore::LineAction action) { return {Kind::line, action}; }
    static EditorAction wrap(const QString& left, const QString& right) { return {Kind::wrap, std::pair(left, right)}; }
    static EditorAction insertTemplate(int index) { return {Kind::insertTemplate, index}; }
    static EditorAction insert(const QString& text) { return {Kind::insert, text}; }
    static EditorAction convert(Conversion conversion) { return {Kind::convert, conversion}; }
    static EditorAction create(bool folder) { return {Kind::create, folder}; }

    Kind kind() const { return kind_; }
    // Payload accessors; each is valid only for its own case.
    EditorCore::LineAction lineAction() const { return std::get<EditorCore::LineAction>(payload_); }
    QString left() const { return std::get<Markers>(payload_).first; }
    QString right() const { return std::get<Markers>(payload_).second; }
    int templateIndex() const { return std::get<int>(payload_); }
    QString text() const { return std::get<QString>(payload_); }
    Conversion conversion() const { return std::get<Conversion>(payload_); }
    bool createsFolder() const { return std::get<bool>(payload_); }

    friend bool operator==(const EditorAction&, const EditorAction&) = default;

private:
    using Markers = std::pair<QString, QString>;
    using Payload = std::variant<std::monostate, EditorCore::LineAction, Markers, int, QString, Conversion, bool>;
    EditorAction(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    Payload payload_;
};
