/*
 * Leads the user through paying for a custom order on one page whose body is rebuilt from the
 * state of a flow object. Input and button clicks go to the flow; its changed signal runs
 * rebuild(), which picks the view for the current step. The text fields are made once and lent to
 * each new view, so typed text outlives a rebuild. Confirmation dialogs and the card payment open
 * at the flow's request and hand their outcome back to it. After a paid order the opener's
 * callback runs once, from leave() or else from the destructor.
 */
#include "custom_orders/ui/custom_order_payment_flow_page.h"
#include "services_and_utils/payment_status_poller.h"

#include "payments/ui/shared/payment_page_widgets.h"
#include "business/entity_management.h"
#include "country/ui/country_picker.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_payment_flow.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "widgets/pulser.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace app {

namespace custom_order_payment_page {

// Colours are kept as text because they are mostly pasted into style sheets; where a tint is
// needed, QColor parses the same string.
const QString kGreen = QStringLiteral("#2E7D32");
const QString kOrange = QStringLiteral("#EF6C00");
const QString kBlue = QStringLiteral("#1565C0");
const QString kPurple = QStringLiteral("#7B1FA2");
const QString kRed = QStringLiteral("#C62828");

// How one payment choice is drawn in methodView(). The button text is not shown on the choice
// itself but on the main button below the list, once this method is the chosen one.
struct MethodLook {
    PaymentChoice method;
    QString icon, colour;
    QString title, subtitle, button;
};

// Builds the look afresh on each call, so the texts follow the current language when a view is
// rebuilt. The switch has no default, which lets a compiler warn when a new PaymentChoice has no
// case here.
MethodLook lookOf(PaymentChoice m) {
    const AppLocalizations& t = translation();
    switch (m) {
    case PaymentChoice::cash:
        return {m, QStringLiteral("\U0001F4B5"), kGreen, t.cash(), t.payWithCash(), t.confirmCashPayment()};
    case PaymentChoice::mobileMoney:
        return {m, QStringLiteral("\U0001F4F1"), kOrange, t.mobileMoney(), t.payViaMobileMoney(), t.continueWithMobileMoney()};
    case PaymentChoice::bankCard:
        return {m, QStringLiteral("\U0001F4B3"), kBlue, t.bankCard(), t.payViaBankCard(), t.payWithCard()};
    case PaymentChoice::externalPayment:
        return {m, QStringLiteral("\U0001F9FE"), kPurple, t.externalPayment(), t.payViaExternalPayment(), t.externalPayment()};
    }
    // Reached only by a value outside the cases above; the look then has empty texts and an empty
    // colour.
    return {};
}

using payment_page_widgets::filled;
using payment_page_widgets::text;

// The button has no parent yet; it gets its owner when bottomBar() puts it into a layout.
QPushButton* flat(const QString& label, const char* name) {
    auto b = new QPushButton(label);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setMinimumHeight(36);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Draws a glyph on a filled circle: the corner radius is half the side, and so is the font size. A
// size of 96 gives a radius and a font of 48 px. The colour may carry alpha in #AARRGGBB form, as
// orderCard() passes it.
QWidget* badge(const QString& icon, const QString& colour, int size) {
    auto l = new QLabel(icon);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(size, size);
    l->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;font-size:%3px;").arg(colour).arg(size / 2).arg(size / 2));
    return l;
}

// Putting the field into this layout makes the new wrapper its parent. For the fields shared
// between steps that is only a loan, see keepAcrossSteps() in the constructor.
QWidget* labelled(const QString& caption, QWidget* field) {
    auto w = new QWidget;
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(4);
    c->addWidget(text(caption, QStringLiteral("font-weight:600;")));
    c->addWidget(field);
    return w;
}

}  // namespace custom_order_payment_page

using namespace custom_order_payment_page;

// Makes the fields and connects the flow before bindToSurroundings() runs at the end, so a change
// the flow announces while it is being bound finds its receivers and the widgets rebuild() needs.
CustomOrderPaymentFlowPage::CustomOrderPaymentFlowPage(const CustomOrderModel& order, PageAction onPaymentSuccess, QWidget* parent)
    : PaymentStepsPage(parent), flow_(new CustomOrderPaymentFlow(order, this)), onPaymentSuccess_(std::move(onPaymentSuccess)),
      country_(CountryList::defaultSelectedCountry()) {
    setObjectName(QStringLiteral("CustomOrderPaymentFlowPage"));

    const AppLocalizations& t = translation();
    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("paymentAmount"));
    amount_->setPlaceholderText(t.enterPaymentAmount());
    // Only digits and points can be typed; a second point is refused later.
    amount_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), amount_));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    notes_ = new QPlainTextEdit;
    notes_->setObjectName(QStringLiteral("paymentNotes"));
    notes_->setPlaceholderText(t.enterPaymentNotes());
    notes_->setFixedHeight(64);
    payerName_ = new QLineEdit;
    payerName_->setObjectName(QStringLiteral("payerName"));
    payerPhone_ = new QLineEdit;
    payerPhone_->setObjectName(QStringLiteral("payerPhone"));
    payerPhone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_ = new QLineEdit;
    phone_->setObjectName(QStringLiteral("mobileMoneyPhone"));
    phone_->setPlaceholderText(t.phoneNumber());
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // detailsView() and phoneView() put these same objects into a new layout each time, so they
    // must outlive the step widget that held them before. A new shared field has to be added to
    // this list too.
    keepAcrossSteps({amount_, notes_, payerName_, payerPhone_, phone_});
    // The flow is kept up to date on each edit, so proceedToPaymentMethod() needs no arguments.
    // The mobile money number is the exception: it is handed over only when the payment is
    // initiated.
    connect(amount_, &QLineEdit::textChanged, this, [this](const QString& s) { flow_->setAmountText(s); });
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] { flow_->setNotes(notes_->toPlainText()); });
    connect(payerName_, &QLineEdit::textChanged, this, [this](const QString& s) { flow_->setPayerName(s); });
    connect(payerPhone_, &QLineEdit::textChanged, this, [this](const QString& s) { flow_->setPayerPhone(s); });
    connect(phone_, &QLineEdit::textChanged, this, [this](const QString& s) {
        // The button exists only while the phone step is shown; rebuild() clears the pointer and
        // phoneView() sets it. A number of spaces alone does not enable it.
        if (initiate_) initiate_->setEnabled(!s.trimmed().isEmpty());
    });

    connect(flow_, &CustomOrderPaymentFlow::changed, this, &CustomOrderPaymentFlowPage::rebuild);
    // The choice travels as an int and askConfirmation() casts it back to PaymentChoice, so both
    // ends must keep to that enum.
    connect(flow_, &CustomOrderPaymentFlow::confirmRequested, this,
            [this](PaymentChoice m, const QString& exact) { askConfirmation(int(m), exact); });
    connect(flow_, &CustomOrderPaymentFlow::cardRequested, this, &CustomOrderPaymentFlowPage::openCard);
    askOnEarlierPayment(this, flow_);
    bindToSurroundings();
}

