#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// Whether the person just acted in the preview: the input events that reach the web view's widgets,
// which the application sees and a script in the page cannot make. The page may ask for what only a
// person should cause (opening a link, copying, editing the source) only within a second of one, and
// may open one link outside the application per action.
class PreviewInput : public QObject {
    Q_OBJECT
public:
    // Watches `view` and every widget it gets (its focus proxy is made and remade by the engine).
    explicit PreviewInput(QWidget* view);

    // An action within the last second.
    bool recent() const;
    // True once per action, while it is recent: the turn of one external open.
    bool takeOpen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QElapsedTimer last;
    bool open = false;
};
