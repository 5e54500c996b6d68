/*
 * Sends the four toast calls through one private function to the installed presenter, and close
 * requests to a separately installed closer. Both callbacks are process-wide and start empty: a
 * toast then becomes a debug line, and a close request does nothing.
 */
#include "communication_services.h"

#include <QDebug>

namespace app {

namespace {
// Returned by reference so that setPresenter can replace the stored callback; the static is built
// on first use, whatever the order of start-up.
CommunicationServices::Presenter& presenter() {
    static CommunicationServices::Presenter p;
    return p;
}
}  // namespace

void CommunicationServices::showErrorToast(const QString& text) { _showToast(ToastKind::Error, text); }
void CommunicationServices::showSuccessToast(const QString& text) { _showToast(ToastKind::Success, text); }
void CommunicationServices::showWarningToast(const QString& text) { _showToast(ToastKind::Warning, text); }
void CommunicationServices::showInfoToast(const QString& text) { _showToast(ToastKind::Info, text); }

unsigned int CommunicationServices::colorOf(ToastKind kind) {
    switch (kind) {
    case ToastKind::Error: return 0xFFFF3A30u;
    case ToastKind::Success: return 0xFF32BC32u;
    case ToastKind::Warning: return 0xFFFFB600u;
    case ToastKind::Info: return 0xFF47AFFFu;
    }
    // Reached only by a value outside the four enumerators, which is coloured as Info.
    return 0xFF47AFFFu;
}

QString CommunicationServices::nameOf(ToastKind kind) {
    switch (kind) {
    case ToastKind::Error: return QStringLiteral("error");
    case ToastKind::Success: return QStringLiteral("success");
    case ToastKind::Warning: return QStringLiteral("warning");
    case ToastKind::Info: return QStringLiteral("info");
    }
    return QStringLiteral("info");
}

CommunicationServices::Presenter CommunicationServices::setPresenter(Presenter p) {
    // The old callback is moved out before the new one is stored, so a caller can put it back
    // later.
    auto previous = std::move(presenter());
    presenter() = std::move(p);
    return previous;
}

namespace {
CommunicationServices::Closer& closer() {
    static CommunicationServices::Closer c;
    return c;
}
}  // namespace

CommunicationServices::Closer CommunicationServices::setCloser(Closer c) {
    auto previous = std::move(closer());
    closer() = std::move(c);
    return previous;
}

void CommunicationServices::closeToast(ToastKind kind, const QString& text) {
    // Calling an empty std::function throws, hence the test.
    if (closer()) closer()(kind, text);
}

void CommunicationServices::_showToast(ToastKind kind, const QString& text) {
    if (presenter())
        presenter()(kind, text);
    else
        qDebug().noquote() << "toast" << nameOf(kind) << "(no toast host):" << text;
}

}  // namespace app
