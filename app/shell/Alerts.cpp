/*
 * Puts questions and messages to the person in Qt message boxes, unless a handler has been set for
 * that kind of alert. A method looks at its handler first and, when there is one, uses it without
 * building a box; the parent is not passed on. The handlers are shared by the whole process and
 * replaced through the capture methods. Questions and errors block until they are answered, while
 * showInformation returns at once.
 */
#include "shell/Alerts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "shell/Localization.h"

namespace {
// Built on first use, so it does not depend on the order of static initialization. It is empty
// until a capture method fills it, and an empty std::function tests false, which selects the
// dialog. The accessors below work the same way.
Alerts::ErrorHandler& errorHandler() {
    static Alerts::ErrorHandler handler;
    return handler;
}
Alerts::SaveHandler& saveHandler() {
    static Alerts::SaveHandler handler;
    return handler;
}
Alerts::RevertHandler& revertHandler() {
    static Alerts::RevertHandler handler;
    return handler;
}
Alerts::InformationHandler& informationHandler() {
    static Alerts::InformationHandler handler;
    return handler;
}
Alerts::BeepHandler& beepHandler() {
    static Alerts::BeepHandler handler;
    return handler;
}
Alerts::ConfirmHandler& confirmHandler() {
    static Alerts::ConfirmHandler handler;
    return handler;
}
Alerts::OverwriteHandler& overwriteHandler() {
    static Alerts::OverwriteHandler handler;
    return handler;
}
}  // namespace

void Alerts::showError(QWidget* parent, const QString& message, const QString& detail) {
    if (errorHandler()) {
        errorHandler()(message, detail);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), message, QMessageBox::Ok, parent);
    box.setInformativeText(detail);
    box.exec();
}

Alerts::SaveChoice Alerts::askToSave(QWidget* parent, const QString& name) {
    if (saveHandler()) return saveHandler()(name);
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    Localization::text("Do you want to save the changes made to the document “%1”?").arg(name),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(Localization::text("Your changes will be lost if you don’t save them."));
    // Kept for the comparison with clickedButton() below, because the result of exec() does not
    // identify buttons added with a role.
    QPushButton* save = box.addButton(Localization::text("Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(Localization::text("Don’t Save"), QMessageBox::DestructiveRole);
    box.addButton(Localization::text("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) return SaveChoice::save;
    if (box.clickedButton() == discard) return SaveChoice::discard;
    // Escape and closing the box end here too: with a single reject button, Qt treats both as
    // Cancel.
    return SaveChoice::cancel;
}

Alerts::OverwriteChoice Alerts::askToOverwrite(QWidget* parent, const QString& name) {
    if (overwriteHandler()) return overwriteHandler()(name);
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    Localization::text("“%1” was changed by another program since you opened it.").arg(name),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(Localization::text(
        "Overwrite replaces that version with yours. Revert shows that version instead; Undo brings yours back."));
    QPushButton* overwrite = box.addButton(Localization::text("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* revert = box.addButton(Localization::text("Revert"), QMessageBox::ActionRole);
    // Needs a pointer, unlike in askToSave, because it becomes both the default and the escape
    // button.
    QPushButton* cancel = box.addButton(Localization::text("Cancel"), QMessageBox::RejectRole);
    // Nothing is lost by Return or Escape.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite) return OverwriteChoice::overwrite;
    if (box.clickedButton() == revert) return OverwriteChoice::revert;
    return OverwriteChoice::cancel;
}

bool Alerts::confirmRevert(QWidget* parent, const QString& name) {
    if (revertHandler()) return revertHandler()(name);
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::applicationName(),
        Localization::text("Do you want to revert to the most recently saved version of the document “%1”?").arg(name),
        QMessageBox::NoButton, parent);
    box.setInformativeText(Localization::text("Your current changes will be lost."));
    QPushButton* revert = box.addButton(Localization::text("Revert"), QMessageBox::DestructiveRole);
    // Return reverts here and Escape cancels, whereas askToOverwrite gives both keys to Cancel.
    box.setDefaultButton(revert);
    box.setEscapeButton(box.addButton(Localization::text("Cancel"), QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == revert;
}

void Alerts::showInformation(QWidget* parent, const QString& message, const QString& detail) {
    if (informationHandler()) {
        informationHandler()(message, detail);
        return;
    }
    // Made on the heap because open() returns while the box is still showing; WA_DeleteOnClose
    // frees it later. The parent is exchanged for its window, so the box belongs to the window and
    // not to a widget inside it. A null parent is allowed.
    auto* box = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), message, QMessageBox::Ok,
                                parent ? parent->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setInformativeText(detail);
    // A one-line detail reads best on one line; the box would otherwise wrap it at a narrow width.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) label->setWordWrap(false);
    box->open();
}

void Alerts::beep() {
    if (beepHandler()) {
        beepHandler()();
        return;
    }
    QApplication::beep();
}

// Both handlers are replaced together, so changing one means passing the other again. Each is
// tested separately, so one can be empty while the other stays in force.
void Alerts::captureInformation(InformationHandler information, BeepHandler beeps) {
    informationHandler() = std::move(information);
    beepHandler() = std::move(beeps);
}

// Replaces all three handlers: a call that leaves out `reverts` clears one that was set earlier.
void Alerts::capture(ErrorHandler errors, SaveHandler saves, RevertHandler reverts) {
    errorHandler() = std::move(errors);
    saveHandler() = std::move(saves);
    revertHandler() = std::move(reverts);
}

bool Alerts::confirm(QWidget* parent, const QString& message, const QString& detail, const QString& accept) {
    // The handler does not get the `accept` label, so it can tell questions apart only by message
    // and detail.
    if (confirmHandler()) return confirmHandler()(message, detail);
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), message, QMessageBox::NoButton, parent);
    box.setInformativeText(detail);
    QPushButton* acceptButton = box.addButton(accept, QMessageBox::AcceptRole);
    box.setDefaultButton(acceptButton);
    box.setEscapeButton(box.addButton(Localization::text("Cancel"), QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == acceptButton;
}

// Affects confirm() alone; confirmRevert() keeps the handler given to capture().
void Alerts::captureConfirmations(ConfirmHandler confirmations) { confirmHandler() = std::move(confirmations); }

void Alerts::captureOverwrites(OverwriteHandler overwrites) { overwriteHandler() = std::move(overwrites); }
