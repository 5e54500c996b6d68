#pragma once
// The second check-in step: which of the day's fees to collect for the person
// found in the first step (green fee by weekday and rate, range fee, an
// outstanding annual subscription), the total, and on to payment. It asks
// the back end nothing: the fees are the current business's.

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace app {

class Business;
class BusinessUser;

class GamingStep2Fees : public QWidget {
    Q_OBJECT
public:
    GamingStep2Fees(std::shared_ptr<const BusinessUser> businessUser, bool isMember, bool isMinor,
                    std::optional<QString> guestPhone = std::nullopt, QWidget* parent = nullptr);

    // The green fee of this person on `day`: the minor rate, else the member
    // rate of the weekday, else the non-member rate; 0 when unset.
    static double _calculateGreenFees(const Business* business, bool isMember, bool isMinor, const QDate& day);
    static QString _getGreenFeeDescription(bool isMember, bool isMinor, const QDate& day);
    // The local clock the weekday is read from, for the tests.
    static void setClock(std::function<QDateTime()> now);

    bool _hasAnnualSubscriptionOutstanding() const;
    QString _getAnnualSubscriptionStatusText() const;
    QString _formatCurrency(double amount) const;
    double total() const;
    bool canContinue() const;

    double greenFeesAmount() const { return green_.amount; }
    double rangeFeesAmount() const { return range_.amount; }
    double annualSubscriptionAmount() const { return annual_.amount; }
    QString currencyCode() const { return currency_; }
    QString greenDescription() const;
    void setSelected(const QString& fee, bool on);  // "green", "range", "annual"
    bool isSelected(const QString& fee) const;
    QPushButton* continueButton() const { return continue_; }

    void _proceedToPayment();

private:
    struct Fee {
        QString key;
        double amount = 0;
        bool selected = false;
        QCheckBox* box = nullptr;
    };
    void _loadFeeAmounts();
    QWidget* _buildFeeOption(Fee& fee, const QString& title, const QString& subtitle, int glyph, bool isOutstanding,
                             QWidget* parent);
    QWidget* _buildGuestInfoCard(QWidget* parent);
    void _buildTotalSection();
    void refresh();
    Fee* feeNamed(const QString& key);

    std::shared_ptr<const BusinessUser> person_;
    bool isMember_;
    bool isMinor_;
    std::optional<QString> guestPhone_;
    QDate day_;
    QString currency_;  // none: amounts stand without a code
    Fee green_{QStringLiteral("green")};
    Fee range_{QStringLiteral("range")};
    Fee annual_{QStringLiteral("annual")};
    QList<QWidget*> optionCards_;
    QWidget* totalCard_ = nullptr;
    QVBoxLayout* totalLines_ = nullptr;
    QPushButton* continue_ = nullptr;
};

}  // namespace app
