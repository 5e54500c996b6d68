/*
 * Draws the payment step of a check-in and passes what the user does to a flow object that holds
 * the payment's state. The page keeps little itself: two input fields and a flag for a running
 * print. A press calls the flow, the flow emits a signal, and the page answers with a dialog,
 * another page or a rebuild of the view that fits the flow's current step. Answers that come back
 * later from dialogs and pushed pages go through guarded pointers, since the page may have closed
 * in the meantime. The flow is shut down before the page is popped and again when it is destroyed.
 */
#include "gaming_session/new_gaming_session/gaming_session_payment_flow_page.h"
#include "services_and_utils/payment_status_poller.h"

#include "payments/ui/shared/payment_page_widgets.h"
#include "bluetooth/services/bluetooth_service.h"
#include "business/entity_management.h"
#include "business_user/ui/shared/grace_period_date_picker.h"
#include "country/ui/country_picker.h"
#include "gaming_session/new_gaming_session/annual_sub_required_dialog.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/share_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "widgets/avatar.h"
#include "theming/icons.h"
#include "widgets/pulser.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace gaming_payment_page {

// Kept as text because they are pasted into style sheets; where a translucent tint is needed, the
// text is parsed into a QColor first.
const QString kGreen = QStringLiteral("#2E7D32");
const QString kOrange = QStringLiteral("#EF6C00");
const QString kBlue = QStringLiteral("#1565C0");
const QString kPurple = QStringLiteral("#7B1FA2");
const QString kRed = QStringLiteral("#C62828");

// What one payment choice looks like: icon, label and colour dress its tile in methodCard, while
// icon and button text make up the main button in formView.
struct Tile {
    QString icon, label, colour, button;
};

// Translated texts are fetched on each call, so a view built after a language change shows the new
// words. The switch has no default, which lets a compiler warn when a choice is added without a
// tile.
Tile tileOf(PaymentChoice m) {
    const AppLocalizations& t = translation();
    switch (m) {
    case PaymentChoice::mobileMoney: return {QStringLiteral("\U0001F4F1"), QStringLiteral("Mobile Money"), kOrange, t.initiatePayment()};
    case PaymentChoice::bankCard: return {QStringLiteral("\U0001F4B3"), QStringLiteral("Bank Card"), kBlue, QStringLiteral("Pay with Card")};
    case PaymentChoice::cash: return {QStringLiteral("\U0001F4B5"), QStringLiteral("Cash"), kGreen, QStringLiteral("Confirm Cash Payment")};
    case PaymentChoice::externalPayment: return {QStringLiteral("\U0001F9FE"), t.externalPayment(), kPurple, t.externalPayment()};
    }
    // Reached for a value that matches no case; the caller then gets a tile whose four texts are
    // empty.
    return {};
}

using payment_page_widgets::filled;
using payment_page_widgets::text;

QPushButton* outlined(const QString& label, const QString& colour, const char* name) {
    auto b = new QPushButton(label);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(42);
    b->setCursor(Qt::PointingHandCursor);
    // One arg call fills both places marked %1, so text and border share the colour; the disabled
    // rule overrides both with greys.
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:1.5px solid %1;border-radius:10px;font-weight:600;padding:6px 10px;}"
                                    "QPushButton:disabled{color:#9E9E9E;border-color:#BDBDBD;}").arg(colour));
    return b;
}

// A card as a styled plain widget: its outline does not take room from
// its rows, as a frame's would.
QWidget* card(const char* name) {
    auto w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    w->setAttribute(Qt::WA_StyledBackground);
    // The selector is the object name, so the outline stays on this widget and is not inherited by
    // the labels and buttons inside it. Two cards in one view therefore need different names only
    // for lookups, not for their look.
    w->setStyleSheet(QStringLiteral("#%1{border:1px solid #E0E0E0;border-radius:12px;background:palette(base);}").arg(QString::fromLatin1(name)));
    return w;
}

// The member and minor tags: the shared chip in the check-in's look.
QLabel* flowTag(const QString& t, const QString& colour) {
    // The background is the text colour at alpha 26 of 255, about a tenth, so a tag needs one
    // colour to be given and stays readable on a light card.
    QColor tint(colour);
    tint.setAlpha(26);
    auto l = chip(t, QColor(colour), tint, nullptr, {8, 8, QStringLiteral("11px"), QStringLiteral("chip_") + t, false});
    // These tags fill their row's height, as the name beside them does.
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return l;
}

