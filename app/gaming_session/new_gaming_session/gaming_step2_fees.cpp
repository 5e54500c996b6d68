/*
 * Builds the fee selection screen of a gaming session and hands the chosen fees on to payment. The
 * amounts for the green, range and annual fees are loaded once in the constructor, before any card
 * is drawn, and kept in three Fee records that the whole class shares. Ticking a card's checkbox
 * changes its record and calls refresh(), which restyles the cards, rebuilds the total and decides
 * whether the continue button works. Pressing that button packs the records into page arguments
 * and pushes the payment page, whose result decides whether this screen is popped as well.
 */
#include "gaming_session/new_gaming_session/gaming_step2_fees.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "business_user/fee_status.h"
#include "gaming_session/ui/shared/gaming_ui_kit.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/ui_services.h"
#include "users/user_model.h"
#include "widgets/avatar.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace app {
namespace gaming_fees_impl {

using namespace gaming_ui;

// Holds the one replacement clock shared by all instances. While it is empty, the constructor
// falls back to the system time. Returning a reference lets setClock() assign through it.
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> now;
    return now;
}

// Monday comes first to match QDate::dayOfWeek(), which counts from 1 for Monday to 7 for Sunday,
// so the index is the weekday minus one.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The single test for a chargeable amount. Prices missing from the business are loaded as 0, so
// zero counts as unset, and so do negative, infinite and NaN values. Totals, ticks and payment
// flags all go through it.
bool isSet(double amount) { return std::isfinite(amount) && amount > 0; }

}  // namespace gaming_fees_impl

using namespace gaming_fees_impl;

// Affects only screens opened afterwards, since the clock is read once in the constructor. An
// empty function brings back the system time.
void GamingStep2Fees::setClock(std::function<QDateTime()> now) { clock() = std::move(now); }

// Picks one rate, in a fixed order: the minor rate wins over membership, then members pay by
// weekday, and everyone else pays the non-member rate. A minor who is a member therefore pays
// greenFeesMinors on any day. A missing business or a missing price gives 0, which the screen
// shows as not set.
double GamingStep2Fees::_calculateGreenFees(const Business* b, bool isMember, bool isMinor, const QDate& day) {
    if (!b) return 0;
    if (isMinor) return b->greenFeesMinors.value_or(0);
    if (isMember) {
        const std::optional<double> byDay[] = {b->greenFeesMembersMonday,   b->greenFeesMembersTuesday, b->greenFeesMembersWednesday,
                                               b->greenFeesMembersThursday, b->greenFeesMembersFriday,  b->greenFeesMembersSaturday,
                                               b->greenFeesMembersSunday};
        const int weekday = day.dayOfWeek();
        // A Saturday has weekday 6 and reads byDay[5]. An invalid date has weekday 0, so the range
        // check keeps the index from becoming -1 and gives 0 instead.
        return weekday >= 1 && weekday <= 7 ? byDay[weekday - 1].value_or(0) : 0;
    }
    return b->greenFeesNonMembers.value_or(0);
}

// Tests minor before member, in the same order as _calculateGreenFees(), so that the text names
// the rate actually charged. Change both together.
QString GamingStep2Fees::_getGreenFeeDescription(bool isMember, bool isMinor, const QDate& day) {
    if (isMinor) return QStringLiteral("Minor rate");
    if (!isMember) return QStringLiteral("Non-member rate");
    const int weekday = day.dayOfWeek();
    return QStringLiteral("Member rate (%1)").arg(weekday >= 1 && weekday <= 7 ? QString::fromLatin1(kDays[weekday - 1]) : QString());
}

