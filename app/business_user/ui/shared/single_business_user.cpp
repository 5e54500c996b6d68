/*
 * Draws a member's card and carries out the actions offered on it. A MemberCardViewer describes
 * who is looking; static rule functions combine it with the member to decide which lines, tags and
 * actions appear. The constructors store the member and options, then `build` lays everything out
 * once from that data. Action labels double as keys: `actionsFor` produces them, the chips show
 * them, and `runAction` compares against the same texts to pick a page, dialog or service call.
 * Callbacks in the options take precedence over the card's own navigation.
 */
#include "business_user/ui/shared/single_business_user.h"

#include "services_and_utils/money_text.h"
#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "business_user/ui/shared/grace_period_date_picker.h"
#include "checkout/models/checkout_customer.h"
#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/scanning/customer_card_service.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "wallet/models/wallet.h"
#include "widgets/avatar.h"
#include "services_and_utils/ui/custom_dialog_box.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace single_business_user_card {

// These texts are both what the chip shows and what `runAction` matches on, so two actions must
// never share one label.
const QString kEdit = QStringLiteral("Edit Customer");
const QString kRole = QStringLiteral("Change Role");
const QString kRemove = QStringLiteral("Remove");
const QString kQr = QStringLiteral("Show QR");
const QString kSession = QStringLiteral("New Session");
const QString kBecome = QStringLiteral("Become Member");

// Collects up to two picture sources, with `profileImage` ahead of `providedProfileImage`. Missing
// or empty references are dropped, so the result may be empty and the avatar then has just the
// initial to go on.
std::vector<ImageSource> pictures(const BusinessUser& m) {
    std::vector<ImageSource> out;
    for (const auto& ref : {m.profileImage, m.providedProfileImage})
        if (ref && !ref->isEmpty()) out.push_back(UIServices::getImageProvider(*ref));
    return out;
}

// The name on the membership wins over the name on the linked user account, and a fixed text
// covers the case where both are empty.
QString memberCardName(const BusinessUser& m) {
    if (!m.name.isEmpty()) return m.name;
    if (m.user && !m.user->name.isEmpty()) return m.user->name;
    return QStringLiteral("No name");
}

// Either a paid annual subscription or non-member access counts here. An unknown fee status counts
// as no membership.
bool hasMembership(const std::optional<FeeStatus>& fee) {
    return fee && (fee->isAnnualSubscriptionPaid || fee->hasNonMemberAccess);
}

QLabel* tag(const QString& text, const QColor& color, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("memberFeeTag"));
    QColor wash = color;
    // An alpha of 38 out of 255 is about 15 percent, which gives a pale background in the text's
    // own colour.
    wash.setAlpha(38);
    // The background needs the HexArgb form because the plain name drops the alpha: #D32F2F
    // becomes #26d32f2f here.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 1px 6px; font-size: 10pt; }")
                         .arg(color.name(), wash.name(QColor::HexArgb)));
    return l;
}

}  // namespace single_business_user_card

using namespace single_business_user_card;

// Collects the viewer's rights from the objects reachable from `context`. Without a root there is
// no session, and without entities the defaults stay: no sports business, wallets shown, nobody
// signed in.
MemberCardViewer MemberCardViewer::of(const QWidget* context) {
    MemberCardViewer v;
    MyApp* root = MyApp::of(context);
    EntityManagement* entities = entitiesOf(context);
    PosSessionProvider* session = root ? root->holder<PosSessionProvider>() : nullptr;
    v.acting = PermissionChecker::fromContext(session, entities);
    if (entities) {
        v.signedIn = entities->getCurrentBusinessUser();
        if (auto b = entities->getCurrentBusiness()) {
            v.sportsBusiness = b->mainBusinessType && b->mainBusinessType->slug == QStringLiteral("sports");
            // Just an explicit false turns the wallets off.
            v.walletsShown = b->enableEntityWallets != false;
        }
    }
    v.canGrantGracePeriod = CustomerCardService::canGrantGracePeriod(session, entities);
    return v;
}