// A round badge: the corner radius is half the side, which turns the square label into a circle.
QLabel* disc(const QString& icon, const QString& colour, int size) {
    auto l = new QLabel(icon);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(size, size);
    // The font size multiplies before it divides, as these are integers: size 100 gives radius 50
    // and 100 * 4 / 10 = 40px, while 4 / 10 worked out first would be 0.
    l->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:%2px;font-size:%3px;").arg(colour).arg(size / 2).arg(size * 4 / 10));
    return l;
}

// Shared backdrop of the waiting, success and failure views: the tint at the top fades into the
// window colour, so the three differ by the one colour passed in.
QWidget* resultPage(const QString& tint) {
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("resultPage"));
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#resultPage{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,stop:1 palette(window));}").arg(tint));
    return w;
}

}  // namespace gaming_payment_page

using namespace gaming_payment_page;

// The flow is a child of the page and exists before the body runs, so the fields can be filled
// from it. Signals are connected before bindToSurroundings, because binding may make the flow
// speak and the page has to be listening by then.
GamingSessionPaymentFlowPage::GamingSessionPaymentFlowPage(const GamingPaymentInputs& inputs, QWidget* parent)
    : PaymentStepsPage(parent), flow_(new GamingSessionPaymentFlow(inputs, this)) {
    setObjectName(QStringLiteral("GamingSessionPaymentFlowPage"));
    phone_ = new QLineEdit;
    phone_->setObjectName(QStringLiteral("paymentPhone"));
    phone_->setPlaceholderText(translation().phoneNumber());
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Set before textChanged is connected, so the flow's own starting number is not sent back to
    // it as if the user had typed it.
    phone_->setText(flow_->phoneText());
    email_ = new QLineEdit;
    email_->setObjectName(QStringLiteral("guestEmail"));
    email_->setPlaceholderText(QStringLiteral("Customer's email (optional)"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Both fields are made once, while the views around them are made anew on each rebuild.
    // Registering them with the base page lets formView and accountBox put the same widgets, with
    // their text, into the next view.
    keepAcrossSteps({phone_, email_});
    connect(phone_, &QLineEdit::textChanged, this, [this](const QString& s) { flow_->setPhoneText(s); });
    connect(email_, &QLineEdit::textChanged, this, [this](const QString& s) { flow_->setEmail(s); });
    // The flow's state is not copied into the page; a change simply leads to a new view drawn from
    // the flow.
    connect(flow_, &GamingSessionPaymentFlow::changed, this, &GamingSessionPaymentFlowPage::rebuild);
    // The choice is passed on as an int and askConfirmation casts it back, so the two casts have
    // to change together.
    connect(flow_, &GamingSessionPaymentFlow::confirmRequested, this,
            [this](PaymentChoice m, const QString& exact) { askConfirmation(int(m), exact); });
    connect(flow_, &GamingSessionPaymentFlow::cardRequested, this, &GamingSessionPaymentFlowPage::openCard);
    askOnEarlierPayment(this, flow_);
    connect(flow_, &GamingSessionPaymentFlow::annualFeeRefused, this, &GamingSessionPaymentFlowPage::showAnnualFeeSheet);
    connect(flow_, &GamingSessionPaymentFlow::subscriptionPaymentRequested, this, &GamingSessionPaymentFlowPage::openSubscriptionPayment);
    bindToSurroundings();
}

GamingSessionPaymentFlowPage::~GamingSessionPaymentFlowPage() {
    // Runs while the page's members are still whole; the flow itself is deleted afterwards with
    // the page's other children. After a normal exit leave has already called shutDown, so the
    // call has to tolerate being repeated.
    flow_->shutDown();
}

QString GamingSessionPaymentFlowPage::appLink() {
    // Trailing slashes are cut one at a time, so an address ending in two of them still yields a
    // single slash before "download". The host is asked for on each call, so a changed address is
    // picked up.
    QString host = BackendWebHost::address();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host + QStringLiteral("/download");
}

// Collects the business, its id and the desk session from the application's holders. Any of them
// can be missing, and without an application object all are; the flow is then bound with null
// pointers and an empty id.
void GamingSessionPaymentFlowPage::bindToSurroundings() {
    MyApp* root = MyApp::instance();
    EntityManagement* e = root ? root->holder<EntityManagement>() : nullptr;
    flow_->bind(e ? e->getCurrentBusiness() : nullptr, e ? e->getCurrentBusinessID() : std::nullopt,
                root ? root->holder<PosSessionProvider>() : nullptr, e);
    // A payment of this check-in sent before without a certain answer comes first.
    if (!unsettledNotice()) {
        // The handlers hold the flow by a guarded pointer, which turns null once the flow is
        // deleted, so an answer that arrives after that is dropped.
        QPointer<GamingSessionPaymentFlow> flow(flow_);
        UnsettledPaymentNotice* notice = showUnsettled(flow_->subject());
        connect(notice, &UnsettledPaymentNotice::earlierMade, this, [flow](const UnsettledPayments::CheckAnswer& c) {
            if (flow) flow->earlierPaymentMade(c);
        });
        connect(notice, &UnsettledPaymentNotice::earlierFailed, this, [flow](const UnsettledPayments::CheckAnswer& c) {
            if (flow) flow->earlierPaymentFailed(c);
        });
    } else {
        // A notice that already exists has its handlers connected, so it is just given the
        // subject. Connecting again would deliver one answer to the flow twice.
        showUnsettled(flow_->subject());
    }
}

// Read from the flow rather than from a flag of the page, so the answer agrees with the view
// rebuild draws. The step before it, initiatingPayment, does not count as waiting.
bool GamingSessionPaymentFlowPage::isWaitingForPayment() const { return flow_->step() == GamingPaymentStep::waitingForPayment; }

void GamingSessionPaymentFlowPage::leave(const QVariant& result) {
    // The flow is stopped before the page is popped, so that a payment answer arriving during the
    // close finds no running flow. The result goes to the page's opener: the done button passes
    // true, the cancel button an invalid value.
    flow_->shutDown();
    NavigationService::pop(this, result);
}

// The flow has stopped at a payment that a person must vouch for, and it learns the answer through
// confirmAnswered, for no as well as for yes. The amount comes in as finished text and is shown
// unchanged, so the dialog does no rounding of its own.
void GamingSessionPaymentFlowPage::askConfirmation(int method, const QString& exactAmount) {
    const bool cash = PaymentChoice(method) == PaymentChoice::cash;
    const AppLocalizations& t = translation();
    // The text is built in blocks parted by blank lines: the question, then the name with the
    // phone under it, then the amount's caption with the amount under it.
    QString body = (cash ? QStringLiteral("Confirm that you have received cash payment from:") : t.confirmExternalPaymentReceived()) +
                   QStringLiteral("\n\n") + flow_->displayName();
    // The phone line is left out both when there is no number and when it is empty, so the name is
    // not followed by a blank row.
    if (const auto p = flow_->inputs().businessUser.getPhone(); p && !p->isEmpty()) body += QStringLiteral("\n") + *p;
    body += QStringLiteral("\n\n") + (cash ? QStringLiteral("Amount to collect:") : t.amountToCollect()) + QStringLiteral("\n") + exactAmount;
    // The dialog answers later; if the page has gone by then, the pointer is null and the answer
    // is ignored.
    QPointer<GamingSessionPaymentFlowPage> self(this);
    DialogService::confirm(this, cash ? QStringLiteral("Cash Payment") : t.externalPayment(), body,
                           cash ? QStringLiteral("CONFIRM CASH RECEIVED") : t.confirm(),
                           cash ? QStringLiteral("CANCEL") : t.cancel(), [self](bool yes) {
        if (self) self->flow_->confirmAnswered(yes);
    });
}

void GamingSessionPaymentFlowPage::openCard(double amount, const QString& currency, const QString& path,
                                            std::shared_ptr<const nlohmann::ordered_json> body) {
    // Bundles the request with its three possible ends, each tied to one call on the flow, so the
    // card page needs to know nothing of the flow. After that the base page takes the bundle over
    // by move.
    CardRoad road;
    road.title = QStringLiteral("Card Payment");
    road.amount = amount;
    road.currency = currency;
    road.path = path;
    // Moves the shared pointer and not the JSON itself; the body is const, so all its holders see
    // the same unchanged request.
    road.body = std::move(body);
    // The same subject that bindToSurroundings looks up, so a card payment left without an answer
    // can be found again for this check-in.
    road.subject = flow_->subject();
    road.succeeded = [this] { flow_->cardSucceeded(); };
    road.cancelled = [this] { flow_->cardCancelled(); };
    road.failed = [this](const QString& message) { flow_->cardFailed(message); };
    openCardPayment(std::move(road));
}

void GamingSessionPaymentFlowPage::showAnnualFeeSheet(std::shared_ptr<const nlohmann::ordered_json> details, bool mayGrantGrace) {
    QPointer<GamingSessionPaymentFlowPage> self(this);
    // Stays an empty action unless granting is allowed, so the dialog is handed nothing it could
    // run for someone without that right.
    AnnualSubRequiredDialog::Action grant;
    if (mayGrantGrace)
        grant = [self] {
            if (!self) return;
            // The picker's answer is passed on as it is, including an empty one when no date was
            // chosen; what to do then is left to the flow.
            showGracePeriodDatePicker(self, [self](std::optional<QDate> date) {
                if (self) self->flow_->grantGracePeriod(date);
            });
        };
    // Missing details become an empty JSON object, because the dialog takes a value and a null
    // pointer must not be dereferenced. The action that does nothing fills the place between the
    // details and the grant.
    AnnualSubRequiredDialog::show(this, details ? *details : nlohmann::ordered_json::object(), [] {}, grant, [self] {
        if (self) self->flow_->payAnnualFeeNow();
    });
}

// Opens the membership payment for the person of this check-in and reports to the flow how it
// ended, so the check-in can carry on from there.
void GamingSessionPaymentFlowPage::openSubscriptionPayment(qint64 memberId, const QString& name, const std::optional<QString>& image) {
    PageArgs args{{"businessUserId", memberId}, {"memberName", name}};
    // The key is added only when there is a picture, so the receiving page can tell a missing
    // image from an empty one.
    if (image) args.insert(QStringLiteral("memberImage"), *image);
    QPointer<GamingSessionPaymentFlowPage> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddSubscriptionPaymentFlow, args), [self](const QVariant& result) {
        // The type is tested before the value because a QVariant also converts other types: the
        // number 1 would turn into true. A page closed without a result, or with anything but a
        // real true, counts as not paid.
        if (self) self->flow_->subscriptionPaymentClosed(result.typeId() == QMetaType::Bool && result.toBool());
    });
}