GamingStep2Fees::GamingStep2Fees(std::shared_ptr<const BusinessUser> businessUser, bool isMember, bool isMinor,
                                 std::optional<QString> guestPhone, QWidget* parent)
    : QWidget(parent), person_(std::move(businessUser)), isMember_(isMember), isMinor_(isMinor), guestPhone_(std::move(guestPhone)) {
    setObjectName(QStringLiteral("gamingStep2Fees"));
    // The day is fixed when the screen opens: left open past midnight it
    // keeps the opening day's rate.
    day_ = (clock() ? clock()() : QDateTime::currentDateTime()).toLocalTime().date();
    // Must follow the setting of day_, which selects the member rate, and must precede the cards
    // below, which read the amounts, the currency and the initial tick as they are built.
    _loadFeeAmounts();

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar(QStringLiteral("Fees & Charges"), this));
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Has no parent yet; scroll->setWidget() below takes ownership once the content is in place.
    auto inner = new QWidget;
    auto v = new QVBoxLayout(inner);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    v->addWidget(stepBanner(2, QStringLiteral("Select Fees"), inner));
    v->addWidget(_buildGuestInfoCard(inner));
    v->addWidget(text(QStringLiteral("Select Fees to Process"), inner, 13, true, "feesHeading"));
    v->addWidget(_buildFeeOption(green_, translation().greenFees(), greenDescription(), int(icons::Glyph::Golf), false, inner));
    v->addWidget(_buildFeeOption(range_, translation().rangeFees(), QStringLiteral("Driving range access"), int(icons::Glyph::Golf),
                                 false, inner));
    // The annual card exists only for a member with an unpaid subscription. In the other cases
    // annual_ gets no checkbox, so code that uses the box has to allow for null.
    if (isMember_) {
        if (_hasAnnualSubscriptionOutstanding()) {
            v->addWidget(text(QStringLiteral("Outstanding Fees"), inner, 13, true, "outstandingHeading"));
            v->addWidget(_buildFeeOption(annual_, QStringLiteral("Annual Subscription"), _getAnnualSubscriptionStatusText(),
                                         int(icons::Glyph::History), true, inner));
        } else {
            auto notice = new QFrame(inner);
            notice->setObjectName(QStringLiteral("subscriptionUpToDate"));
            // The id selector keeps the border and background on this frame alone. QLabel is
            // itself a QFrame, and a rule without a selector would pass down to the labels inside.
            notice->setStyleSheet(QStringLiteral("#subscriptionUpToDate { background: rgba(46,125,50,0.08); border: 1px solid #A5D6A7; border-radius: 12px; }"));
            auto row = new QHBoxLayout(notice);
            row->setContentsMargins(14, 12, 14, 12);
            auto icon = new QLabel(notice);
            icon->setPixmap(icons::pixmap(icons::Glyph::SuccessCircle, kPaidGreen, 28));
            row->addWidget(icon);
            auto texts = new QVBoxLayout;
            texts->addWidget(text(QStringLiteral("Subscription up to date"), notice, 0, true));
            texts->addWidget(text(QStringLiteral("No outstanding subscription fees"), notice, 9));
            row->addLayout(texts, 1);
            v->addWidget(notice);
        }
    }
    totalCard_ = new QFrame(inner);
    totalCard_->setObjectName(QStringLiteral("totalSection"));
    totalCard_->setStyleSheet(QStringLiteral("#totalSection { background: rgba(0,173,48,0.07); border: 1px solid #C8E6C9; border-radius: 12px; }"));
    totalLines_ = new QVBoxLayout(totalCard_);
    totalLines_->setContentsMargins(14, 12, 14, 12);
    v->addWidget(totalCard_);
    v->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    auto bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("feesBottomBar"));
    auto b = new QHBoxLayout(bottom);
    b->setContentsMargins(16, 10, 16, 16);
    continue_ = new QPushButton(icons::icon(icons::Glyph::Chevron, Qt::white, 20), QStringLiteral("Continue to Payment"), bottom);
    continue_->setObjectName(QStringLiteral("continueToPayment"));
    // Right-to-left layout puts the chevron after the text instead of before it.
    continue_->setLayoutDirection(Qt::RightToLeft);
    continue_->setMinimumHeight(50);
    continue_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; font-weight: 600; font-size: 12pt; }"
                                            " QPushButton:disabled { background: #BDBDBD; }").arg(kGreen.name()));
    connect(continue_, &QPushButton::clicked, this, &GamingStep2Fees::_proceedToPayment);
    b->addWidget(continue_);
    column->addWidget(bottom);
    // The first refresh has to wait until the cards, the total layout and the button all exist. It
    // gives the cards their frames and sets the button's starting state.
    refresh();
}

