/*
 * Puts an empty, focusable widget into the host's reader and deletes it once: the QPointer is null
 * after the first close.
 */
#include "BlankPreview.h"

#include <QLayout>

BlankPreview::BlankPreview(PreviewHost& host) : host_(host), view_(new QWidget(host.reader())) {
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setAutoFillBackground(true);
    view_->setBackgroundRole(QPalette::Base);
    host.reader()->layout()->addWidget(view_);
}

BlankPreview::~BlankPreview() { close(); }

void BlankPreview::close() { delete view_; }