void GamingSessionPaymentFlowPage::printSessionQR() {
    // Without an id there is nothing to print, so this is checked before the printing flag is
    // touched; otherwise the early return would leave the button off.
    const auto id = flow_->gamingSessionId();
    if (!id) return CommunicationServices::showErrorToast(QStringLiteral("Session ID not available"));
    // One ticket per press: the button stays off until the printer answered.
    if (printing_) return;
    // Set before rebuild, since successView reads the flag to disable the button and show the
    // hourglass.
    printing_ = true;
    rebuild();
    QPointer<GamingSessionPaymentFlowPage> self(this);
    EntityManagement* e = MyApp::instance() ? MyApp::instance()->holder<EntityManagement>() : nullptr;
    BluetoothService(this, e ? e->getCurrentBusiness() : nullptr).printGamingSessionQR(*id, flow_->displayName(), [self](bool) {
        if (!self) return;
        // The flag is cleared whether or not the print worked, as the callback's value is not
        // looked at, so a failed ticket can be printed again.
        self->printing_ = false;
        self->rebuild();
    });
}

void GamingSessionPaymentFlowPage::showSessionQR() {
    // The scannable code and the readable number come from separate flow calls. The subtitle reads
    // the id without a test of its own, so it relies on a code being present only together with an
    // id.
    const auto code = flow_->sessionCode();
    if (!code) return CommunicationServices::showErrorToast(QStringLiteral("Session ID not available"));
    PageArgs qr{{"data", *code}, {"title", flow_->displayName()},
                {"subtitle", QStringLiteral("#%1").arg(*flow_->gamingSessionId())}};
    NavigationService::push(this, PageFactory::create(pages::kQRCodeDisplayPage, qr));
}