// A director gets no action section, even where the caller asked for one.
bool SingleBusinessUser::actionSectionShown(const MemberCardViewer& viewer, bool showActionButtons) {
    return showActionButtons && !viewer.acting.isDirector();
}

// Builds the labels in display order, and that order also sets each chip's colour in `build`. A
// label left out here can't be run through `triggerAction` either.
QStringList SingleBusinessUser::actionsFor(const BusinessUser& m, const MemberCardViewer& v, bool hasRemoveAction) {
    QStringList out;
    // True when both ids are known and equal. With either id missing, the member is treated as
    // somebody else.
    const bool self = v.signedIn && v.signedIn->id && m.id && *v.signedIn->id == *m.id;
    const bool viewingManager =
        m.role && m.role->slug && PermissionChecker::sameRole(*m.role->slug, QStringLiteral("manager"));
    // Editing needs the right to edit people; role changes and removal the manager.
    if (!self && v.acting.hasPermission(QStringLiteral("can_edit_customers"))) out << kEdit;
    if (!self && v.acting.isManager()) out << kRole;
    // Removal needs four things together: another person, who is not a manager, a remove callback
    // from the owner, and an acting manager.
    if (!self && !viewingManager && hasRemoveAction && v.acting.isManager()) out << kRemove;
    if (!v.sportsBusiness) out << translation().newOrder();
    // `runAction` dereferences the user and user name for the QR page without checking again, so
    // these tests must stay at least this strict.
    if (m.user && m.user->userName && !m.user->userName->isEmpty() && m.user->isUsernamePublic) out << kQr;
    if (v.sportsBusiness) {
        out << kSession;
        if (!hasMembership(m.feeStatus)) out << kBecome;
        if (v.canGrantGracePeriod) {
            // Non-member access with an expiry shows the running grace period, and choosing that
            // chip leads to its removal. The same flag makes `hasMembership` true, so this label
            // and the offer to grant a period never appear together.
            if (m.feeStatus && m.feeStatus->hasNonMemberAccess && m.feeStatus->nonMemberAccessExpires)
                out << gracePeriodLabel(*m.feeStatus);
            if (!hasMembership(m.feeStatus)) out << translation().grantGracePeriod();
        }
    }
    return out;
}

// Also guards the wallet pointer: `build` dereferences `m.wallet` as soon as this returns true.
bool SingleBusinessUser::walletLineShown(const BusinessUser& m, const MemberCardViewer& v) {
    return m.wallet && v.walletsShown && v.signedIn &&
           v.acting.hasPermission(QStringLiteral("can_view_customer_wallet_balances"));
}

QString SingleBusinessUser::formatWalletBalance(const Wallet& wallet) {
    // A missing balance is formatted as zero, and a missing currency passes an empty code.
    return MoneyText::of(wallet.balance.value_or(0), wallet.currency ? wallet.currency->code : QString(), MoneyText::cents());
}

QStringList SingleBusinessUser::feeStatusTags(const FeeStatus& f) {
    const bool member = f.isAnnualSubscriptionPaid || f.hasNonMemberAccess;
    const bool missing = member ? !f.hasSessionToday : true;
    if (!missing) return {QStringLiteral("All Fees Paid")};
    // The tags add up in this order. A non-member with a session today, range fees paid and green
    // fees unpaid gets "Green Fees Not Paid" and "Not a Member". `build` picks colours by
    // comparing these exact texts, so a rewording has to be made in both places.
    QStringList out;
    if (!f.hasSessionToday) out << QStringLiteral("No Session");
    if (!f.isRangeFeesPaidToday) out << QStringLiteral("Range Not Paid");
    if (!f.isGreenFeesPaidToday) out << QStringLiteral("Green Fees Not Paid");
    if (!member) out << QStringLiteral("Not a Member");
    return out;
}