// Without a current business it returns early and the records keep their defaults. Only the green
// fee's tick is decided here.
void GamingStep2Fees::_loadFeeAmounts() {
    const auto business = currentBusiness(this);
    if (!business) return;
    currency_ = gaming_ui::currencyCode(business.get());
    green_.amount = _calculateGreenFees(business.get(), isMember_, isMinor_, day_);
    range_.amount = business->rangeFees.value_or(0);
    annual_.amount = business->annualSubscriptionFee.value_or(0);
    // An unset fee is never charged: it starts unticked and cannot be ticked,
    // so no paid session is made for nothing.
    green_.selected = isSet(green_.amount);
}

QString GamingStep2Fees::greenDescription() const { return _getGreenFeeDescription(isMember_, isMinor_, day_); }

// Needs a fee status that says unpaid. A person without any fee status counts as having nothing
// outstanding, so no annual card is offered.
bool GamingStep2Fees::_hasAnnualSubscriptionOutstanding() const {
    return person_ && person_->feeStatus && !person_->feeStatus->isAnnualSubscriptionPaid;
}

QString GamingStep2Fees::_getAnnualSubscriptionStatusText() const {
    if (person_ && person_->feeStatus && person_->feeStatus->annualSubscriptionExpires)
        return QStringLiteral("Expired: ") + *person_->feeStatus->annualSubscriptionExpires;
    return QStringLiteral("Yearly subscription fee - unpaid");
}

QString GamingStep2Fees::_formatCurrency(double amount) const { return money(currency_, amount); }

// Sums the fees that are both ticked and set. With green at 30 and range at 10 ticked and annual
// at 100 unticked, the result is 40.
double GamingStep2Fees::total() const {
    double sum = 0;
    for (const Fee* f : {&green_, &range_, &annual_})
        if (f->selected && isSet(f->amount)) sum += f->amount;
    return sum;
}

// The annual subscription can be added to a session but cannot be paid alone here. With only an
// annual fee of 100 ticked, total() is 100, yet this returns false and the button stays disabled.
bool GamingStep2Fees::canContinue() const {
    const bool greenOrRange = (green_.selected && isSet(green_.amount)) || (range_.selected && isSet(range_.amount));
    return greenOrRange && total() > 0;
}

// Returns a pointer into this object, or null for an unknown key.
GamingStep2Fees::Fee* GamingStep2Fees::feeNamed(const QString& key) {
    for (Fee* f : {&green_, &range_, &annual_})
        if (f->key == key) return f;
    return nullptr;
}

bool GamingStep2Fees::isSelected(const QString& fee) const {
    // The cast only reuses the non-const lookup; nothing is modified. An unknown key reads as not
    // selected.
    return const_cast<GamingStep2Fees*>(this)->feeNamed(fee) && const_cast<GamingStep2Fees*>(this)->feeNamed(fee)->selected;
}

// Goes through the checkbox rather than the record, so its toggled handler stores the value and
// refreshes the screen just as a click does. An unknown key, a fee without a card and a disabled
// box are ignored.
void GamingStep2Fees::setSelected(const QString& key, bool on) {
    Fee* f = feeNamed(key);
    if (!f || !f->box || !f->box->isEnabled()) return;
    f->box->setChecked(on);
}