void GamingSessionPaymentFlowPage::rebuild() {
    // The step is read once and copied into the builder, so the choice of view and the choice of
    // top bar cannot disagree.
    const GamingPaymentStep step = flow_->step();
    // Success and failure are shown without the bar: both end the payment and carry their own
    // buttons for leaving.
    const bool withBar = step != GamingPaymentStep::success && step != GamingPaymentStep::failed;
    showStep([this, step]() -> QWidget* {
        switch (step) {
        case GamingPaymentStep::enterPhone: return formView();
        case GamingPaymentStep::initiatingPayment: return payment_steps::initiatingView();
        case GamingPaymentStep::waitingForPayment: return waitingView();
        case GamingPaymentStep::success: return successView();
        case GamingPaymentStep::failed: break;
        }
        // Serves the failed step and also a value that matches no case, so the function returns a
        // view on each path.
        return failedView();
    }, withBar, QStringLiteral("gamingPaymentStep"),
             [] { return TopBar{QStringLiteral("Payment"), PageFactory::createOptional(QStringLiteral("SearchButton"))}; });
}

QWidget* GamingSessionPaymentFlowPage::personCard() {
    auto w = card("personCard");
    auto row = new QHBoxLayout(w);
    auto avatar = new QLabel;
    const auto& p = flow_->inputs().businessUser;
    std::vector<ImageSource> pictures;
    // At most one picture is offered: the person's own image if it has text, otherwise the
    // provided one. With neither, the list stays empty and the initial of the name is passed for
    // the avatar.
    if (p.profileImage && !p.profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*p.profileImage));
    else if (p.providedProfileImage && !p.providedProfileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*p.providedProfileImage));
    showAvatar(avatar, pictures, initialOf(flow_->displayName()), 52);
    row->addWidget(avatar);
    auto col = new QVBoxLayout;
    auto name = text(flow_->displayName(), QStringLiteral("font-weight:bold;font-size:16px;"));
    name->setObjectName(QStringLiteral("personName"));
    col->addWidget(name);
    auto chips = new QHBoxLayout;
    // Exactly one of the two membership tags is shown; the tag for minors is separate and can
    // stand beside either.
    chips->addWidget(flow_->inputs().isMember ? flowTag(QStringLiteral("MEMBER"), kGreen) : flowTag(QStringLiteral("NON-MEMBER"), kOrange));
    if (flow_->inputs().isMinor) chips->addWidget(flowTag(QStringLiteral("MINOR"), kBlue));
    // Takes up the spare width, so the tags keep to the left at their own size instead of being
    // spread over the row.
    chips->addStretch(1);
    col->addLayout(chips);
    row->addLayout(col, 1);
    return w;
}

