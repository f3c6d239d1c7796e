/*
 * Keeps a single factory for the whole program, created on first use, through which make builds
 * panels of unshown kinds.
 */
#include "window/EditorPanel.h"

namespace {
EditorPanel::Factory& installed() {
    static EditorPanel::Factory factory;
    return factory;
}
}  // namespace

void EditorPanel::setFactory(Factory factory) { installed() = std::move(factory); }

EditorPanel* EditorPanel::make(EditorWindow& editor, QuickMode mode) {
    return installed() ? installed()(editor, mode) : nullptr;
}