// Covers the ways of closing that do not pass through leave(). If leave() has already told the
// opener, toldOpener_ prevents a second call. The callback may be empty, since the page factory
// passes an empty one when none was given, and so it is tested first.
CustomOrderPaymentFlowPage::~CustomOrderPaymentFlowPage() {
    flow_->shutDown();
    // A paid order's lists are refreshed however the page was left.
    if (flow_->hasPaid() && !toldOpener_ && onPaymentSuccess_) onPaymentSuccess_();
}

// Gives the flow the current business, or null and no id when there is no application object or no
// entity holder. The notice's signals are connected only when no notice exists yet; a further call
// just shows it for the flow's subject, so one answer does not reach the flow twice.
void CustomOrderPaymentFlowPage::bindToSurroundings() {
    EntityManagement* e = MyApp::instance() ? MyApp::instance()->holder<EntityManagement>() : nullptr;
    flow_->bind(e ? e->getCurrentBusiness() : nullptr, e ? e->getCurrentBusinessID() : std::nullopt);
    // A payment of this order sent before without a certain answer comes first.
    if (!unsettledNotice()) {
        // The answer about an earlier payment can come late. The guarded pointer turns null when
        // the flow is destroyed, and the answer is then dropped.
        QPointer<CustomOrderPaymentFlow> flow(flow_);
        UnsettledPaymentNotice* notice = showUnsettled(flow_->subject());
        connect(notice, &UnsettledPaymentNotice::earlierMade, this, [flow](const UnsettledPayments::CheckAnswer& c) {
            if (flow) flow->earlierPaymentMade(c);
        });
        connect(notice, &UnsettledPaymentNotice::earlierFailed, this, [flow](const UnsettledPayments::CheckAnswer& c) {
            if (flow) flow->earlierPaymentFailed(c);
        });
    } else {
        showUnsettled(flow_->subject());
    }
}

