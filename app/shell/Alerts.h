#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every modal question and error message of the documents goes through here, so that tests can answer
// them instead of a person.
class Alerts {
public:
    enum class SaveChoice { save, discard, cancel };
    enum class OverwriteChoice { overwrite, revert, cancel };

    // The standard error alert: `message` says what failed, `detail` why.
    static void showError(QWidget* parent, const QString& message, const QString& detail);
    // Asks whether to save the edited document `name` before it closes.
    static SaveChoice askToSave(QWidget* parent, const QString& name);
    // Asks, before a save, what to do about the file `name` that another program changed since it was read: write over
    // it, take its version instead, or neither.
    static OverwriteChoice askToOverwrite(QWidget* parent, const QString& name);
    // Asks whether to throw away the edits of the document `name` for the saved file; true to revert.
    static bool confirmRevert(QWidget* parent, const QString& name);
    // An informational alert with its one default button, as a sheet on `parent`'s window; it does not wait.
    static void showInformation(QWidget* parent, const QString& message, const QString& detail);
    // The system alert sound: a command that cannot run changes nothing and says so.
    static void beep();
    // A question with the default button `accept` and "Cancel"; true when `accept` was chosen.
    static bool confirm(QWidget* parent, const QString& message, const QString& detail, const QString& accept);

    using ErrorHandler = std::function<void(const QString& message, const QString& detail)>;
    using SaveHandler = std::function<SaveChoice(const QString& name)>;
    using RevertHandler = std::function<bool(const QString& name)>;
    // Replaces the dialogs; an empty handler restores them.
    static void capture(ErrorHandler errors, SaveHandler saves, RevertHandler reverts = {});

    using InformationHandler = std::function<void(const QString& message, const QString& detail)>;
    using BeepHandler = std::function<void()>;
    // Replaces the informational alerts and the alert sound; an empty handler restores them.
    static void captureInformation(InformationHandler information, BeepHandler beeps);

    using ConfirmHandler = std::function<bool(const QString& message, const QString& detail)>;
    // Replaces the questions of confirm(); an empty handler restores them.
    static void captureConfirmations(ConfirmHandler confirmations);

    using OverwriteHandler = std::function<OverwriteChoice(const QString& name)>;
    // Replaces the questions of askToOverwrite(); an empty handler restores them.
    static void captureOverwrites(OverwriteHandler overwrites);
};
