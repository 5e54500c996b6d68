/*
 * Shows one person's details in a scrolling page, with a fold-out guide, and offers the actions
 * that can be taken for them. The page is not updated widget by widget: rebuild() makes the whole
 * content anew from person_, status_ and statusError_ and swaps it in. A new record from
 * setBusinessUser() and the separate subscription answer from fetchSubscriptionStatus() both end
 * there. Anything that must outlast a rebuild, such as guideExpanded_, therefore lives in
 * CustomerDetails and not in the content. The actions open other pages or change the grace period,
 * after which onRefresh_ asks the owner for fresh data.
 */
#include "users/ui/customer_details.h"
#include "services_and_utils/money_text.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business/business_type.h"
#include "business_user/business_user.h"
#include "business_user/ui/shared/single_business_user.h"
#include "business_user/ui/shared/grace_period_date_picker.h"
#include "checkout/models/checkout_customer.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/scanning/customer_card_service.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/support/utils.h"
#include "theming/app_theme.h"
#include "users/ui/user_pages.h"
#include "users/user_model.h"
#include "widgets/avatar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "widgets/statistic_text.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

const QColor kGreen(0x00, 0xAD, 0x30);
const QColor kDarkBlue(0x0D, 0x47, 0xA1);

// A label that runs an action when clicked.
class TapLabel : public QLabel {
public:
    // An empty tap is allowed and gives a plain label with the normal cursor, which is how
    // valueRow shows values that do nothing when clicked.
    TapLabel(const QString& text, std::function<void()> tap, QWidget* parent) : QLabel(text, parent), tap_(std::move(tap)) {
        if (tap_) setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        // Dragging off the label before letting go cancels the tap, as with a button. The action
        // runs last, when the base class has finished with the event.
        if (tap_ && rect().contains(e->position().toPoint())) tap_();
    }

private:
    std::function<void()> tap_;
};

QPushButton* tile(const QString& first, const QString& second, const QColor& colour, const QString& name, QWidget* parent) {
    auto b = new QPushButton(first + QLatin1Char('\n') + second, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    // colour.name() gives the #rrggbb form that style sheets read, so QColor(0xF5, 0x7C, 0x00)
    // arrives as #f57c00.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: 700; border: none; "
                                    "border-radius: 12px; padding: 14px 10px; min-width: 96px; }")
                         .arg(colour.name()));
    return b;
}

QWidget* feeRow(const QString& label, bool paid, QWidget* parent) {
    auto w = new QWidget(parent);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    auto l = new QLabel(QStringLiteral("\u2022  ") + label, w);
    l->setStyleSheet(QStringLiteral("color: #616161;"));
    row->addWidget(l, 1);
    auto v = new QLabel(paid ? QStringLiteral("\u2713 Paid") : QStringLiteral("\u2717 Not Paid"), w);
    v->setObjectName(QStringLiteral("feeRowValue"));
    v->setStyleSheet(paid ? QStringLiteral("color: #2E7D32; font-weight: 600;") : QStringLiteral("color: #D32F2F; font-weight: 600;"));
    row->addWidget(v);
    return w;
}