// Labels get their text when a view is built, so a new language needs a new view. The step stays
// the same because it is held by the flow, and typed text stays in the kept fields.
void CustomOrderPaymentFlowPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) rebuild();
}

// Closes the page with a result for the opener: true from the success view, false from the failure
// view. The flow is shut down first, then the opener is told of a payment, and the pop comes last
// because the page must not be used after it.
void CustomOrderPaymentFlowPage::leave(const QVariant& result) {
    flow_->shutDown();
    if (flow_->hasPaid() && !toldOpener_ && onPaymentSuccess_) {
        // Set before the call, so that if the callback itself leads to the page being destroyed,
        // the destructor does not run it again.
        toldOpener_ = true;
        onPaymentSuccess_();
    }
    NavigationService::pop(this, result);
}

// Only the waiting step counts; while the payment is still being initiated the answer is false.
bool CustomOrderPaymentFlowPage::isWaitingForPayment() const {
    return flow_->step() == CustomOrderPaymentStep::waitingForPayment;
}

// The flag and dialling code are written into the prefix button when phoneView() builds it, so a
// new country shows only after a rebuild. The number typed so far is kept.
void CustomOrderPaymentFlowPage::setCountry(const Country& country) {
    country_ = country;
    rebuild();
}

// Asks whether cash or an external payment was really received; any method other than cash gets
// the external wording. For an order "Oak table", payer "Shop" and exact amount "50.00" the body
// is the question, a blank line, "Oak table", "Shop", a blank line, the amount caption and
// "50.00". The amount is shown just as the flow sent it.
void CustomOrderPaymentFlowPage::askConfirmation(int method, const QString& exactAmount) {
    const bool cash = PaymentChoice(method) == PaymentChoice::cash;
    const AppLocalizations& t = translation();
    QString body = (cash ? t.confirmCashReceived() : t.confirmExternalPaymentReceived()) + QStringLiteral("\n\n") +
                   flow_->order().name.value_or(QStringLiteral("-"));
    const QString payer = flow_->payerName().trimmed();
    // A payer name that is empty or only spaces leaves no line behind.
    if (!payer.isEmpty()) body += QStringLiteral("\n") + payer;
    body += QStringLiteral("\n\n") + t.amountToCollect() + QStringLiteral("\n") + exactAmount;
    // The dialog's answer may come when the page is gone; the guarded pointer is then null and
    // nothing is called. Both yes and no go to the flow, which has to learn of a refusal too.
    QPointer<CustomOrderPaymentFlowPage> self(this);
    DialogService::confirm(this, cash ? t.cashPayment() : t.externalPayment(), body,
                           cash ? t.confirmCashReceivedButton() : t.confirm(), t.cancel(), [self](bool yes) {
        if (self) self->flow_->confirmAnswered(yes);
    });
}