QString SingleBusinessUser::membershipExpiryText(const FeeStatus& f, bool* expired) {
    const auto when = DateService::parseToLocal(f.annualSubscriptionExpires);
    // With no readable date the text is empty and `*expired` is left untouched, so the caller has
    // to initialise it.
    if (!when) return {};
    const QString date = QLocale(QLocale::English).toString(when->date(), QStringLiteral("MMM d, yyyy"));
    // The comparison uses the time of day although the text shows just the date. A membership that
    // ends today at 09:00 reads as expired from just after 09:00, with today's date.
    const bool past = *when < QDateTime::currentDateTime();
    if (expired) *expired = past;
    return (past ? QStringLiteral("Membership expired ") : QStringLiteral("Member until ")) + date;
}

// Serves as chip text and as the key `runAction` recomputes to recognise the chip. Both calls must
// therefore give the same text for the same fee status. An unreadable expiry falls back to a label
// without a date.
QString SingleBusinessUser::gracePeriodLabel(const FeeStatus& f) {
    const auto when = DateService::parseToLocal(f.nonMemberAccessExpires);
    if (!when) return translation().gracePeriodActive();
    return translation().gracePeriodUntil() + QLatin1Char(' ') +
           QLocale(QLocale::English).toString(when->date(), QStringLiteral("MMM d"));
}

QString SingleBusinessUser::qrCodeData(const QString& userName) {
    // Percent-encoding keeps the name within one path segment: "a/b c" becomes "a%2Fb%20c", so its
    // slash doesn't split the path.
    return BackendWebHost::linkHost() + QStringLiteral("/my/") + QString::fromLatin1(QUrl::toPercentEncoding(userName));
}

std::optional<QString> SingleBusinessUser::displayEmail(const BusinessUser& m) {
    const auto email = m.getEmail();
    const QString placeholder = AppSettings::current().placeholderEmailDomain;
    // The emptiness test matters because `contains` is true for an empty string, so an unset
    // placeholder domain would otherwise hide every address.
    if (email && !placeholder.isEmpty() && email->contains(placeholder, Qt::CaseInsensitive)) return std::nullopt;
    return email;
}

SingleBusinessUser::SingleBusinessUser(std::shared_ptr<const BusinessUser> member, Options options, QWidget* parent)
    : QFrame(parent), member_(std::move(member)), o_(std::move(options)) {
    build();
}

SingleBusinessUser::SingleBusinessUser(std::shared_ptr<const BusinessUser> member, bool showActions,
                                       std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), member_(std::move(member)) {
    // The options must be filled before `build`, which reads them to decide on the action section.
    o_.onTap = std::move(onTap);
    o_.showActionButtons = showActions;
    build();
}