// Folds the fee status into three states that compare with ==: nullopt for no fee status, 0 for
// unpaid and 1 for paid. Going from no fee status to unpaid thus counts as a change in
// setBusinessUser.
std::optional<int> paidFlag(const std::shared_ptr<const BusinessUser>& m) {
    if (!m || !m->feeStatus) return std::nullopt;
    return m->feeStatus->isAnnualSubscriptionPaid ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- the guide

KorvoAppGuideSection::KorvoAppGuideSection(const QString& customerFirstName, bool expanded, QWidget* parent)
    : QFrame(parent), firstName_(customerFirstName), expanded_(expanded) {
    // The style sheet below selects by this object name, which keeps the border and background off
    // the child labels.
    setObjectName(QStringLiteral("korvoAppGuide"));
    setStyleSheet(QStringLiteral("#korvoAppGuide { background: #E3F2FD; border: 1px solid #64B5F6; border-radius: 12px; }"));
    build();
}

QString KorvoAppGuideSection::headerText() const { return person_page::guideHeader(firstName_); }
QString KorvoAppGuideSection::subtitleText() const { return person_page::guideSubtitle(expanded_); }

// Runs once, from the constructor, and sets subtitle_, arrow_ and body_. toggle() and
// mouseReleaseEvent() use those pointers unchecked, so they must all be set here.
void KorvoAppGuideSection::build() {
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto header = new QHBoxLayout;
    auto phone = new QLabel(this);
    phone->setPixmap(icons::pixmap(icons::Glyph::Phone, QColor(0x19, 0x76, 0xD2), 22));
    header->addWidget(phone);
    auto texts = new QVBoxLayout;
    auto title = new QLabel(headerText(), this);
    title->setObjectName(QStringLiteral("guideHeader"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; color: #0D47A1;"));
    texts->addWidget(title);
    subtitle_ = new QLabel(subtitleText(), this);
    subtitle_->setObjectName(QStringLiteral("guideSubtitle"));
    subtitle_->setStyleSheet(QStringLiteral("color: #1976D2; font-size: 9pt;"));
    texts->addWidget(subtitle_);
    header->addLayout(texts, 1);
    arrow_ = new QLabel(this);
    header->addWidget(arrow_);
    column->addLayout(header);

    body_ = new QWidget(this);
    auto b = new QVBoxLayout(body_);
    b->setContentsMargins(0, 8, 0, 0);
    const auto& steps = person_page::guideSteps();
    for (int i = 0; i < steps.size(); ++i) {
        auto row = new QHBoxLayout;
        auto number = new QLabel(QString::number(i + 1), body_);
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(32, 32);
        number->setStyleSheet(QStringLiteral("background: #1976D2; color: white; font-weight: 700; border-radius: 16px;"));
        row->addWidget(number, 0, Qt::AlignTop);
        auto text = new QVBoxLayout;
        auto t = new QLabel(steps.at(i).title, body_);
        t->setStyleSheet(QStringLiteral("font-weight: 600; color: #0D47A1;"));
        text->addWidget(t);
        auto d = new QLabel(steps.at(i).description, body_);
        d->setWordWrap(true);
        d->setStyleSheet(QStringLiteral("color: #616161;"));
        text->addWidget(d);
        row->addLayout(text, 1);
        b->addLayout(row);
        // The gap goes between steps and not after the last one: three steps get two gaps.
        if (i + 1 < steps.size()) b->addSpacing(16);
    }
    auto tip = new QLabel(person_page::guideTip(firstName_), body_);
    tip->setObjectName(QStringLiteral("guideTip"));
    tip->setWordWrap(true);
    tip->setStyleSheet(QStringLiteral("background: #FFF8E1; border: 1px solid #FFC107; border-radius: 8px; padding: 8px; color: #795548;"));
    b->addWidget(tip);
    column->addWidget(body_);
    // The folded part is built even when hidden, so toggle() has nothing to create and merely
    // shows or hides it.
    body_->setVisible(expanded_);
    arrow_->setPixmap(icons::pixmap(expanded_ ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown, QColor(0x19, 0x76, 0xD2), 20));
}

// Changes the three parts that depend on expanded_ and emits last, so a listener finds the panel
// already in its new state.
void KorvoAppGuideSection::toggle() {
    expanded_ = !expanded_;
    body_->setVisible(expanded_);
    subtitle_->setText(subtitleText());
    arrow_->setPixmap(icons::pixmap(expanded_ ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown, QColor(0x19, 0x76, 0xD2), 20));
    Q_EMIT expandedChanged(expanded_);
}

void KorvoAppGuideSection::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // The header row is the tap target.
    if (event->position().y() <= subtitle_->geometry().bottom() + 6) toggle();
}

// ---------------------------------------------------------------- the tab

CustomerDetails::CustomerDetails(std::shared_ptr<const BusinessUser> businessUser,
                                 std::shared_ptr<const BusinessUser> currentBusinessUser, std::function<void()> onRefresh,
                                 QWidget* parent)
    : QWidget(parent), person_(std::move(businessUser)), viewer_(std::move(currentBusinessUser)), onRefresh_(std::move(onRefresh)) {
    // The order matters: scroll_ must exist before rebuild() uses it, and the first rebuild comes
    // before the request so that the person is on screen while the subscription is still being
    // fetched.
    setObjectName(QStringLiteral("customerDetails"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    QPointer<CustomerDetails> self(this);
    column->addWidget(new DesktopRefreshIndicator(scroll_, [self](std::function<void()> finished) {
        // onRefresh_ reports no completion, so finished() follows at once and the indicator does
        // not wait for the new data. It is called even when the page is gone, so the indicator is
        // not left running.
        if (self && self->onRefresh_) self->onRefresh_();
        finished();
    }), 1);
    rebuild();
    fetchSubscriptionStatus();
}

// Takes a new record for the page. The content is rebuilt each time, but the subscription is asked
// for again only when the person or the paid state differs: a changed email costs no request,
// while unpaid turning into paid does.
void CustomerDetails::setBusinessUser(std::shared_ptr<const BusinessUser> person) {
    // Has to be worked out before person_ is overwritten, since it compares the old record with
    // the new one.
    const bool askAgain = !person || !person_ || person->id != person_->id || paidFlag(person) != paidFlag(person_);
    person_ = std::move(person);
    rebuild();
    if (askAgain) fetchSubscriptionStatus();
}

void CustomerDetails::fetchSubscriptionStatus() {
    if (!person_ || !person_->id) return;
    // Each request takes the next number and its callback keeps a copy. If requests 4 and 5 are
    // both out, generation_ is 5, so the answer to 4 is ignored whether it comes first or last.
    const int generation = ++generation_;
    ++requests_;
    // The answer may come after the page has been destroyed; the QPointer is then null and the
    // callback leaves before touching any member.
    QPointer<CustomerDetails> self(this);
    ApiService(this).get(QStringLiteral("business_users/%1/subscription-status").arg(*person_->id), [self, generation](const ApiResponse& r) {
        // A failure keeps what is shown and says so with Retry; an older
        // answer is dropped.
        if (!self || generation != self->generation_) return;
        const AnswerReader answer = AnswerReader::record(r);
        if (!answer.ok()) {
            // status_ is left as it was, so the fee box can show the last known progress together
            // with the error.
            self->statusError_ = answer.errorText();
            // Only the fee box shows the subscription, and so its failure.
            if (self->showsFeeStatus()) self->rebuild();
            return;
        }
        // Must happen before the rebuild below, or the box would still carry the failure line and
        // its Retry button beside the new status.
        self->statusError_.clear();
        self->status_ = person_page::SubscriptionStatus::fromAnswer(answer.value());
        // A fee without its own currency is in the business's.
        if (self->status_->currencyCode.isEmpty()) {
            EntityManagement* e = entitiesOf(self);
            const auto business = e ? e->getCurrentBusiness() : nullptr;
            // Filled in as the answer is stored, so later rebuilds read a status_ that already has
            // its currency and need not look up the business again for it.
            self->status_->currencyCode = MoneyText::currencyOf(business.get());
        }
        self->rebuild();
        // Emitted after the rebuild, so listeners find the new widgets in place. A failed or
        // dropped answer does not emit it.
        Q_EMIT self->subscriptionStored();
    });
}

// Has to agree with the condition under which buildContent() adds the fee box, because
// fetchSubscriptionStatus() uses it to decide whether a failure needs a rebuild. The slug is
// compared in lower case, so "Sports" matches; a missing slug becomes an empty text and does not.
bool CustomerDetails::showsFeeStatus() const {
    const auto business = currentBusiness(this);
    const bool sports = business && business->mainBusinessType &&
                        business->mainBusinessType->slug.value_or(QString()).toLower() == QStringLiteral("sports");
    return sports && person_ && person_->feeStatus;
}

void CustomerDetails::rebuild() {
    // Read before the old content is taken out, because swapping the widget changes the scroll
    // bar's range and can move its value.
    const int position = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    // takeWidget() hands ownership back to the caller, so the old content must be deleted here. On
    // the first call there is none and it returns null.
    QWidget* old = scroll_->takeWidget();
    scroll_->setWidget(buildContent());
    // Deleted later and not at once, because a rebuild can be set off from a click on a button
    // inside this very content, whose handler is then still running.
    if (old) old->deleteLater();
    // The scroll bar clamps the value to its range, so when the new content is shorter the view
    // stops at the end.
    if (scroll_->verticalScrollBar()) scroll_->verticalScrollBar()->setValue(position);
}

// Builds the page from top to bottom out of the current state. The result has no parent; rebuild()
// passes it to scroll_, which takes ownership. Which sections appear depends on the business type,
// the rights of whoever is acting and which fields the record has filled.
QWidget* CustomerDetails::buildContent() {
    auto content = new QWidget;
    content->setObjectName(QStringLiteral("customerDetailsContent"));
    auto column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    // Without a person the page is an empty widget and not null, so rebuild() needs no special
    // case. The code below, and the helpers it calls, rely on person_ being set.
    if (!person_) return content;
    // Good for the length of this build only. Handlers that run later read person_ again or hold
    // copies; one that captured m could outlive the record once setBusinessUser() replaces it.
    const BusinessUser& m = *person_;
    const auto business = currentBusiness(this);
    const bool sports = business && business->mainBusinessType &&
                        business->mainBusinessType->slug.value_or(QString()).toLower() == QStringLiteral("sports");
    const PermissionChecker acting = actingRights(this);
    // These are the rights of whoever is acting, not of the person shown. A director gets neither
    // the order button nor the sports tiles.
    const bool director = acting.isDirector();
    const QString name = person_page::displayName(m);

    // 1. The picture.
    auto picture = new TapLabel({}, [this] {
        // Read at click time through this, hence the fresh null check: the one at the top of
        // buildContent covered only the moment of building.
        if (!person_) return;
        const auto link = person_->profileImage ? person_->profileImage : person_->providedProfileImage;
        if (!link || link->isEmpty()) return CommunicationServices::showInfoToast(QStringLiteral("No image"));
        NavigationService::push(this, PageFactory::create(pages::kDetailedImage, {{"title", QStringLiteral("Image")},
                                                                                  {"images", QStringList{*link}},
                                                                                  {"initialIndex", 0}}));
    }, content);
    picture->setObjectName(QStringLiteral("customerPicture"));
    std::vector<ImageSource> pictures;
    // Keeps the order of preference, with profileImage first, and drops unset or empty references.
    // The default picture joins the list only when nothing is left.
    for (const auto& ref : {m.profileImage, m.providedProfileImage})
        if (ref && !ref->isEmpty()) pictures.push_back(UIServices::getImageProvider(*ref));
    if (pictures.empty()) pictures.push_back(UIServices::getImageProvider(QStringLiteral("assets/images/default_profile_pic.jpg")));
    showAvatar(picture, pictures, initialOf(name), 150);
    column->addWidget(picture, 0, Qt::AlignHCenter);

    // 2. The family banner.
    if (m.isFranchiseMember) {
        auto banner = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(translation().franchiseMember(), translation().memberFromSiblingBusiness()), content);
        banner->setObjectName(QStringLiteral("franchiseBanner"));
        banner->setStyleSheet(QStringLiteral("background: #1976D2; color: white; border-radius: 10px; padding: 10px;"));
        column->addWidget(banner);
    }
    // 3. The card code.
    if (m.user && m.user->userName && !m.user->userName->isEmpty() && m.user->isUsernamePublic) {
        // Offered only for a user name that is filled and marked public, since showQrCode() puts
        // that name into the code.
        auto qr = new QPushButton(icons::icon(icons::Glyph::QrCode, Qt::white, 20), QStringLiteral("Show QR Code"), content);
        qr->setObjectName(QStringLiteral("showQrCodeButton"));
        qr->setStyleSheet(QStringLiteral("QPushButton { background: #6A1B9A; color: white; border: none; border-radius: 10px; padding: 10px; font-weight: 600; }"));
        connect(qr, &QPushButton::clicked, this, &CustomerDetails::showQrCode);
        column->addWidget(qr);
    }

    // 4. The card.
    auto card = new QFrame(content);
    card->setObjectName(QStringLiteral("customerCard"));
    card->setStyleSheet(QStringLiteral("#customerCard { background: palette(base); border: 1px solid #E0E0E0; border-radius: 14px; }"));
    auto inner = new QVBoxLayout(card);
    inner->setContentsMargins(14, 14, 14, 14);
    inner->setSpacing(10);
    if (!sports && !director) {
        auto order = new QPushButton(icons::icon(icons::Glyph::Cart, Qt::white, 20), translation().newOrder() + QStringLiteral("  \u2192"), card);
        order->setObjectName(QStringLiteral("newOrderButton"));
        order->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border: none; border-radius: 10px; padding: 12px; font-weight: 700; }"));
        connect(order, &QPushButton::clicked, this, &CustomerDetails::newOrder);
        inner->addWidget(order);
    }
    if (sports && !director) inner->addWidget(sportsTiles(card));
    // feeStatusBox() dereferences person_->feeStatus without a check, so this test must stay in
    // front of it.
    if (sports && m.feeStatus) inner->addWidget(feeStatusBox(card));
    // Needs the permission as well as a business that allows wallets. Only enableEntityWallets
    // being equal to false blocks the card; having no current business does not.
    if (acting.hasPermission(QStringLiteral("can_view_customer_wallet_balances")) && (!business || business->enableEntityWallets != false)) {
        PageArgs args;
        args.insert(QStringLiteral("title"), QStringLiteral("Wallet"));
        const auto businessId = currentBusinessId(this);
        // qlonglong is a type QVariant stores directly, so the ids keep all their 64 bits. An
        // absent id leaves its key out altogether and is not sent as zero.
        if (businessId) args.insert(QStringLiteral("businessId"), qlonglong(*businessId));
        if (m.userId) args.insert(QStringLiteral("userId"), qlonglong(*m.userId));
        // The wallet's owner is given by userId above, while member carries viewer_, the one
        // looking at the page. The two normally name different people.
        args.insert(QStringLiteral("member"), QVariant::fromValue(viewer_));
        QWidget* wallet = PageFactory::create(pages::kSingleWalletWidget, args);
        wallet->setObjectName(QStringLiteral("walletCardSlot"));
        wallet->setMinimumHeight(120);
        inner->addWidget(wallet);
    }
    inner->addWidget(valueRow(name, QStringLiteral("Name"), false, {}, card));
    // Placeholder addresses are treated as no address, so they are neither shown nor offered for
    // mailing.
    if (const auto email = m.getEmail(); email && !email->isEmpty() && !person_page::isPlaceholderEmail(*email)) {
        // Copied because the optional ends with this if, while the click handler lives as long as
        // the row.
        const QString address = *email;
        inner->addWidget(valueRow(address, QStringLiteral("Email"), true, [this, address] { mailTo(address); }, card));
    }
    if (const auto phone = m.getPhone(); phone && !phone->isEmpty()) {
        const QString number = *phone;
        inner->addWidget(valueRow(number, QStringLiteral("Phone Number (tap to call)"), true, [this, number] { call(number); }, card));
    }
    if (!m.gender.isEmpty()) inner->addWidget(valueRow(m.gender.toUpper(), QStringLiteral("Gender"), true, {}, card));
    // Falls back on an empty text as well as on an unset one: image = "" with a filled
    // providedImage shows the latter. If both are empty the whole section is left out.
    const auto photo = m.image && !m.image->isEmpty() ? m.image : m.providedImage;
    if (photo && !photo->isEmpty()) {
        inner->addWidget(new StatisticText(translation().images(), card));
        const QString link = *photo;
        auto image = new TapLabel({}, [this, link] {
            NavigationService::push(this, PageFactory::create(pages::kDetailedImage, {{"title", QStringLiteral("Image")},
                                                                                      {"images", QStringList{link}},
                                                                                      {"initialIndex", 0}}));
        }, card);
        image->setObjectName(QStringLiteral("customerPhoto"));
        image->setMinimumHeight(160);
        showAvatar(image, {UIServices::getImageProvider(link)}, QStringLiteral("?"), 160);
        inner->addWidget(image, 0, Qt::AlignHCenter);
    }
    // Checks everything refereesSection() takes for granted: that the value exists, is an array
    // and has entries.
    if (m.referees && m.referees->is_array() && !m.referees->empty()) inner->addWidget(refereesSection(card));
    auto guide = new KorvoAppGuideSection(person_page::firstWord(name), guideExpanded_, card);
    // Remembers the fold state outside the content. If the guide is open when a subscription
    // answer arrives, the rebuild creates a new section and passes it true, so it does not snap
    // shut.
    connect(guide, &KorvoAppGuideSection::expandedChanged, this, [this](bool e) { guideExpanded_ = e; });
    inner->addWidget(guide);
    column->addWidget(card);
    // Leaves 200 pixels of empty room under the card, so its end can be scrolled well up from the
    // bottom edge.
    column->addSpacing(200);
    column->addStretch(1);
    return content;
}

// Lays out up to three tiles: the session tile is there each time, while the other two depend on
// the fee status. Expects person_ to be set, which buildContent() has checked.
QWidget* CustomerDetails::sportsTiles(QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("sportsTiles"));
    auto flow = new FlowLayout(w, 10);
    const BusinessUser& m = *person_;
    MyApp* root = MyApp::of(this);
    // One answer covers both grace tiles: without this right neither the Grant nor the Remove tile
    // appears.
    const bool mayGrant = CustomerCardService::canGrantGracePeriod(root ? root->holder<PosSessionProvider>() : nullptr, entitiesOf(this));
    const bool paid = m.feeStatus && m.feeStatus->isAnnualSubscriptionPaid;
    // Running grace access counts as membership here, so an unpaid person with hasNonMemberAccess
    // opens a session with isMember true. The click handler keeps the value from this build; a
    // changed fee status reaches it through the next rebuild.
    const bool memberFlag = m.feeStatus && (m.feeStatus->isAnnualSubscriptionPaid || m.feeStatus->hasNonMemberAccess);
    auto session = tile(QStringLiteral("New"), QStringLiteral("Session"), QColor(0x00, 0x89, 0x7B), QStringLiteral("newSessionTile"), w);
    connect(session, &QPushButton::clicked, this, [this, memberFlag] {
        PageArgs args;
        args.insert(QStringLiteral("title"), QStringLiteral("New Session"));
        args.insert(QStringLiteral("member"), QVariant::fromValue(person_));
        args.insert(QStringLiteral("isMember"), memberFlag);
        args.insert(QStringLiteral("minorRate"), false);
        NavigationService::push(this, PageFactory::create(pages::kGamingStep2Fees, args));
    });
    flow->addWidget(session);
    // Goes by payment alone, so a person in a grace period is still offered membership.
    if (!paid) {
        auto become = tile(QStringLiteral("Become"), QStringLiteral("Member"), QColor(0x6A, 0x1B, 0x9A), QStringLiteral("becomeMemberTile"), w);
        connect(become, &QPushButton::clicked, this, [this] {
            PageArgs args;
            args.insert(QStringLiteral("title"), QStringLiteral("Become Member"));
            if (person_->userId) args.insert(QStringLiteral("userId"), qlonglong(*person_->userId));
            args.insert(QStringLiteral("name"), person_page::displayName(*person_));
            if (person_->user && person_->user->profileImage) args.insert(QStringLiteral("profileImage"), *person_->user->profileImage);
            NavigationService::push(this, PageFactory::create(pages::kAddMemberPaymentFlow, args));
        });
        flow->addWidget(become);
    }
    if (m.feeStatus && mayGrant) {
        const FeeStatus& f = *m.feeStatus;
        // Access with an expiry gives the Remove tile, even for a paid member. Otherwise an unpaid
        // person gets Grant, including one who has access but no expiry, and a paid one gets no
        // grace tile.
        if (f.hasNonMemberAccess && f.nonMemberAccessExpires) {
            auto remove = tile(gracePeriodLabel(f), QStringLiteral("Tap to Remove"), QColor(0xF5, 0x7C, 0x00),
                               QStringLiteral("removeGraceTile"), w);
            connect(remove, &QPushButton::clicked, this, &CustomerDetails::removeGracePeriod);
            flow->addWidget(remove);
        } else if (!paid) {
            auto grant = tile(QStringLiteral("Grant"), QStringLiteral("Grace Period"), QColor(0xF5, 0x7C, 0x00), QStringLiteral("grantGraceTile"), w);
            connect(grant, &QPushButton::clicked, this, &CustomerDetails::grantGracePeriod);
            flow->addWidget(grant);
        }
    }
    return w;
}

// Gives a text such as "Grace until Mar 5". The day is taken in local time, so an expiry of 23:30
// UTC on 4 March reads as 5 March at UTC+2. A date that cannot be read still yields a label,
// without a day.
QString CustomerDetails::gracePeriodLabel(const FeeStatus& f) {
    const auto when = DateService::parseToLocal(f.nonMemberAccessExpires);
    if (!when) return QStringLiteral("Grace Active");
    // The month is written in English whatever the app's language, to match the fixed English
    // words around it.
    return QStringLiteral("Grace until ") + QLocale(QLocale::English).toString(when->date(), QStringLiteral("MMM d"));
}

// Shows today's fees and the membership below them. Expects person_->feeStatus to be set. The
// subscription part comes from status_, which arrives on its own, so the first build normally
// lacks the progress bar and a later rebuild adds it.
QWidget* CustomerDetails::feeStatusBox(QWidget* parent) {
    const FeeStatus& f = *person_->feeStatus;
    // Either fee is enough and the session does not count: hasSessionToday with both fees unpaid
    // still reads "Fees Pending", while range fees alone read "Ready to Play".
    const bool ready = f.isGreenFeesPaidToday || f.isRangeFeesPaidToday;
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("feeStatusBox"));
    box->setStyleSheet(ready ? QStringLiteral("#feeStatusBox { background: #E8F5E9; border: 1px solid #43A047; border-radius: 10px; }")
                             : QStringLiteral("#feeStatusBox { background: #FFF3E0; border: 1px solid #FB8C00; border-radius: 10px; }"));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    auto header = new QLabel(ready ? QStringLiteral("\u2714  Ready to Play") : QStringLiteral("\u26A0  Fees Pending"), box);
    header->setObjectName(QStringLiteral("feeStatusHeader"));
    header->setStyleSheet(ready ? QStringLiteral("color: #1B5E20; font-weight: 700;") : QStringLiteral("color: #E65100; font-weight: 700;"));
    column->addWidget(header);
    column->addWidget(feeRow(QStringLiteral("Session Today"), f.hasSessionToday, box));
    column->addWidget(feeRow(QStringLiteral("Green Fees"), f.isGreenFeesPaidToday, box));
    column->addWidget(feeRow(QStringLiteral("Range Fees"), f.isRangeFeesPaidToday, box));
    auto line = new QFrame(box);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(line);
    // Grace access shows as paid here too, so this row can say Paid for someone whose annual
    // subscription is not.
    column->addWidget(feeRow(QStringLiteral("Membership"), f.isAnnualSubscriptionPaid || f.hasNonMemberAccess, box));

    // The membership block.
    auto block = new QVBoxLayout;
    block->setContentsMargins(18, 4, 0, 0);
    bool expired = false;
    // Also reports through expired whether the date has passed; the flag picks red or green for
    // the line at the end of the block.
    const QString expiry = person_page::expiryLine(f.annualSubscriptionExpires, QDateTime::currentDateTime(), &expired);
    if (status_) {
        // Even a stored status may yield no progress, in which case the bar and both of its texts
        // are left out together.
        if (const auto p = person_page::progressOf(*status_)) {
            auto bar = new QProgressBar(box);
            bar->setObjectName(QStringLiteral("subscriptionProgress"));
            bar->setRange(0, 1000);
            // progress is a fraction and the bar takes whole numbers, so it is scaled to
            // thousandths and cut off: 0.4567 becomes 456 of 1000, finer than whole percents would
            // be.
            bar->setValue(int(p->progress * 1000));
            bar->setTextVisible(false);
            bar->setFixedHeight(8);
            // Repeats the colour as a property, so it can be read from the widget without taking
            // the style sheet apart.
            bar->setProperty("progressColour", person_page::colourOf(p->colour).name());
            bar->setStyleSheet(QStringLiteral("QProgressBar { background: #EEEEEE; border: none; border-radius: 4px; } "
                                              "QProgressBar::chunk { background: %1; border-radius: 4px; }")
                                   .arg(person_page::colourOf(p->colour).name()));
            block->addWidget(bar);
            auto text = new QLabel(p->text, box);
            text->setObjectName(QStringLiteral("subscriptionProgressText"));
            block->addWidget(text);
            if (!p->remaining.isEmpty()) {
                auto rem = new QLabel(p->remaining, box);
                rem->setObjectName(QStringLiteral("subscriptionRemaining"));
                rem->setStyleSheet(QStringLiteral("color: #F57C00;"));
                block->addWidget(rem);
            }
        }
    }
    // Independent of the progress above: after a failed reload the old bar and this message stand
    // together.
    if (!statusError_.isEmpty()) {
        auto failed = new QLabel(QStringLiteral("Subscription status could not be loaded: ") + statusError_, box);
        failed->setObjectName(QStringLiteral("subscriptionStatusFailed"));
        failed->setWordWrap(true);
        failed->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        block->addWidget(failed);
        auto retry = new QPushButton(translation().retry(), box);
        retry->setObjectName(QStringLiteral("subscriptionStatusRetry"));
        // Pressing Retry does not redraw anything by itself; the message stays until an answer
        // comes in. Pressing it twice is harmless to the display, as only the latest request's
        // answer is used.
        connect(retry, &QPushButton::clicked, this, &CustomerDetails::fetchSubscriptionStatus);
        block->addWidget(retry, 0, Qt::AlignLeft);
    }
    if (!expiry.isEmpty()) {
        auto e = new QLabel(expiry, box);
        e->setObjectName(QStringLiteral("subscriptionExpiry"));
        e->setStyleSheet(expired ? QStringLiteral("color: #D32F2F;") : QStringLiteral("color: #2E7D32;"));
        block->addWidget(e);
    }
    column->addLayout(block);
    return box;
}