QWidget* GamingStep2Fees::_buildGuestInfoCard(QWidget* parent) {
    auto box = roundedCard(QStringLiteral("personCard"), parent);
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    QString name = person_ ? person_->name : QString();
    // Falls back to the linked user's name when the person's own is empty. "No name" is used only
    // when there is no person at all; a person with neither name shows an empty line and "?" in
    // the avatar.
    if (person_ && name.isEmpty() && person_->user) name = person_->user->name;
    if (!person_) name = QStringLiteral("No name");
    auto avatar = new QLabel(box);
    avatar->setObjectName(QStringLiteral("personAvatar"));
    std::vector<ImageSource> pictures;
    // At most one picture is passed on: the provided image is considered only when the profile
    // image is missing or empty.
    if (person_ && person_->profileImage && !person_->profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*person_->profileImage));
    else if (person_ && person_->providedProfileImage && !person_->providedProfileImage->isEmpty())
        pictures.push_back(UIServices::getImageProvider(*person_->providedProfileImage));
    showAvatar(avatar, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 52);
    row->addWidget(avatar);
    auto texts = new QVBoxLayout;
    texts->addWidget(text(name, box, 13, true, "personName"));
    auto line = new QHBoxLayout;
    line->addWidget(isMember_ ? badge(QStringLiteral("MEMBER"), kPaidGreen, box, "memberBadge")
                              : badge(QStringLiteral("NON-MEMBER"), kOrange, box, "memberBadge"));
    line->addStretch(1);
    texts->addLayout(line);
    row->addLayout(texts, 1);
    return box;
}

// Builds one card and stores its checkbox in the given record. An unset fee is greyed out, reads
// "Not set" and cannot be ticked; the unpaid badge also needs a set amount.
QWidget* GamingStep2Fees::_buildFeeOption(Fee& fee, const QString& title, const QString& subtitle, int glyph, bool isOutstanding,
                                          QWidget* parent) {
    const bool set = isSet(fee.amount);
    auto box = new QFrame(parent);
    // refresh() uses this name as its style selector, so it must differ between fees.
    box->setObjectName(QStringLiteral("feeOption_") + fee.key);
    optionCards_ << box;
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    const QColor tone = set ? QColor(0x21, 0x21, 0x21) : QColor(0xBD, 0xBD, 0xBD);
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(icons::Glyph(glyph), set ? kPaidGreen : tone, 26));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    auto t = text(title, box, 0, true, "feeTitle");
    t->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
    texts->addWidget(t);
    auto sub = text(subtitle, box, 9, false, "feeSubtitle");
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(set ? QStringLiteral("#757575") : tone.name()));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto right = new QVBoxLayout;
    auto amount = text(set ? _formatCurrency(fee.amount) : QStringLiteral("Not set"), box, 0, true, "feeAmount");
    amount->setAlignment(Qt::AlignRight);
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
    right->addWidget(amount);
    if (isOutstanding && set) right->addWidget(badge(QStringLiteral("UNPAID"), kRed, box, "unpaidBadge"), 0, Qt::AlignRight);
    row->addLayout(right);
    // The box must stay a direct child of the card, because refresh() finds the card through the
    // box's parent.
    fee.box = new QCheckBox(box);
    fee.box->setObjectName(QStringLiteral("feeCheck"));
    // Set before the signal is connected. Otherwise a green fee that starts ticked would trigger
    // refresh() during construction, before the total section has been built.
    fee.box->setChecked(fee.selected);
    fee.box->setEnabled(set);
    // The record is a member of this screen, so the pointer stays valid for as long as the
    // connection, which ends with the screen.
    Fee* f = &fee;
    connect(fee.box, &QCheckBox::toggled, this, [this, f](bool on) {
        f->selected = on;
        refresh();
    });
    row->addWidget(fee.box);
    return box;
}

