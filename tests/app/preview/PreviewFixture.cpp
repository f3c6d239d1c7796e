/*
 * Registers the object as the desktop's handler for each given scheme and unregisters it when
 * destroyed.
 */
#include "PreviewFixture.h"

#include <QDesktopServices>

Opened::Opened(QStringList schemes) : schemes(std::move(schemes)) {
    for (const QString& scheme : this->schemes) QDesktopServices::setUrlHandler(scheme, this, "open");
}

Opened::~Opened() {
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}