// Makes one labelled value with a copy button. clickable only chooses the green colour; the hand
// cursor and the action come from onTap, so the two arguments have to be set separately.
QWidget* CustomerDetails::valueRow(const QString& value, const QString& label, bool clickable, std::function<void()> onTap,
                                   QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("valueRow"));
    // All rows share one object name, so this property is what tells them apart.
    w->setProperty("label", label);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto texts = new QVBoxLayout;
    auto l = new QLabel(label + QStringLiteral(": "), w);
    l->setStyleSheet(QStringLiteral("font-size: 13pt;"));
    texts->addWidget(l);
    auto v = new TapLabel(value, std::move(onTap), w);
    v->setObjectName(QStringLiteral("valueRowValue"));
    v->setWordWrap(true);
    v->setStyleSheet(clickable ? QStringLiteral("font-size: 15pt; font-weight: 700; color: #00AD30;")
                               : QStringLiteral("font-size: 15pt; font-weight: 700;"));
    texts->addWidget(v);
    row->addLayout(texts, 1);
    if (!value.isEmpty()) {
        auto copy = new QToolButton(w);
        copy->setObjectName(QStringLiteral("copyButton"));
        copy->setIcon(icons::icon(icons::Glyph::Copy, QColor(0x61, 0x61, 0x61), 20));
        copy->setToolTip(QStringLiteral("Copy"));
        // With w as context the connection ends when the row is deleted. The handler holds its own
        // copy of the value and uses nothing of the page.
        connect(copy, &QToolButton::clicked, w, [value] {
            QGuiApplication::clipboard()->setText(value);
            CommunicationServices::showSuccessToast(QStringLiteral("Copied to clipboard"));
        });
        row->addWidget(copy, 0, Qt::AlignBottom);
    }
    return w;
}