void GamingStep2Fees::_buildTotalSection() {
    // The rows are rebuilt from nothing on each refresh, so the old ones have to go first or they
    // would pile up with every tick.
    widgets::clearLayout(totalLines_);
    auto line = [this](const QString& label, const QString& amount, bool big) {
        auto w = new QWidget(totalCard_);
        w->setObjectName(big ? QStringLiteral("totalRow") : QStringLiteral("feeTotalRow"));
        auto row = new QHBoxLayout(w);
        row->setContentsMargins(0, 2, 0, 2);
        row->addWidget(text(label, w, big ? 13 : 0, big), 1);
        auto a = text(amount, w, big ? 16 : 0, true, "totalAmount");
        if (big) a->setStyleSheet(QStringLiteral("color: %1;").arg(kPaidGreen.name()));
        row->addWidget(a);
        totalLines_->addWidget(w);
    };
    const std::pair<const Fee*, QString> rows[] = {{&green_, translation().greenFees()},
                                                   {&range_, translation().rangeFees()},
                                                   {&annual_, QStringLiteral("Annual Subscription")}};
    for (const auto& [fee, label] : rows)
        if (fee->selected && isSet(fee->amount)) line(label, _formatCurrency(fee->amount), false);
    const double sum = total();
    if (sum > 0) {
        auto rule = new QFrame(totalCard_);
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: #C8E6C9;"));
        totalLines_->addWidget(rule);
        line(QStringLiteral("Total"), _formatCurrency(sum), true);
    } else {
        auto hint = new QLabel(QStringLiteral("Select fees to see total"), totalCard_);
        hint->setObjectName(QStringLiteral("selectFeesHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(QStringLiteral("color: #9E9E9E; font-style: italic;"));
        totalLines_->addWidget(hint);
    }
}

// Brings everything visible in line with the records. It is safe to repeat, and has to run after
// any change to a tick.
void GamingStep2Fees::refresh() {
    for (const Fee* f : {&green_, &range_, &annual_}) {
        if (!f->box) continue;
        QWidget* c = f->box->parentWidget();
        const bool on = f->selected && isSet(f->amount);
        c->setStyleSheet(on ? QStringLiteral("#%1 { background: rgba(0,173,48,0.06); border: 2px solid %2; border-radius: 12px; }").arg(c->objectName(), kGreen.name())
                            : QStringLiteral("#%1 { background: palette(base); border: 1px solid #E0E0E0; border-radius: 12px; }").arg(c->objectName()));
    }
    _buildTotalSection();
    if (continue_) continue_->setEnabled(canContinue());
}

void GamingStep2Fees::_proceedToPayment() {
    // Checks again because this can be called without the button, whose disabled state would
    // otherwise be the only guard.
    if (!canContinue()) return;
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Payment"));
    args.insert(QStringLiteral("businessUser"), QVariant::fromValue(person_));
    args.insert(QStringLiteral("isMember"), isMember_);
    args.insert(QStringLiteral("isMinor"), isMinor_);
    // Left out entirely when there is no phone, so the payment page can tell a missing number by
    // the absent key.
    if (guestPhone_) args.insert(QStringLiteral("guestPhone"), *guestPhone_);
    args.insert(QStringLiteral("totalAmount"), total());
    args.insert(QStringLiteral("currency"), currency_);
    // These three flags mean chosen for payment, not already paid. The amounts below are passed
    // even for unticked fees, so the flags and the total tell what is being charged.
    args.insert(QStringLiteral("greenFeesPaid"), green_.selected && isSet(green_.amount));
    args.insert(QStringLiteral("rangeFeesPaid"), range_.selected && isSet(range_.amount));
    args.insert(QStringLiteral("annualSubscriptionPaid"), annual_.selected && isSet(annual_.amount));
    args.insert(QStringLiteral("greenFeesAmount"), green_.amount);
    args.insert(QStringLiteral("rangeFeesAmount"), range_.amount);
    args.insert(QStringLiteral("annualSubscriptionAmount"), annual_.amount);
    // The callback may run after this screen has been destroyed; the guarded pointer then reads as
    // null and nothing is popped.
    QPointer<GamingStep2Fees> self(this);
    NavigationService::push(this, PageFactory::create(QStringLiteral("GamingSessionPaymentFlow"), args), [self](const QVariant& result) {
        // Only a payment closed from its success view gives true.
        if (self && result.typeId() == QMetaType::Bool && result.toBool()) NavigationService::popCount(self);
    });
}

}  // namespace app
