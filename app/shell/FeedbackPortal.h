#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The hosted feedback portal: its address comes from feedback/portal.json among the program's files and is
// trusted only when it names a portal of the feedback service this build was made for. Without one, "Send
// Feedback…" does not exist and feedback is drafted as a document instead.
class FeedbackPortal {
public:
    // The domain of the feedback service, with its leading dot (".example.com"); empty when this build has
    // none, and then no portal is ever valid.
    static QString serviceDomain();

    // The portal address of the portal file `json` when it passes every check against `serviceDomain`:
    // exactly "https://" + host + "/", a host of three non-empty labels ending with the domain, and a first
    // label that is not reserved by the service. None on anything else, including unreadable JSON.
    static std::optional<QUrl> validate(const QByteArray& json, const QString& serviceDomain);

    // The portal file of the program's files, checked against this build's domain once and kept for the
    // process: a change of the file counts from the next launch.
    static const std::optional<QUrl>& feedbackURL();
};