// Turns the flow's request into a description of the card payment. Path and body are passed on
// unchanged, and the body is shared as const, so it cannot be altered through this pointer.
void CustomOrderPaymentFlowPage::openCard(double amount, const QString& currency, const QString& path,
                                          std::shared_ptr<const nlohmann::ordered_json> body) {
    CardRoad road;
    road.title = translation().cardPayment();
    road.barStyle = QStringLiteral("background:%1;color:white;").arg(AppTheme::brandGreen().name());
    road.amount = amount;
    road.currency = currency;
    road.path = path;
    road.body = std::move(body);
    road.subject = flow_->subject();
    // Success, cancelling and failure each have their own way back into the flow, which decides
    // the next step. The three callbacks hold the plain page pointer, so they may run only while
    // the page exists.
    road.succeeded = [this] { flow_->cardSucceeded(); };
    road.cancelled = [this] { flow_->cardCancelled(); };
    road.failed = [this](const QString& message) { flow_->cardFailed(message); };
    openCardPayment(std::move(road));
}

// Replaces the whole body with the view for the flow's step. It runs on each changed signal, on a
// language change and after a new country, so the views must take their state from the flow,
// country_ and the kept fields, and hold none of their own.
void CustomOrderPaymentFlowPage::rebuild() {
    // The old button belongs to the view about to be replaced. Without this, editing phone_ later
    // would reach a deleted button through the textChanged handler.
    initiate_ = nullptr;
    // Read once, so the view, the bar and the focus below all go by the same step.
    const CustomOrderPaymentStep step = flow_->step();
    // The two result steps go without the top bar and are left through their own buttons, which
    // call leave() with a result.
    const bool withBar = step != CustomOrderPaymentStep::success && step != CustomOrderPaymentStep::failed;
    showStep([this, step]() -> QWidget* {
        switch (step) {
        case CustomOrderPaymentStep::enterDetails: return detailsView();
        case CustomOrderPaymentStep::selectPaymentMethod: return methodView();
        case CustomOrderPaymentStep::enterPhone: return phoneView();
        case CustomOrderPaymentStep::initiatingPayment: return payment_steps::initiatingView();
        case CustomOrderPaymentStep::waitingForPayment: return waitingView();
        case CustomOrderPaymentStep::success: return successView();
        // Failure leaves the switch and shares the return below it, which also serves as the way
        // out for a value that matches no case.
        case CustomOrderPaymentStep::failed: break;
        }
        return failedView();
    }, withBar, QStringLiteral("customOrderPaymentStep"), [] { return TopBar{translation().initiatePayment()}; });
    // Focus is set after showStep(), when the field sits in the new view and can take it.
    if (step == CustomOrderPaymentStep::enterDetails) amount_->setFocus();
    if (step == CustomOrderPaymentStep::enterPhone) phone_->setFocus();
}

