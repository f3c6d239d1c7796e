#pragma once

// What the File menu asks of the document of the focused editor.
class DocumentMenuTarget {
public:
    virtual ~DocumentMenuTarget() = default;

    virtual bool save() = 0;
    virtual bool saveAs() = 0;
    // Revert to Saved: only a saved document with edits has something to go back to.
    virtual bool canRevert() const = 0;
    // Asks first: the edits it throws away cannot be undone.
    virtual void confirmRevert() = 0;
};
