/*
 * Swaps the application's toast presenter for one that appends to a list, and puts the former one
 * back on destruction.
 */
#pragma once
// Collects the toasts a screen shows while it lives, for a test to read.

#include "services_and_utils/support/communication_services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace testsupport {

struct ToastRecorder {
    QList<std::pair<app::ToastKind, QString>> seen;
    app::CommunicationServices::Presenter previous;
    // The presenter holds this object's address, so a recorder must stay where it was built.
    // Nested recorders must end in reverse order, since each restores the presenter it found.
    ToastRecorder() {
        previous = app::CommunicationServices::setPresenter([this](app::ToastKind k, const QString& t) { seen.append({k, t}); });
    }
    ~ToastRecorder() { app::CommunicationServices::setPresenter(previous); }
    bool has(app::ToastKind kind, const QString& text) const {
        for (const auto& [k, t] : seen)
            if (k == kind && t == text) return true;
        return false;
    }
    bool has(const QString& text) const {
        for (const auto& [k, t] : seen)
            if (t == text) return true;
        return false;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& [k, t] : seen) out << t;
        return out;
    }
};

}  // namespace testsupport