QWidget* CustomOrderPaymentFlowPage::orderCard() {
    const CustomOrderModel& o = flow_->order();
    auto card = new QWidget;
    card->setObjectName(QStringLiteral("customOrderInfoCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rules are tied to the object name, so the border is drawn round the card only and not
    // round each label inside it.
    card->setStyleSheet(QStringLiteral("#customOrderInfoCard{border:1px solid #E0E0E0;border-radius:12px;background:palette(base);}"));
    auto row = new QHBoxLayout(card);
    // A pale tint of the status colour: alpha 40 of 255 is about 16 percent. HexArgb keeps the
    // alpha in the text, so #2E7D32 becomes #282e7d32; the default form of name() would drop it
    // and give the full colour.
    QColor c = o.statusColor();
    c.setAlpha(40);
    row->addWidget(badge(QStringLiteral("\U0001F4C1"), c.name(QColor::HexArgb), 44));
    auto col = new QVBoxLayout;
    col->addWidget(text(o.name.value_or(QStringLiteral("-")), QStringLiteral("font-weight:bold;font-size:15px;")));
    if (o.totalWorth) {
        auto worth = text(translation().totalWorth() + QStringLiteral(": ") + flow_->totalWorthText(), QStringLiteral("color:#757575;"));
        worth->setObjectName(QStringLiteral("customOrderWorthLine"));
        col->addWidget(worth);
    }
    row->addLayout(col, 1);
    return card;
}

// Stacks the buttons from top to bottom in the order of the list, so the main action goes first.
// The bar becomes the parent of the buttons.
QWidget* CustomOrderPaymentFlowPage::bottomBar(const QList<QWidget*>& buttons) {
    auto bar = new QWidget;
    bar->setObjectName(QStringLiteral("bottomAction"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#bottomAction{background:palette(base);border-top:1px solid #EEEEEE;}"));
    auto c = new QVBoxLayout(bar);
    c->setContentsMargins(20, 10, 20, 12);
    for (QWidget* b : buttons) c->addWidget(b);
    return bar;
}

QWidget* CustomOrderPaymentFlowPage::detailsView() {
    const AppLocalizations& t = translation();
    auto [page, col] = payment_steps::scrollingStep();
    col->addWidget(orderCard());
    // Set again on each build, because the field itself is made only once and would otherwise keep
    // the placeholder of the language it was created in.
    amount_->setPlaceholderText(t.enterPaymentAmount());
    auto amountRow = new QWidget;
    auto ar = new QHBoxLayout(amountRow);
    ar->setContentsMargins(0, 0, 0, 0);
    // The currency stands in a label beside the field, so the field's text, and with it what
    // setAmountText() receives, holds the amount alone.
    ar->addWidget(text(QStringLiteral("\U0001F4B0 ") + flow_->currencyCode() + QLatin1Char(' ')));
    ar->addWidget(amount_, 1);
    col->addWidget(labelled(t.paymentAmount(), amountRow));
    col->addWidget(labelled(QStringLiteral("\U0001F4DD ") + t.paymentNotes(), notes_));
    col->addWidget(labelled(QStringLiteral("\U0001F464 ") + t.payerName(), payerName_));
    col->addWidget(labelled(QStringLiteral("\U0001F4DE ") + t.payerPhone(), payerPhone_));
    // A widget that was hidden explicitly does not appear along with its new parent, so the lent
    // fields are shown by hand. The casts give the braced list one common type, without which the
    // loop would not compile.
    for (QWidget* f : {static_cast<QWidget*>(amount_), static_cast<QWidget*>(notes_), static_cast<QWidget*>(payerName_),
                       static_cast<QWidget*>(payerPhone_)})
        f->show();
    col->addStretch(1);
    auto go = filled(QStringLiteral("\U0001F4B3 ") + t.choosePaymentMethod(), AppTheme::brandGreen().name(), "choosePaymentMethod");
    connect(go, &QPushButton::clicked, this, [this] { flow_->proceedToPaymentMethod(); });
    // The bar goes into the page's own layout and not into the column with the fields, so it stays
    // apart from the content above it.
    page->layout()->addWidget(bottomBar({go}));
    return page;
}

// Shows the amount and the methods the flow offers. The view keeps no selection: a click only
// tells the flow, and the highlight is drawn from flow_->method() when the view is next built.
QWidget* CustomOrderPaymentFlowPage::methodView() {
    const AppLocalizations& t = translation();
    auto [page, col] = payment_steps::scrollingStep();
    col->addWidget(orderCard());
    auto banner = new QWidget;
    banner->setObjectName(QStringLiteral("amountBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#amountBanner{border-radius:12px;background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 %1,stop:1 #008C27);}"
                                         "#amountBanner QLabel{color:white;}").arg(AppTheme::brandGreen().name()));
    auto bc = new QVBoxLayout(banner);
    bc->addWidget(text(t.amountToPay(), {}, true));
    auto amount = text(flow_->amountText(), QStringLiteral("font-size:26px;font-weight:bold;"), true);
    amount->setObjectName(QStringLiteral("amountToPay"));
    bc->addWidget(amount);
    col->addWidget(banner);
    col->addWidget(text(t.selectPaymentMethod(), QStringLiteral("font-weight:bold;font-size:15px;")));
    for (PaymentChoice m : flow_->offeredMethods()) {
        const MethodLook look = lookOf(m);
        // method() is empty until a choice is made, and an empty optional equals no method, so at
        // first no entry is highlighted.
        const bool chosen = flow_->method() == m;
        auto b = new QPushButton;
        b->setObjectName(QStringLiteral("method_") + payment_choice::slug(m));
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(64);
        auto row = new QHBoxLayout(b);
        QColor tint(look.colour);
        tint.setAlpha(chosen ? 50 : 0);
        row->addWidget(badge(look.icon, chosen ? tint.name(QColor::HexArgb) : QStringLiteral("#F2F2F2"), 40));
        auto tc = new QVBoxLayout;
        auto title = text(look.title, QStringLiteral("font-weight:bold;color:%1;").arg(chosen ? look.colour : QStringLiteral("palette(text)")));
        // The labels lie on top of the button. Letting the mouse through them means a click on the
        // text or the mark still lands on the button.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto sub = text(look.subtitle, QStringLiteral("color:#757575;font-size:11px;"));
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        tc->addWidget(title);
        tc->addWidget(sub);
        row->addLayout(tc, 1);
        auto mark = text(chosen ? QStringLiteral("\u2714") : QStringLiteral("\u25CB"),
                         QStringLiteral("font-size:18px;color:%1;").arg(chosen ? look.colour : QStringLiteral("#9E9E9E")));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(mark);
        // A faint wash of the method's own colour. Alpha 22 is hex 16, so the card blue #1565C0
        // becomes #161565c0, lighter than the icon's tint, which uses alpha 50.
        QColor bg(look.colour);
        bg.setAlpha(22);
        b->setStyleSheet(chosen ? QStringLiteral("QPushButton{border:2px solid %1;border-radius:12px;background:%2;}").arg(look.colour, bg.name(QColor::HexArgb))
                                : QStringLiteral("QPushButton{border:1px solid #E0E0E0;border-radius:12px;background:palette(base);}"));
        // m is captured by value, since the loop variable is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, m] { flow_->selectMethod(m); });
        col->addWidget(b);
    }
    col->addStretch(1);
    QPushButton* main;
    // With a method chosen the main button takes over its icon, colour and wording. Before that it
    // is only a disabled prompt, so handlePaymentMethodSelected() is not called from here without
    // a choice.
    if (const auto m = flow_->method()) {
        const MethodLook look = lookOf(*m);
        main = filled(look.icon + QLatin1Char(' ') + look.button, look.colour, "mainPaymentButton");
    } else {
        main = filled(t.selectPaymentMethod(), AppTheme::brandGreen().name(), "mainPaymentButton");
        main->setEnabled(false);
    }
    connect(main, &QPushButton::clicked, this, [this] { flow_->handlePaymentMethodSelected(); });
    auto back = flat(t.back(), "back");
    connect(back, &QPushButton::clicked, this, [this] { flow_->backToDetails(); });
    page->layout()->addWidget(bottomBar({main, back}));
    return page;
}

// Asks for the mobile money number. The dialling code is chosen separately through the prefix
// button and is not part of the text in phone_.
QWidget* CustomOrderPaymentFlowPage::phoneView() {
    const AppLocalizations& t = translation();
    auto [page, col] = payment_steps::scrollingStep();
    col->addWidget(orderCard());
    auto panel = new QWidget;
    panel->setObjectName(QStringLiteral("phonePanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#phonePanel{border:1px solid #FFCC80;border-radius:12px;background:#FFF3E0;}"));
    auto pc = new QVBoxLayout(panel);
    pc->addWidget(text(QStringLiteral("\U0001F4F1 ") + t.mobileMoneyNumber(), QStringLiteral("font-weight:bold;color:%1;").arg(kOrange)));
    pc->addWidget(text(t.mobileMoneyPrompt(), QStringLiteral("color:#616161;")));
    auto fieldRow = new QHBoxLayout;
    // The plus sign is added here for display, so a phoneCode of "256" reads "+256" after the
    // flag, while the flow later gets the bare code.
    auto prefix = new QPushButton(CountryList::flagEmoji(country_.countryCode) + QStringLiteral(" +") + country_.phoneCode +
                                  QStringLiteral(" \u25BE"));
    prefix->setObjectName(QStringLiteral("countryPrefix"));
    prefix->setFlat(true);
    QPointer<CustomOrderPaymentFlowPage> self(this);
    connect(prefix, &QPushButton::clicked, this, [self] {
        if (!self) return;
        UIServices::showDatSheet(new CountryPicker, true, self, 550, [self](const QVariant& r) {
            // An invalid result means no country was picked. A code that byCountryCode() does not
            // find is ignored as well, and in both cases the present country stays.
            if (!self || !r.isValid()) return;
            if (auto c = CountryList::byCountryCode(r.toString())) self->setCountry(*c);
        });
    });
    fieldRow->addWidget(prefix);
    fieldRow->addWidget(phone_, 1);
    phone_->show();
    pc->addLayout(fieldRow);
    col->addWidget(panel);
    auto amount = text(QStringLiteral("\u2139\uFE0F ") + t.amountToPay() + QStringLiteral(": ") + flow_->amountText(),
                       QStringLiteral("background:#E8F5E9;border-radius:10px;padding:10px;color:%1;font-weight:600;").arg(kGreen));
    amount->setObjectName(QStringLiteral("amountToPay"));
    col->addWidget(amount);
    col->addStretch(1);
    initiate_ = filled(QStringLiteral("\u27A4 ") + t.initiatePayment(), kOrange, "initiatePayment");
    // textChanged does not fire when a view is merely rebuilt, so the first state is worked out
    // from the kept text. After a change of country with a number already typed, the button is
    // enabled at once.
    initiate_->setEnabled(!phone_->text().trimmed().isEmpty());
    // Number and code are read at the click, not when the view is built, so the latest edit is the
    // one sent.
    connect(initiate_, &QPushButton::clicked, this, [this] { flow_->initiateMobileMoney(phone_->text(), country_.phoneCode); });
    auto back = flat(t.back(), "back");
    connect(back, &QPushButton::clicked, this, [this] { flow_->backToMethods(); });
    page->layout()->addWidget(bottomBar({initiate_, back}));
    return page;
}

// Has no buttons of its own: the view gives way when the flow moves to another step and changed
// brings a rebuild.
QWidget* CustomOrderPaymentFlowPage::waitingView() {
    const AppLocalizations& t = translation();
    auto w = new QWidget;
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(24, 24, 24, 24);
    c->addStretch(1);
    // The pulse lives with this view, so it runs only while waiting.
    c->addLayout(payment_steps::centredRow(new Pulser(badge(QStringLiteral("\U0001F4F1"), QStringLiteral("#FFE0B2"), 96), 1500)));
    c->addSpacing(12);
    c->addWidget(text(t.waitingForPayment(), QStringLiteral("font-size:22px;font-weight:bold;"), true));
    c->addWidget(text(flow_->amountText(), QStringLiteral("font-size:26px;font-weight:bold;color:%1;").arg(AppTheme::brandGreen().name()), true));
    c->addWidget(text(t.checkYourPhoneForPaymentPrompt(), QStringLiteral("color:#757575;"), true));
    c->addWidget(text(QStringLiteral("\u23F3"), QStringLiteral("font-size:22px;"), true));
    c->addStretch(2);
    return w;
}

QWidget* CustomOrderPaymentFlowPage::successView() {
    const AppLocalizations& t = translation();
    auto w = new QWidget;
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(24, 24, 24, 24);
    c->addStretch(1);
    c->addLayout(payment_steps::centredRow(badge(QStringLiteral("\u2714\uFE0F"), QStringLiteral("#C8E6C9"), 96)));
    c->addWidget(text(t.paymentSuccessful(), QStringLiteral("font-size:22px;font-weight:bold;color:%1;").arg(kGreen), true));
    // Shows the flow's paidText(), not the amountText() used on the steps before payment.
    c->addWidget(text(flow_->paidText(), QStringLiteral("font-size:20px;font-weight:600;"), true));
    c->addWidget(text(flow_->order().name.value_or(QString()), QStringLiteral("color:#757575;"), true));
    c->addSpacing(16);
    auto done = filled(t.done(), kGreen, "done");
    // Goes through leave(), so the opener's callback runs before the page is popped with true.
    connect(done, &QPushButton::clicked, this, [this] { leave(true); });
    c->addWidget(done);
    c->addStretch(2);
    return w;
}

QWidget* CustomOrderPaymentFlowPage::failedView() {
    const AppLocalizations& t = translation();
    auto w = new QWidget;
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(24, 24, 24, 24);
    c->addStretch(1);
    c->addLayout(payment_steps::centredRow(badge(QStringLiteral("\u2716"), QStringLiteral("#FFCDD2"), 96)));
    // When the flow cannot tell how the payment ended, the heading is the poller's unconfirmed
    // title, so the user is not told that the payment failed.
    c->addWidget(text(flow_->outcomeUnknown() ? PaymentStatusPoller::unconfirmedTitle() : t.paymentFailed(), QStringLiteral("font-size:22px;font-weight:bold;color:%1;").arg(kRed), true));
    // The flow may have no reason to give; a general message then fills the line.
    auto reason = text(flow_->failureReason().value_or(t.somethingWentWrong()), QStringLiteral("color:#757575;"), true);
    reason->setObjectName(QStringLiteral("failureReason"));
    c->addWidget(reason);
    c->addSpacing(16);
    auto row = new QHBoxLayout;
    auto cancel = new QPushButton(t.cancel());
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setMinimumHeight(46);
    cancel->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #BDBDBD;border-radius:10px;padding:8px;}"));
    // The result is false, but leave() still checks hasPaid(), so the opener is told if the flow
    // counts a payment as made.
    connect(cancel, &QPushButton::clicked, this, [this] { leave(false); });
    auto again = filled(t.tryAgain(), AppTheme::brandGreen().name(), "tryAgain");
    // Only the flow decides where a retry starts again; the page follows through the changed
    // signal.
    connect(again, &QPushButton::clicked, this, [this] { flow_->retry(); });
    row->addWidget(cancel, 1);
    row->addWidget(again, 1);
    c->addLayout(row);
    c->addStretch(2);
    return w;
}

// Called from registerCustomOrderPages(). The order is required and a null page is returned
// without it, while the callback is optional.
void registerCustomOrderPaymentPages() {
    PageFactory::registerPage(QStringLiteral("CustomOrderPaymentFlow"), [](const PageArgs& args) -> QWidget* {
        const QVariant v = args.value(QStringLiteral("order"));
        if (!v.canConvert<CustomOrderModel>()) return nullptr;
        PageAction done;
        // The callback travels inside a QVariant. If it is absent or of another type, done stays
        // empty, and leave() and the destructor skip the call.
        if (const QVariant a = args.value(QStringLiteral("onPaymentSuccess")); a.canConvert<PageAction>()) done = a.value<PageAction>();
        return new CustomOrderPaymentFlowPage(v.value<CustomOrderModel>(), std::move(done));
    });
}

}  // namespace app
