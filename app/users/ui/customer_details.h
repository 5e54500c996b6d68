#pragma once
// The first tab of a member's or customer's page: picture, family banner,
// the card code, "New Order" or the sports tiles with the day's fee status
// and the annual subscription's progress, the wallet card, the person's
// values with copy, mail and call actions, photos, referees and the guide to
// the companion app. Its one request is the subscription status.

#include "users/rules/person_page_rules.h"

#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;

namespace app {

class BusinessUser;
class FeeStatus;

// The collapsible guide to the companion app.
class KorvoAppGuideSection : public QFrame {
    Q_OBJECT
public:
    explicit KorvoAppGuideSection(const QString& customerFirstName, bool expanded = false, QWidget* parent = nullptr);
    bool isExpanded() const { return expanded_; }
    void toggle();
    QString headerText() const;
    QString subtitleText() const;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();
    QString firstName_;
    bool expanded_;
    QWidget* body_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* arrow_ = nullptr;
};

class CustomerDetails : public QWidget {
    Q_OBJECT
public:
    CustomerDetails(std::shared_ptr<const BusinessUser> businessUser, std::shared_ptr<const BusinessUser> currentBusinessUser,
                    std::function<void()> onRefresh, QWidget* parent = nullptr);

    const std::shared_ptr<const BusinessUser>& businessUser() const { return person_; }
    // The remove tile's label: "Grace until " and the local "MMM d" of the
    // grace's end, "Grace Active" when that does not read as a date-time.
    static QString gracePeriodLabel(const FeeStatus& status);
    // A new record after a reload; the status is asked again only when the
    // membership or its paid flag changed.
    void setBusinessUser(std::shared_ptr<const BusinessUser> person);
    const std::optional<person_page::SubscriptionStatus>& subscription() const { return status_; }
    const QString& subscriptionError() const { return statusError_; }
    int subscriptionRequests() const { return requests_; }

    // The tab's actions, as their buttons run them.
    void showQrCode();
    void newOrder();
    void grantGracePeriod();
    void removeGracePeriod();
    void mailTo(const QString& address);
    void call(const QString& number);

Q_SIGNALS:
    void subscriptionStored();

private:
    void fetchSubscriptionStatus();
    void rebuild();
    QWidget* buildContent();
    bool showsFeeStatus() const;
    QWidget* sportsTiles(QWidget* parent);
    QWidget* feeStatusBox(QWidget* parent);
    QWidget* valueRow(const QString& value, const QString& label, bool clickable, std::function<void()> onTap, QWidget* parent);
    QWidget* refereesSection(QWidget* parent);

    std::shared_ptr<const BusinessUser> person_;
    std::shared_ptr<const BusinessUser> viewer_;
    std::function<void()> onRefresh_;
    std::optional<person_page::SubscriptionStatus> status_;
    QString statusError_;  // why the last subscription-status read failed
    int generation_ = 0;
    int requests_ = 0;
    bool guideExpanded_ = false;
    QScrollArea* scroll_ = nullptr;
};

}  // namespace app
