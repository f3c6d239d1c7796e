#include "window/InputMethodHandOver.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

namespace InputMethodHandOver {

bool focusTakesInputMethod() {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

bool offer(const QKeyEvent& key) {
    if (!focusTakesInputMethod()) return false;
    QPlatformInputContext* context = QGuiApplicationPrivate::platformIntegration()->inputContext();
    // Qt hands the method the window system's key as it stands, its native codes included.
    return context && context->isValid() && context->filterEvent(&key);
}

}  // namespace InputMethodHandOver