void SingleBusinessUser::build() {
    setObjectName(QStringLiteral("singleBusinessUser"));
    setFrameShape(QFrame::StyledPanel);
    // The Maximum policy stops the card from growing taller than its content when a layout has
    // room to spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setCursor(Qt::PointingHandCursor);
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // Without a member the card stays an empty frame. The action pointers remain null and the
    // label list empty, which the other methods allow for.
    if (!member_) return;
    const BusinessUser& m = *member_;
    // A viewer given in the options is used as it is; otherwise one is worked out from the parent
    // widget at construction time.
    const MemberCardViewer viewer = o_.viewer ? *o_.viewer : MemberCardViewer::of(parentWidget());
    const QString name = memberCardName(m);

    auto avatar = new QLabel(this);
    avatar->setObjectName(QStringLiteral("memberAvatar"));
    avatar->setFixedSize(60, 60);
    showAvatar(avatar, pictures(m), initialOf(name), 60);
    row->addWidget(avatar, 0, Qt::AlignTop);

    auto column = new QVBoxLayout;
    column->setSpacing(3);
    auto nameLabel = new QLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("memberName"));
    QFont f = nameLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    nameLabel->setFont(f);
    column->addWidget(nameLabel);

    // A role that is missing, unnamed or has an empty name shows the general badge text.
    const QString roleText = m.role && m.role->name && !m.role->name->isEmpty() ? m.role->name->toUpper()
                                                                                 : QStringLiteral("TEAM MEMBER");
    auto badge = new QLabel(roleText, this);
    badge->setObjectName(QStringLiteral("memberRole"));
    badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 8px; padding: 1px 8px; font-size: 9pt; }")
                             .arg(AppTheme::brandGreen().name()));
    column->addWidget(badge, 0, Qt::AlignLeft);

    if (const auto phone = m.getPhone()) {
        auto l = new QLabel(QStringLiteral("\u260E  ") + *phone, this);
        l->setObjectName(QStringLiteral("memberContact"));
        column->addWidget(l);
    }
    if (const auto email = displayEmail(m)) {
        auto l = new QLabel(QStringLiteral("\u2709  ") + *email, this);
        l->setObjectName(QStringLiteral("memberContact"));
        column->addWidget(l);
    }
    if (walletLineShown(m, viewer)) {
        auto l = new QLabel(QStringLiteral("\U0001F45B  ") + formatWalletBalance(*m.wallet), this);
        l->setObjectName(QStringLiteral("memberWallet"));
        const bool negative = m.wallet->balance.value_or(0) < 0;
        l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; }").arg(negative ? "#D32F2F" : "#2E7D32"));
        column->addWidget(l);
    }
    if (viewer.sportsBusiness && m.feeStatus) {
        auto tags = new QHBoxLayout;
        tags->setSpacing(4);
        for (const QString& t : feeStatusTags(*m.feeStatus)) {
            // Red is the default and covers the unpaid range and green fees. The three texts below
            // override it.
            QColor c(0xD32F2F);
            if (t == QLatin1String("No Session")) c = QColor(0x757575);
            else if (t == QLatin1String("Not a Member")) c = QColor(0xEF6C00);
            else if (t == QLatin1String("All Fees Paid")) c = QColor(0x2E7D32);
            // The tick is added just for display, after the colour has been matched on the bare
            // text.
            tags->addWidget(tag(t == QLatin1String("All Fees Paid") ? QStringLiteral("\u2713 ") + t : t, c, this));
        }
        tags->addStretch(1);
        column->addLayout(tags);
        bool expired = false;
        const QString expiry = membershipExpiryText(*m.feeStatus, &expired);
        if (!expiry.isEmpty()) {
            auto l = new QLabel(expiry, this);
            l->setObjectName(QStringLiteral("memberExpiry"));
            l->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(expired ? "#D32F2F" : "#2E7D32"));
            column->addWidget(l);
        }
    }

    if (actionSectionShown(viewer, o_.showActionButtons)) {
        // The labels are kept in `actions_` as well as on the chips, so `actionLabels` and
        // `triggerAction` work while the section is collapsed.
        actions_ = actionsFor(m, viewer, bool(o_.onRemove));
        actionsBox_ = new QWidget(this);
        actionsBox_->setObjectName(QStringLiteral("memberActions"));
        auto box = new QVBoxLayout(actionsBox_);
        box->setContentsMargins(0, 4, 0, 0);
        toggle_ = new QPushButton(actionsBox_);
        toggle_->setObjectName(QStringLiteral("memberActionsToggle"));
        toggle_->setFlat(true);
        box->addWidget(toggle_, 0, Qt::AlignLeft);
        chips_ = new QWidget(actionsBox_);
        auto chipRow = new QHBoxLayout(chips_);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(6);
        static const QStringList colours{"#1565C0", "#6A1B9A", "#C62828", "#00897B", "#37474F", "#2E7D32", "#EF6C00", "#5D4037", "#00838F"};
        int i = 0;
        for (const QString& label : actions_) {
            auto chip = new QPushButton(label, chips_);
            chip->setObjectName(QStringLiteral("memberActionChip"));
            // Colours go by position, not by action, and wrap after nine: a tenth chip would get
            // the first colour again. A viewer who lacks the edit action therefore sees the later
            // chips in shifted colours.
            const QString c = colours.at(i++ % colours.size());
            // A single `arg` call fills both %1 marks, so text and border share the colour.
            chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 12px; padding: 3px 10px; }").arg(c));
            // The label is copied into the lambda, since the loop variable is gone when the click
            // comes.
            connect(chip, &QPushButton::clicked, this, [this, label] { runAction(label); });
            chipRow->addWidget(chip);
        }
        chipRow->addStretch(1);
        chips_->setVisible(false);
        box->addWidget(chips_);
        connect(toggle_, &QPushButton::clicked, this, [this] { setActionsExpanded(!expanded_); });
        // Called once both widgets exist, because this is what gives the toggle its first text.
        setActionsExpanded(false);
        column->addWidget(actionsBox_);
    }
    row->addLayout(column, 1);
}

