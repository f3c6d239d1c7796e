/*
 * Lets a person rebind a command by pressing keys, and puts commands back to their table chords.
 * capture() installs a resolver on the window; its answer comes back through the event loop to
 * answered(), which ends the capture, passes the keys to change() and emits finished. change(),
 * reset() and resetAll() are static and work without a capture, returning false when nothing was
 * changed.
 */
#include "quickpanel/ChordEditor.h"

#include <QAction>
#include <QWidget>

#include "platform/KeyNames.h"
#include "shell/Alerts.h"
#include "shell/Application.h"
#include "shell/CommandChords.h"
#include "shell/DesktopChords.h"
#include "shell/KeyEquivalent.h"
#include "shell/Localization.h"
#include "shell/ShortcutResolver.h"

namespace {

QString shown(const KeyEquivalent& key) { return KeyNames::render(key.chord()); }

QString titleOf(const QAction* item) { return item->text(); }

// A change that could not be saved holds until the program ends; the person is told why.
bool changed(QWidget* parent, bool saved, const CommandChords& chords) {
    if (!saved)
        Alerts::showError(parent, Localization::text("Your shortcuts could not be saved"), chords.errorString());
    return true;
}

}  // namespace

ChordEditor::ChordEditor(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

ChordEditor::~ChordEditor() = default;

// Without an application, item or window this returns silently: no capture starts and finished is
// not emitted.
void ChordEditor::capture(QAction* item) {
    Application* application = Application::instance();
    if (!application || !item || !window_) return;
    item_ = item;
    QPointer<ChordEditor> self(this);
    // The deleter is assigned along with the pointer, since resolver_ starts with a null one. It
    // defers deletion, so a resolver is not destroyed while its own code may still be running. The
    // callback holds a QPointer because the queued call can outlive the editor.
    resolver_ = {new ShortcutResolver(application->catalog(), window_,
                                      [self](const ShortcutResolver::Answer& answer) {
                                          // Out of the resolver's event filter before any question is asked.
                                          if (self)
                                              QMetaObject::invokeMethod(
                                                  self,
                                                  [self, answer] {
                                                      if (self) self->answered(answer);
                                                  },
                                                  Qt::QueuedConnection);
                                      }),
                 [](ShortcutResolver* resolver) { resolver->deleteLater(); }};
}

void ChordEditor::answered(const ShortcutResolver::Answer& answer) {
    // An answer still queued when cancel() ran finds no resolver and is dropped, as
    // finished(false) has already been emitted.
    if (!resolver_) return;
    // Cleared before change() opens its dialogs, so isCapturing() is false while they ask and a
    // cancel() in that time emits no second finished.
    resolver_.reset();
    // Escape, or an item deleted since capture(), counts as no change.
    const bool changed = !answer.escape && item_ && change(window_, item_, answer.keys);
    Q_EMIT finished(changed);
}

void ChordEditor::cancel() {
    if (!resolver_) return;
    resolver_.reset();
    Q_EMIT finished(false);
}

bool ChordEditor::change(QWidget* parent, QAction* item, QKeyCombination keys) {
    Application* application = Application::instance();
    if (!application) return false;
    CommandChords& chords = application->chords();
    const std::optional<KeyEquivalent> key = KeyEquivalent::of(keys);
    if (!key) {
        Alerts::showInformation(
            parent,
            Localization::text("%1 cannot be a shortcut").arg(QKeySequence(keys).toString(QKeySequence::NativeText)),
            Localization::text(
                "Use Ctrl, Alt or Super with a letter, a digit, a punctuation key, Up, Down or Return."));
        return false;
    }
    QAction* holder = chords.holder(*key);
    // The command already has this chord, so it ends here before any question is asked.
    if (holder == item) return false;
    // This question and the swap below are separate: a chord taken by both the desktop and another
    // command asks twice, and refusing either leaves the chords as they were.
    if (const std::optional<QString> takenBy = DesktopChords::takenBy(key->keySequence())) {
        if (!Alerts::confirm(parent, Localization::text("%1 may never reach Quillory").arg(shown(*key)),
                             Localization::text("It is taken for %1.").arg(Localization::text(*takenBy)),
                             Localization::text("Use Anyway")))
            return false;
    }
    if (holder) {
        // Read before assign() so the person sees what the holder is left with: if the item has
        // Ctrl+B and takes Ctrl+K, the holder is said to get Ctrl+B; if the item has none, the
        // holder is said to lose its shortcut.
        const KeyEquivalent previous = KeyEquivalent::of(item);
        const QString exchange =
            previous.key.isEmpty() ? Localization::text("“%1” will have no shortcut.").arg(titleOf(holder))
                                   : Localization::text("“%1” gets %2 instead.").arg(titleOf(holder), shown(previous));
        if (!Alerts::confirm(parent, Localization::text("%1 is the shortcut of “%2”").arg(shown(*key), titleOf(holder)),
                             exchange, Localization::text("Swap")))
            return false;
    }
    return changed(parent, chords.assign(item, *key), chords);
}

bool ChordEditor::reset(QWidget* parent, QAction* item) {
    Application* application = Application::instance();
    // A command still on its table chord returns false, and nothing is saved.
    if (!application || !item || !application->chords().isChanged(item)) return false;
    return changed(parent, application->chords().reset(item), application->chords());
}

bool ChordEditor::resetAll(QWidget* parent) {
    Application* application = Application::instance();
    if (!application) return false;
    if (!Alerts::confirm(parent, Localization::text("Reset all shortcuts?"),
                         Localization::text("Every command gets its original shortcut back."),
                         Localization::text("Reset All")))
        return false;
    // Once confirmed this returns true, even if no command had a changed chord or saving failed.
    return changed(parent, application->chords().resetAll(), application->chords());
}
