#pragma once
// One appointment in full with the moves its status allows: accept with the
// staff member who will serve it, reject or cancel with a reason, start,
// complete, or mark a no-show. The bar ignores presses while an action runs,
// so a confirmed action sends one request.

#include "appointment/appointment_model.h"
#include "business_user/business_user.h"

#include <QDialog>
#include <QList>
#include <QWidget>

class QPushButton;
class QStackedLayout;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace app {

// The bottom sheet of the accept action: one row per staff member; a tap
// closes it with that member's id.
class StaffSelectionSheet : public QWidget {
    Q_OBJECT
public:
    explicit StaffSelectionSheet(QList<BusinessUser> staff, QWidget* parent = nullptr);
    const QList<BusinessUser>& staff() const { return staff_; }

private:
    QList<BusinessUser> staff_;
};

// The reason of a rejection or cancellation; "Submit" closes it only with
// a reason that is not blank, trimmed.
class ReasonDialog : public QWidget {
    Q_OBJECT
public:
    explicit ReasonDialog(const QString& title, QWidget* parent = nullptr);
    QTextEdit* field() const { return field_; }
    QPushButton* submitButton() const { return submit_; }
    // The trimmed reason, none when blank (the dialog then stays open).
    std::optional<QString> submit();

private:
    QTextEdit* field_;
    QPushButton* submit_;
};

class AppointmentDetailsView : public QWidget {
    Q_OBJECT
public:
    explicit AppointmentDetailsView(AppointmentModel appointment, QWidget* parent = nullptr);

    const AppointmentModel& appointment() const { return a_; }
    bool isLoading() const { return loading_; }
    // The bar's buttons now shown (null when absent).
    QToolButton* cancelButton() const { return cancel_; }
    QPushButton* secondaryButton() const { return secondary_; }
    QPushButton* mainButton() const { return main_; }
    QWidget* actionBar() const { return bar_; }

    void _acceptAppointment();
    void _rejectAppointment();
    void _cancelAppointment();
    void _markNoShow();
    void _startAppointment();
    void _completeAppointment();

private:
    void rebuild();
    void rebuildBar();
    void setLoading(bool loading);
    void askReason(const QString& title, std::function<void(const QString&)> then);
    void accept(int64_t staffId);
    void pressMain();
    void pressSecondary();
    void callCustomer();

    AppointmentModel a_;
    bool loading_ = false;
    // An action from its first question to its answer: presses are ignored.
    bool busy_ = false;
    QStackedLayout* stack_;
    QWidget* loadingView_;
    QVBoxLayout* cards_;
    QWidget* bar_;
    QToolButton* cancel_ = nullptr;
    QPushButton* secondary_ = nullptr;
    QPushButton* main_ = nullptr;
};

}  // namespace app