// The null checks cover a card built without an action section. The flag is recorded even then,
// though nothing visible changes.
void SingleBusinessUser::setActionsExpanded(bool expanded) {
    expanded_ = expanded;
    if (chips_) chips_->setVisible(expanded);
    if (toggle_) toggle_->setText(expanded ? QStringLiteral("Hide Actions \u25B4") : QStringLiteral("Actions \u25BE"));
}

// Refuses a label that this card doesn't offer, which keeps the rules of `actionsFor` in force for
// callers that bypass the chips. True means the action was started, not that it was completed.
bool SingleBusinessUser::triggerAction(const QString& label) {
    if (!actions_.contains(label)) return false;
    runAction(label);
    return true;
}

// Compares the label with each known text in turn and does nothing if none matches. The shared
// member goes into `args`, while the branches that need other data build their own argument set.
void SingleBusinessUser::runAction(const QString& label) {
    if (!member_) return;
    const BusinessUser& m = *member_;
    PageArgs args;
    args.insert(QStringLiteral("member"), QVariant::fromValue(member_));
    if (label == kEdit) {
        args.insert(QStringLiteral("title"), label);
        NavigationService::push(this, PageFactory::create(pages::kEditCustomerView, args));
    } else if (label == kRole) {
        // The owner's callback replaces the role page entirely, so the two never both run.
        if (o_.onChangeRole) {
            o_.onChangeRole();
        } else {
            args.insert(QStringLiteral("title"), label);
            NavigationService::push(this, PageFactory::create(pages::kEditUserRoleView, args));
        }
    } else if (label == kRemove) {
        CustomDialogBoxOptions d;
        d.text = QStringLiteral("Are you sure you want to remove this user?");
        d.showButton = true;
        d.buttonText = QStringLiteral("Do it");
        // The removal callback is handed to the dialog's button instead of being called here, so
        // choosing the chip alone removes nobody.
        d.onPressed = o_.onRemove;
        DialogService::showMessage(this, d);
    } else if (label == translation().newOrder()) {
        // The sale page's arguments don't carry the member. The customer travels through the
        // shared CheckoutCustomer, which is why it is filled before the page is created.
        if (MyApp* root = MyApp::of(this)) root->holder<CheckoutCustomer>()->addCustomer(member_);
        PageArgs sale;
        sale.insert(QStringLiteral("title"), translation().newOrder());
        sale.insert(QStringLiteral("showTopBar"), true);
        sale.insert(QStringLiteral("orderMode"), false);
        NavigationService::push(this, PageFactory::create(pages::kMakeASaleView, sale));
    } else if (label == kQr) {
        PageArgs qr;
        // Relies on `actionsFor` having offered this label just for a member with a non-empty user
        // name.
        qr.insert(QStringLiteral("data"), qrCodeData(*m.user->userName));
        qr.insert(QStringLiteral("title"), memberCardName(m));
        qr.insert(QStringLiteral("subtitle"), QStringLiteral("Member Card"));
        NavigationService::push(this, PageFactory::create(pages::kQRCodeDisplayPage, qr));
    } else if (label == kSession) {
        // The same rule as `hasMembership`: a grace period counts as membership for the session
        // page too.
        const bool isMember = m.feeStatus && (m.feeStatus->isAnnualSubscriptionPaid || m.feeStatus->hasNonMemberAccess);
        args.insert(QStringLiteral("title"), label);
        args.insert(QStringLiteral("isMember"), isMember);
        args.insert(QStringLiteral("minorRate"), false);
        NavigationService::push(this, PageFactory::create(pages::kGamingStep2Fees, args));
    } else if (label == kBecome) {
        PageArgs pay;
        // An unknown user id is left out of the arguments instead of being sent as zero.
        if (m.userId) pay.insert(QStringLiteral("userId"), qlonglong(*m.userId));
        pay.insert(QStringLiteral("name"), memberCardName(m));
        if (m.user && m.user->profileImage) pay.insert(QStringLiteral("profileImage"), *m.user->profileImage);
        NavigationService::push(this, PageFactory::create(pages::kAddMemberPaymentFlow, pay));
    } else if (label == translation().grantGracePeriod()) {
        grantGracePeriod();
    } else if (m.feeStatus && label == gracePeriodLabel(*m.feeStatus)) {
        removeGracePeriod();
    }
}

