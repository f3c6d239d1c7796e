#include "BlankPreview.h"

#include <QLayout>

BlankPreview::BlankPreview(QWidget& reader) : view_(new QWidget(&reader)) {
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setAutoFillBackground(true);
    view_->setBackgroundRole(QPalette::Base);
    reader.layout()->addWidget(view_);
}

BlankPreview::~BlankPreview() { close(); }

void BlankPreview::close() { delete view_; }