// Lists the fees marked as paid in this check-in and the total below them. Nothing is added up
// here: the total is the figure passed in. With green fees of 50, range fees of 20 and a total of
// 70, the card prints 70 as given.
QWidget* GamingSessionPaymentFlowPage::feeCard() {
    const auto& in = flow_->inputs();
    auto w = card("feeCard");
    auto col = new QVBoxLayout(w);
    // Builds one line for a fee or for the total. It captures by reference, which is sound because
    // it is called only while feeCard is running.
    auto row = [&](const QString& label, double amount, bool total) {
        auto r = new QHBoxLayout;
        r->addWidget(text(label, total ? QStringLiteral("font-weight:bold;") : QString()), 1);
        auto a = text(flow_->money(amount), total ? QStringLiteral("font-weight:bold;font-size:16px;color:%1;").arg(AppTheme::brandGreen().name())
                                                  : QString());
        // Fee rows share one object name while the total has its own, so a lookup for the total
        // finds a single label.
        a->setObjectName(total ? QStringLiteral("totalAmount") : QStringLiteral("feeAmount"));
        r->addWidget(a);
        col->addLayout(r);
    };
    // The flag decides and not the amount: a fee with an amount but no flag gets no row.
    if (in.greenFeesPaid) row(QStringLiteral("Green Fees"), in.greenFeesAmount, false);
    if (in.rangeFeesPaid) row(QStringLiteral("Range Fees"), in.rangeFeesAmount, false);
    if (in.annualSubscriptionPaid) row(QStringLiteral("Annual Subscription"), in.annualSubscriptionAmount, false);
    auto line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    col->addWidget(line);
    row(translation().total(), in.totalAmount, true);
    return w;
}

QWidget* GamingSessionPaymentFlowPage::methodCard() {
    auto w = card("methodCard");
    auto col = new QVBoxLayout(w);
    col->addWidget(text(QStringLiteral("Payment Method"), QStringLiteral("font-weight:bold;")));
    auto row = new QHBoxLayout;
    row->setSpacing(12);
    // The flow decides which choices are offered and in what order; a method it leaves out cannot
    // be picked here.
    for (PaymentChoice m : flow_->offeredMethods()) {
        const Tile tile = tileOf(m);
        const bool chosen = flow_->method() == m;
        auto b = new QPushButton(tile.icon + QStringLiteral("\n") + tile.label);
        b->setObjectName(QStringLiteral("tile_") + payment_choice::slug(m));
        b->setMinimumHeight(70);
        b->setCursor(Qt::PointingHandCursor);
        QColor tint(tile.colour);
        // Alpha 26 is 1a in hex, so the orange #EF6C00 becomes #1aef6c00 when written with
        // HexArgb. The plain name() would drop the alpha and fill the tile with solid colour.
        tint.setAlpha(26);
        b->setStyleSheet(chosen ? QStringLiteral("QPushButton{border:2px solid %1;border-radius:12px;background:%2;color:%1;font-weight:bold;}")
                                      .arg(tile.colour, tint.name(QColor::HexArgb))
                                : QStringLiteral("QPushButton{border:1px solid #BDBDBD;border-radius:12px;background:white;color:#424242;}"));
        // The choice is captured by value, as the loop variable is gone when the click comes. The
        // tile does not restyle itself; its chosen look comes from the next rebuild.
        connect(b, &QPushButton::clicked, this, [this, m] { flow_->selectMethod(m); });
        row->addWidget(b, 1);
    }
    col->addLayout(row);
    return w;
}

