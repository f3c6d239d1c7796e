#pragma once

#include <QString>
#include <QUrl>

#include "shell/Responder.h"

class DocumentController;

// An open document as the layers below the documents see it: the file it belongs to, the name it shows, and
// the controller that keeps it. In the focus chain it follows its editor window.
class Document : public Responder {
public:
    // None while untitled.
    virtual QUrl fileURL() const = 0;
    virtual QString displayName() const = 0;
    virtual DocumentController& controller() const = 0;
};