// Lists the referees from raw JSON, tolerating bad entries. Expects person_->referees to hold an
// array, which buildContent() checks before calling.
QWidget* CustomerDetails::refereesSection(QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("refereesSection"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    const Json& list = *person_->referees;
    auto header = new QLabel(QStringLiteral("Referees  <span style='background:#00AD30;color:white;border-radius:8px;'>&nbsp;%1&nbsp;</span>").arg(list.size()), w);
    header->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(header);
    int n = 0;
    for (const Json& ref : list) {
        // Counted before the check below, so numbers follow the position in the list. If the
        // second of three entries is not an object, the cards read Referee 1 and Referee 3, and
        // the header still says 3.
        ++n;
        if (!ref.is_object()) continue;
        // A missing key and a value of another type both give an empty text. Asking nlohmann's get
        // for a string when the value is a number would throw, hence the is_string test first.
        const auto text = [&](const char* key) -> QString {
            const auto it = ref.find(key);
            return it != ref.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        };
        auto card = new QFrame(w);
        card->setStyleSheet(QStringLiteral("QFrame { background: #FAFAFA; border-radius: 8px; }"));
        auto c = new QVBoxLayout(card);
        const QString name = text("name");
        // QLabel reads this text as HTML, so the name is escaped and a "<" in it shows as typed.
        // The name is inserted last, so a "%1" inside it is not taken for a placeholder.
        c->addWidget(new QLabel(QStringLiteral("Referee %1<br><b>%2</b>").arg(n).arg((name.isEmpty() ? QStringLiteral("N/A") : name).toHtmlEscaped()), card));
        const QString phone = text("phone_number");
        // Trimming is for the test only: a number made of blanks gets no line, while a real one is
        // shown and dialled as stored.
        if (!phone.trimmed().isEmpty())
            c->addWidget(new TapLabel(QStringLiteral("\u260E Phone Number: ") + phone, [this, phone] { call(phone); }, card));
        const QString email = text("email");
        if (!email.trimmed().isEmpty())
            c->addWidget(new TapLabel(QStringLiteral("\u2709 Email Address: ") + email, [this, email] { mailTo(email); }, card));
        column->addWidget(card);
    }
    return w;
}

// Encodes what qrCodeData() makes of the user name. Repeats the null checks because it
// dereferences person_ at click time, not when the button was built.
void CustomerDetails::showQrCode() {
    if (!person_ || !person_->user || !person_->user->userName) return;
    PageArgs qr;
    qr.insert(QStringLiteral("data"), SingleBusinessUser::qrCodeData(*person_->user->userName));
    qr.insert(QStringLiteral("title"), person_page::displayName(*person_));
    qr.insert(QStringLiteral("subtitle"), QStringLiteral("Member Card"));
    NavigationService::push(this, PageFactory::create(pages::kQRCodeDisplayPage, qr));
}

void CustomerDetails::newOrder() {
    if (!person_) return;
    // The customer travels through the shared CheckoutCustomer and not through the page arguments,
    // so adding must come before the sale page is created. Without a MyApp above this widget the
    // page opens all the same, with no customer added.
    if (MyApp* root = MyApp::of(this)) root->holder<CheckoutCustomer>()->addCustomer(person_);
    PageArgs sale;
    sale.insert(QStringLiteral("title"), translation().newOrder());
    sale.insert(QStringLiteral("showTopBar"), true);
    sale.insert(QStringLiteral("kiosk"), false);
    NavigationService::push(this, PageFactory::create(pages::kMakeASaleView, sale));
}

void CustomerDetails::grantGracePeriod() {
    if (!person_ || !person_->id) return;
    // Copied now because the picker answers later. If the page has moved to another person by
    // then, the grace period still goes to the one it was opened for.
    const int64_t id = *person_->id;
    QPointer<CustomerDetails> self(this);
    showGracePeriodDatePicker(this, [self, id](std::optional<QDate> date) {
        // No date means the picker was closed without a choice, and nothing is sent.
        if (!self || !date) return;
        // The chosen day is sent as noon local time. At UTC+10, noon on 5 March is 02:00 UTC on
        // the same day, whereas midnight would fall on 4 March.
        CustomerCardService::setGracePeriod(id, QDateTime(*date, QTime(12, 0)), [self](bool ok) {
            // A refused grant leaves the page as it is.
            if (self && ok && self->onRefresh_) self->onRefresh_();
        }, self);
    });
}

// Asks for confirmation first, and like the grant holds on to the id from the moment of the click.
void CustomerDetails::removeGracePeriod() {
    if (!person_ || !person_->id) return;
    const int64_t id = *person_->id;
    QPointer<CustomerDetails> self(this);
    DialogService::confirm(this, translation().removeGracePeriod(), translation().confirmRemoveGracePeriod(),
                           translation().removeGracePeriod(), translation().cancel(), [self, id](bool yes) {
        if (!self || !yes) return;
        // Unlike the grant, this ignores the result and refreshes either way, so after a failure
        // the page reloads and shows the state as it then stands.
        CustomerCardService::removeGracePeriod(id, [self](bool) {
            if (self && self->onRefresh_) self->onRefresh_();
        }, self);
    }, true);
}

void CustomerDetails::mailTo(const QString& address) { Utils().launchTheThing(person_page::mailLink(address)); }

// Gets the number just as the record holds it, and for referees that can include surrounding
// blanks; turning it into a link is left to telLink().
void CustomerDetails::call(const QString& number) { Utils().launchTheThing(person_page::telLink(number)); }

}  // namespace app