// Shown for guests: tells that an account will be made, takes an optional email and offers three
// ways to pass on the app's download link.
QWidget* GamingSessionPaymentFlowPage::accountBox() {
    auto w = card("customerAccount");
    auto col = new QVBoxLayout(w);
    col->addWidget(text(QStringLiteral("Customer Account Details"), QStringLiteral("font-weight:bold;")));
    col->addWidget(text(QStringLiteral("A customer account will be created for this person using the details below."),
                        QStringLiteral("color:#616161;")));
    // This is the number on the guest's record, not the one typed for mobile money, which may
    // belong to someone else who pays.
    auto phone = text(QStringLiteral("Phone: ") + flow_->guestPhoneOnRecord().value_or(QStringLiteral("Not provided")));
    phone->setObjectName(QStringLiteral("guestPhoneLine"));
    col->addWidget(phone);
    col->addWidget(text(QStringLiteral("\u2709 Email"), QStringLiteral("font-weight:600;")));
    col->addWidget(email_);
    // The field moves from the old view into this one, so it is shown explicitly in case it was
    // hidden in between.
    email_->show();
    auto help = card("appBox");
    auto hc = new QVBoxLayout(help);
    hc->addWidget(text(QStringLiteral("Help customer download the Korvo app")));
    auto buttons = new QHBoxLayout;
    auto show = outlined(QStringLiteral("\u25A6 Show Receipt"), kGreen, "showAppQr");
    connect(show, &QPushButton::clicked, this, [this] {
        // The link is worked out at the press and not when the view is built, so it follows the
        // backend address in force at that moment.
        PageArgs qr{{"data", appLink()}, {"title", QStringLiteral("Korvo Customer App")}, {"subtitle", QStringLiteral("Scan to download")}};
        NavigationService::push(this, PageFactory::create(pages::kQRCodeDisplayPage, qr));
    });
    auto copy = outlined(QStringLiteral("Copy Link"), kGreen, "copyAppLink");
    copy->setIcon(icons::icon(icons::Glyph::Copy, QColor(kGreen), 18));
    connect(copy, &QPushButton::clicked, this, [] {
        QGuiApplication::clipboard()->setText(appLink());
        CommunicationServices::showInfoToast(QStringLiteral("Link copied to clipboard"));
    });
    auto share = outlined(QStringLiteral("\u21AA Share"), kGreen, "shareAppLink");
    connect(share, &QPushButton::clicked, this, [] {
        ShareService::share({}, QStringLiteral("Download the Korvo Customer app: ") + appLink(), QStringLiteral("Korvo Customer App"));
    });
    buttons->addWidget(show);
    buttons->addWidget(copy);
    buttons->addWidget(share);
    hc->addLayout(buttons);
    col->addWidget(help);
    return w;
}

QWidget* GamingSessionPaymentFlowPage::formView() {
    // Gives the page and the column its cards go into; the two are used separately so that the pay
    // button can be placed outside the column.
    auto [page, col] = payment_steps::scrollingStep();
    col->addWidget(personCard());
    col->addWidget(feeCard());
    col->addWidget(methodCard());
    // The other methods need no number, so the section is left out for them. The field itself
    // lives on with its text and comes back when mobile money is chosen again.
    if (flow_->method() == PaymentChoice::mobileMoney) {
        auto w = card("phoneSection");
        auto pc = new QVBoxLayout(w);
        pc->addWidget(text(QStringLiteral("Payment Phone Number"), QStringLiteral("font-weight:bold;")));
        pc->addWidget(text(QStringLiteral("Enter the mobile money number to receive the payment prompt. If you're assisting the customer "
                                          "with your own mobile money, enter your phone number here."),
                           QStringLiteral("color:#616161;")));
        auto fieldRow = new QHBoxLayout;
        const Country& c = flow_->country();
        // Flag, plus sign, calling code and a small arrow: a phoneCode of 256 reads "+256" after
        // the flag.
        auto prefix = new QPushButton(CountryList::flagEmoji(c.countryCode) + QStringLiteral(" +") + c.phoneCode + QStringLiteral(" \u25BE"));
        prefix->setObjectName(QStringLiteral("countryPrefix"));
        prefix->setFlat(true);
        QPointer<GamingSessionPaymentFlowPage> self(this);
        connect(prefix, &QPushButton::clicked, this, [self] {
            UIServices::showDatSheet(new CountryPicker, true, self, 550, [self](const QVariant& r) {
                // An invalid result means the sheet was closed without a choice, and a code the
                // list does not know is skipped too; in both cases the country stays as it was.
                if (!self || !r.isValid()) return;
                if (auto country = CountryList::byCountryCode(r.toString())) {
                    self->flow_->setCountry(*country);
                    // The prefix button's text was fixed when the view was built, so a new view is
                    // needed to show the new country.
                    self->rebuild();
                }
            });
        });
        fieldRow->addWidget(prefix);
        fieldRow->addWidget(phone_, 1);
        phone_->show();
        pc->addLayout(fieldRow);
        col->addWidget(w);
    }
    if (!flow_->inputs().isMember) col->addWidget(accountBox());
    auto amount = text(QStringLiteral("\u2139\uFE0F ") + translation().amountToPay() + QStringLiteral(": ") +
                       flow_->money(flow_->inputs().totalAmount), QStringLiteral("font-weight:600;"));
    amount->setObjectName(QStringLiteral("amountLine"));
    col->addWidget(amount);
    col->addStretch(1);
    const Tile tile = tileOf(flow_->method());
    // Cash and external payment bring their own colour to the button; mobile money and card share
    // the brand's green, although their tiles are orange and blue.
    const QString colour = flow_->method() == PaymentChoice::cash ? kGreen
                           : flow_->method() == PaymentChoice::externalPayment ? kPurple : AppTheme::brandGreen().name();
    auto main = filled(tile.icon + QLatin1Char(' ') + tile.button, colour, "mainPaymentButton");
    // The press names no method, since the flow knows the chosen one. What follows comes back
    // through the signals connected in the constructor, such as a confirmation or the card page.
    connect(main, &QPushButton::clicked, this, [this] { flow_->proceed(); });
    auto bar = new QWidget;
    bar->setObjectName(QStringLiteral("bottomAction"));
    auto bc = new QVBoxLayout(bar);
    bc->setContentsMargins(20, 10, 20, 12);
    bc->addWidget(main);
    // Added to the page's layout and not to the cards' column, so the button does not move with
    // the cards above it.
    page->layout()->addWidget(bar);
    return page;
}