void SingleBusinessUser::grantGracePeriod() {
    if (!member_ || !member_->id) return;
    const int64_t id = *member_->id;
    // The dialog may outlive the card. The id is copied and the card held by a QPointer, so a late
    // answer finds either a live card or null and never a dangling pointer.
    QPointer<SingleBusinessUser> self(this);
    showGracePeriodDatePicker(this, [self, id](std::optional<QDate> date) {
        if (!self || !date) return;
        // The chosen day becomes noon local time. Converted to UTC from an offset under twelve
        // hours it keeps its date: 1 June 12:00 at UTC+3 is 1 June 09:00 UTC.
        CustomerCardService::setGracePeriod(id, QDateTime(*date, QTime(12, 0)), {}, self);
    });
}

// Asks for confirmation first, and a refusal changes nothing. As in `grantGracePeriod`, a member
// without an id is passed over, since the service call is made by id.
void SingleBusinessUser::removeGracePeriod() {
    if (!member_ || !member_->id) return;
    const int64_t id = *member_->id;
    QPointer<SingleBusinessUser> self(this);
    DialogService::confirm(this, translation().removeGracePeriod(), translation().confirmRemoveGracePeriod(),
                           translation().removeGracePeriod(), translation().cancel(), [self, id](bool yes) {
        if (self && yes) CustomerCardService::removeGracePeriod(id, {}, self);
    }, true);
}

void SingleBusinessUser::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // A press that is dragged off the card and released outside doesn't count as a tap.
    if (!rect().contains(event->position().toPoint()) || !member_) return;
    // With a callback set, the permission check below is skipped, so the owner decides what a tap
    // may open.
    if (o_.onTap) {
        o_.onTap();
        return;
    }
    // Without a preset viewer the rights are read afresh on each tap, so they can differ from
    // those used when the card was built.
    const MemberCardViewer viewer = o_.viewer ? *o_.viewer : MemberCardViewer::of(this);
    if (viewer.acting.hasPermission(QStringLiteral("can_view_customer_details"))) {
        PageArgs args;
        args.insert(QStringLiteral("userId"), QVariant::fromValue<qlonglong>(member_->userId.value_or(0)));
        args.insert(QStringLiteral("title"), member_->name);
        // The zero put in for a missing user id is never used, because the page opens just when
        // the id is known.
        if (member_->userId) NavigationService::push(this, PageFactory::create(pages::kNewUserDetailsPage, args));
    } else {
        CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to view customer details"));
    }
}

}  // namespace app
