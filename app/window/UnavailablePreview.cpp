/*
 * Stands in for the preview with a centred, wrapping label in the reader pane.
 */
#include "window/UnavailablePreview.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "shell/Localization.h"

UnavailablePreview::UnavailablePreview(QWidget& reader)
    : label_(new QLabel(Localization::text("The preview is not available: its module could not be loaded."), &reader)) {
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setEnabled(false);  // drawn in the placeholder colour
    if (!reader.layout()) {
        auto* layout = new QVBoxLayout(&reader);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    reader.layout()->addWidget(label_);
}

UnavailablePreview::~UnavailablePreview() { close(); }

QWidget* UnavailablePreview::view() const { return label_; }

// The QPointer turns null once the label is gone, deleted here or by its parent, so a second
// close() deletes nothing.
void UnavailablePreview::close() { delete label_.data(); }