// Has no button of its own: the customer acts on the phone, and the view is replaced when the flow
// reports a change.
QWidget* GamingSessionPaymentFlowPage::waitingView() {
    const AppLocalizations& t = translation();
    auto w = resultPage(QStringLiteral("#FFE0B2"));
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(24, 24, 24, 24);
    c->addStretch(1);
    // The pulse lives with this view, so it runs only while waiting.
    c->addLayout(payment_steps::centredRow(new Pulser(disc(QStringLiteral("\U0001F4F1"), kOrange, 100), 1500)));
    c->addSpacing(12);
    c->addWidget(text(t.waitingForPayment(), QStringLiteral("font-size:24px;font-weight:bold;"), true));
    c->addWidget(text(t.confirmPinOnPhone(), QStringLiteral("color:#616161;"), true));
    auto box = text(QStringLiteral("\u23F3 ") + t.checkingPaymentStatus(),
                    QStringLiteral("background:rgba(255,255,255,0.7);border-radius:10px;padding:10px;color:%1;").arg(kOrange), true);
    c->addWidget(box);
    // With a stretch of 1 above and 2 below, spare height is split one to two, so 300 spare pixels
    // put 100 above the content and 200 beneath it. The success and failure views use the same
    // split.
    c->addStretch(2);
    return w;
}

QWidget* GamingSessionPaymentFlowPage::successView() {
    const AppLocalizations& t = translation();
    auto w = resultPage(QStringLiteral("#C8E6C9"));
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(24, 24, 24, 24);
    c->addStretch(1);
    c->addLayout(payment_steps::centredRow(disc(QStringLiteral("\u2714"), kGreen, 100)));
    c->addWidget(text(t.paymentSuccessful(), QStringLiteral("font-size:24px;font-weight:bold;"), true));
    // Uses the amount the flow recorded as paid, not the total the page was opened with.
    c->addWidget(text(QStringLiteral("Payment of ") + flow_->money(flow_->paidAmount()) + QStringLiteral(" received"), {}, true));
    c->addWidget(text(QStringLiteral("Gaming session created successfully!"), QStringLiteral("color:%1;font-weight:600;").arg(kGreen), true));
    c->addSpacing(12);
    const bool known = flow_->gamingSessionId().has_value();
    const bool fetching = flow_->isFetchingSessionId();
    // There are three cases: a known id gives working buttons, an id still being fetched gives
    // disabled ones with an hourglass, and with neither the row is left out and Done remains.
    if (known || fetching) {
        auto row = new QHBoxLayout;
        auto print = outlined((printing_ || fetching ? QStringLiteral("\u23F3 ") : QStringLiteral("\U0001F5A8 ")) + QStringLiteral("Print Receipt"),
                              kGreen, "printReceipt");
        // Printing switches off just this button; the code can still be shown on screen while the
        // printer works.
        print->setEnabled(known && !printing_ && !fetching);
        connect(print, &QPushButton::clicked, this, &GamingSessionPaymentFlowPage::printSessionQR);
        auto show = outlined((fetching ? QStringLiteral("\u23F3 ") : QStringLiteral("\u25A6 ")) + QStringLiteral("Show Receipt"), kGreen,
                             "showReceipt");
        show->setEnabled(known && !fetching);
        connect(show, &QPushButton::clicked, this, &GamingSessionPaymentFlowPage::showSessionQR);
        row->addWidget(print, 1);
        row->addWidget(show, 1);
        c->addLayout(row);
    }
    auto done = filled(QStringLiteral("\u2714 ") + t.done(), kGreen, "done");
    // True tells the opener that the payment was made.
    connect(done, &QPushButton::clicked, this, [this] { leave(true); });
    c->addWidget(done);
    c->addStretch(2);
    return w;
}

