#pragma once

// One link of the focus chain that menu commands travel: the focused widget and its ancestors, each followed by
// its own next responders (a document window's editor, the editor's document), then the application. A command
// is handled by the first link that plays its role (TextMenuTarget, EditorMenuTarget, DocumentMenuTarget or the
// Application); see CommandRow.
class Responder {
public:
    virtual ~Responder() = default;

    // The responder that follows this one before the chain climbs to the parent widget.
    virtual Responder* nextResponder() const { return nullptr; }
};
