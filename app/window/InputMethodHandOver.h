#pragma once

class QKeyEvent;

// A key typed while the focus was on something that takes no input method (the page, when nothing in it is being
// edited) skipped the input method: the window system hands a key to it only for a focus that takes one. When the
// key moves the focus to the source, it is offered to the input method there, so that the first syllable typed
// into the page is composed like the rest.
namespace InputMethodHandOver {

// Whether the object with the focus now takes input-method text.
bool focusTakesInputMethod();
// Offers the key to the platform's input method for the object with the focus now; true when the method took it
// (its text and any key it passes back then come through the method).
bool offer(const QKeyEvent& key);

}  // namespace InputMethodHandOver