QWidget* GamingSessionPaymentFlowPage::failedView() {
    const AppLocalizations& t = translation();
    auto w = resultPage(QStringLiteral("#FFCDD2"));
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(24, 24, 24, 24);
    c->addStretch(1);
    c->addLayout(payment_steps::centredRow(disc(QStringLiteral("\u2716"), kRed, 100)));
    // A payment whose result could not be learned gets its own title, as calling it failed might
    // lead someone to pay a second time.
    c->addWidget(text(flow_->outcomeUnknown() ? PaymentStatusPoller::unconfirmedTitle() : t.paymentFailed(), QStringLiteral("font-size:24px;font-weight:bold;"), true));
    // The flow's own reason is preferred; the general message stands in when it has none.
    auto reason = text(flow_->failureReason().value_or(t.somethingWentWrong()), QStringLiteral("color:#616161;"), true);
    reason->setObjectName(QStringLiteral("failureReason"));
    c->addWidget(reason);
    c->addSpacing(12);
    auto again = filled(QStringLiteral("\u21BB ") + t.tryAgain(), kRed, "tryAgain");
    // The page has nothing to reset, as the step lives in the flow; the typed phone and email are
    // still in their fields.
    connect(again, &QPushButton::clicked, this, [this] { flow_->retry(); });
    c->addWidget(again);
    auto cancel = new QPushButton(t.cancel());
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFlat(true);
    // Passes an invalid value, so the opener can tell leaving after a failure from the true of a
    // finished payment.
    connect(cancel, &QPushButton::clicked, this, [this] { leave({}); });
    c->addWidget(cancel);
    c->addStretch(2);
    return w;
}

// Links the page's name to a builder that turns loose arguments into typed inputs. It has to run
// before a page is requested by that name. A missing key gives false, 0 or empty text: without
// "rangeFeesPaid", for example, feeCard shows no range row.
void registerGamingSessionPaymentPages() {
    PageFactory::registerPage(QStringLiteral("GamingSessionPaymentFlow"), [](const PageArgs& a) -> QWidget* {
        GamingPaymentInputs in;
        // The variant has to hold exactly this shared pointer type; with another type or no value
        // the pointer is null and the default person stays. The record is copied, so the page does
        // not depend on the sender keeping it.
        const auto person = a.value(QStringLiteral("businessUser")).value<std::shared_ptr<const BusinessUser>>();
        if (person) in.businessUser = *person;
        in.isMember = a.value(QStringLiteral("isMember")).toBool();
        in.isMinor = a.value(QStringLiteral("isMinor")).toBool();
        // Checked for presence because a missing phone and an empty one differ: only a missing one
        // leaves the field unset, which accountBox can show as "Not provided".
        if (a.contains(QStringLiteral("guestPhone"))) in.guestPhone = a.value(QStringLiteral("guestPhone")).toString();
        in.totalAmount = a.value(QStringLiteral("totalAmount")).toDouble();
        in.currency = a.value(QStringLiteral("currency")).toString();
        in.greenFeesPaid = a.value(QStringLiteral("greenFeesPaid")).toBool();
        in.rangeFeesPaid = a.value(QStringLiteral("rangeFeesPaid")).toBool();
        in.annualSubscriptionPaid = a.value(QStringLiteral("annualSubscriptionPaid")).toBool();
        in.greenFeesAmount = a.value(QStringLiteral("greenFeesAmount")).toDouble();
        in.rangeFeesAmount = a.value(QStringLiteral("rangeFeesAmount")).toDouble();
        in.annualSubscriptionAmount = a.value(QStringLiteral("annualSubscriptionAmount")).toDouble();
        // Made without a parent, so whoever asked the factory has to place it or take ownership.
        return new GamingSessionPaymentFlowPage(in);
    });
}

}  // namespace app
