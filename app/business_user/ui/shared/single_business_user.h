#pragma once
// The card of one member: who the person is, how to reach them, their wallet
// when the viewer may see it, a club member's fees of the day and expiry,
// and an expandable row of actions on the person.

#include "services_and_utils/permission_checker.h"

#include <QFrame>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace app {

class BusinessUser;
class FeeStatus;
class Wallet;

// What the card needs to know about who looks at it.
struct MemberCardViewer {
    PermissionChecker acting;                        // whoever acts here
    std::shared_ptr<const BusinessUser> signedIn;    // the current membership
    bool sportsBusiness = false;
    bool walletsShown = true;                        // the business does not turn wallets off
    bool canGrantGracePeriod = false;

    static MemberCardViewer of(const QWidget* context);
};

class SingleBusinessUser : public QFrame {
    Q_OBJECT
public:
    struct Options {
        std::function<void()> onTap{};         // replaces opening the person's page
        std::function<void()> onChangeRole{};  // replaces opening the role editor
        std::function<void()> onRemove{};      // after the confirmation
        bool showActionButtons = false;
        // Who looks at the card; without it the card asks its parent's root.
        std::optional<MemberCardViewer> viewer{};
    };

    SingleBusinessUser(std::shared_ptr<const BusinessUser> member, Options options, QWidget* parent = nullptr);
    // `onTap` replaces the card's own opening of the member's page.
    SingleBusinessUser(std::shared_ptr<const BusinessUser> member, bool showActions,
                       std::function<void()> onTap = {}, QWidget* parent = nullptr);

    bool showsActions() const { return actionsBox_ != nullptr; }
    const std::shared_ptr<const BusinessUser>& member() const { return member_; }
    // The action chips' labels, in order (the section need not be open).
    QStringList actionLabels() const { return actions_; }
    void setActionsExpanded(bool expanded);
    bool actionsExpanded() const { return expanded_; }
    // Runs the chip with that label as a tap would.
    bool triggerAction(const QString& label);

    // --- the rules, for any viewer ---
    // Whether the action section shows at all.
    static bool actionSectionShown(const MemberCardViewer& viewer, bool showActionButtons);
    static QStringList actionsFor(const BusinessUser& member, const MemberCardViewer& viewer, bool hasRemoveAction);
    static bool walletLineShown(const BusinessUser& member, const MemberCardViewer& viewer);
    // "UGX 1,234.50", "-75.00".
    static QString formatWalletBalance(const Wallet& wallet);
    static QStringList feeStatusTags(const FeeStatus& fee);
    // "Member until Jun 1, 2026", "Membership expired ..."; empty when unknown.
    static QString membershipExpiryText(const FeeStatus& fee, bool* expired = nullptr);
    static QString gracePeriodLabel(const FeeStatus& fee);
    // The card link of the user name: "<host>/my/<name as one segment>".
    static QString qrCodeData(const QString& userName);
    // The member's e-mail, less the back end's placeholder addresses.
    static std::optional<QString> displayEmail(const BusinessUser& member);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();
    void runAction(const QString& label);
    void grantGracePeriod();
    void removeGracePeriod();

    std::shared_ptr<const BusinessUser> member_;
    Options o_;
    QStringList actions_;
    QWidget* actionsBox_ = nullptr;
    QWidget* chips_ = nullptr;
    QPushButton* toggle_ = nullptr;
    bool expanded_ = false;
};

}  // namespace app
