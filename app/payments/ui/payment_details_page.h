#pragma once
// One payment of the ledger in full: kind and status, amount, reference,
// method, currency and date, who created, sent and received it, the order it
// paid, its notes and why it failed. Whenever the id is known the payment is
// loaded again, so a payment pending in a list shows how it ended.

#include "payments/models/payment_model.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace app {

class PaymentDetailsPage : public QWidget {
    Q_OBJECT
public:
    PaymentDetailsPage(std::optional<PaymentModel> payment, std::optional<QString> paymentId, QWidget* parent = nullptr);

    enum class Showing { loading, error, empty, payment };
    Showing showing() const { return showing_; }
    const std::optional<PaymentModel>& shownPayment() const { return shown_; }
    const std::optional<QString>& errorText() const { return error_; }

    // "Mar 05, 2025 • 02:30 PM".
    static QString formatDate(const QDateTime& at);
    // The creator row's name.
    static QString creatorName(const PaymentModel& p);

    void refresh() { loadPayment(); }

private:
    void loadPayment();
    void render();
    QWidget* buildBody();
    QWidget* buildStatusCard(const PaymentModel& p);
    QWidget* buildPaymentInfoCard(const PaymentModel& p);
    QWidget* buildCreatorCard(const PaymentModel& p);
    QWidget* buildPartyCard(const PaymentModel& p, bool sender);
    QWidget* buildOrderCard(const PaymentModel& p);
    QWidget* buildNotesCard(const PaymentModel& p);
    QWidget* buildFailureReasonCard(const PaymentModel& p);
    QWidget* buildUserRow(const QString& name, const QString& sub, const std::optional<QString>& image,
                          std::optional<int64_t> userId, QWidget* parent);
    void copyToClipboard(const QString& value, const QString& label);

    std::optional<PaymentModel> given_;
    std::optional<QString> givenId_;
    std::optional<PaymentModel> shown_;
    std::optional<QString> error_;
    bool loading_ = true;
    quint64 generation_ = 0;
    Showing showing_ = Showing::loading;
    QVBoxLayout* content_;
    QPointer<QWidget> body_;
};

}  // namespace app
