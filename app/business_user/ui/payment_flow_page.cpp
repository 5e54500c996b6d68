/*
 * Draws a payment flow whose state lives in a machine object. Each time the machine reports a
 * change, rebuild throws the current view away and makes the one for the new step; buttons only
 * call the machine, which then reports again. Because views are short-lived, typed amounts, phone
 * text and the chosen country are kept in the page. Dialogs, the card page and leaving are handled
 * here, with results passed back to the machine. Before the page closes by its own buttons, the
 * machine is shut down.
 */
#include "business_user/ui/payment_flow_page.h"
#include "services_and_utils/payment_status_poller.h"

#include "widgets/amount_field.h"
#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "widgets/avatar.h"
#include "widgets/back_bar.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace app {

namespace payment_flow_page_parts {

// The object name is shared by all buttons of this kind, so it tells the style of button and not
// which action it is. Green is the default colour; the failed view passes red.
QPushButton* filledButton(const QString& text, QWidget* parent, const QString& colour = AppTheme::brandGreen().name()) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("flowPrimaryButton"));
    b->setMinimumHeight(44);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; font-weight: 600; padding: 8px; }")
                         .arg(colour));
    return b;
}

QPushButton* outlinedButton(const QString& text, QWidget* parent) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("flowOutlinedButton"));
    b->setMinimumHeight(44);
    // The marker %1 stands twice in the style, and one arg call fills both, so text and border
    // keep the same colour.
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 2px solid %1; border-radius: 8px; font-weight: 600; padding: 8px; }")
                         .arg(AppTheme::brandGreen().name()));
    return b;
}

QPushButton* textButton(const QString& text, QWidget* parent) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("flowTextButton"));
    b->setFlat(true);
    b->setMinimumHeight(36);
    return b;
}

// The scale multiplies the parent-independent default size of a new label: a 10 point font with
// scale 1.9 becomes 19 points. The font must be sized in points for this, as one set in pixels
// reports -1. Word wrap is on, so long translations grow downwards instead of widening the page.
QLabel* label(const QString& text, QWidget* parent, const char* name, double scale = 1.0, bool bold = false) {
    auto l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QFrame* tinted(QWidget* parent, const QString& colour, const char* name) {
    auto box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    QColor c(colour);
    // Alpha 30 of 255 leaves about 12 % of the colour. The ARGB form is needed to carry it into
    // the style: "#9E9E9E" becomes "#1e9e9e9e".
    c.setAlpha(30);
    // The selector names this one box. A style sheet also reaches the children, and QLabel is
    // itself a QFrame, so a bare QFrame rule would paint the tint again behind every label inside.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; }").arg(QLatin1String(name), c.name(QColor::HexArgb)));
    return box;
}

QWidget* centredScreen(QWidget* parent, const QString& colour) {
    auto w = new QWidget(parent);
    QColor c(colour);
    // Fainter than the boxes, 22 of 255 or about 9 %, because it covers the whole page. A tinted
    // box placed on top still stands out.
    c.setAlpha(22);
    w->setObjectName(QStringLiteral("flowResultScreen"));
    w->setAutoFillBackground(true);
    w->setStyleSheet(QStringLiteral("QWidget#flowResultScreen { background: %1; }").arg(c.name(QColor::HexArgb)));
    return w;
}

// A square label becomes a circle when the corner radius is half its side. At the default 96 the
// radius is 48 and the glyph 38 px, since 96 * 4 / 10 is cut to a whole number. The pulse handler
// uses the same proportions.
QLabel* roundTile(const QString& glyph, const QString& colour, QWidget* parent, int size = 96) {
    auto l = new QLabel(glyph, parent);
    l->setObjectName(QStringLiteral("flowRoundTile"));
    l->setFixedSize(size, size);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; font-size: %3px; }")
                         .arg(colour).arg(size / 2).arg(size * 4 / 10));
    return l;
}

// A local list of every country with its calling code; the answer is the
// two-letter code.
void askCountry(QWidget* context, std::function<void(std::optional<Country>)> done) {
    // Two functions are handed over: the first shows the list and is given the completion to call,
    // the second receives the answer and turns the country code back into a Country for the
    // caller.
    DialogService::ask(
        context, {QStringLiteral("country"), QString(), QString()},
        [context](DialogService::Completion answer) {
            auto sheet = new QWidget;
            sheet->setObjectName(QStringLiteral("countrySheet"));
            sheet->setMinimumSize(380, 550);
            auto column = new QVBoxLayout(sheet);
            auto search = new QLineEdit(sheet);
            search->setPlaceholderText(QStringLiteral("Search"));
            column->addWidget(search);
            auto list = new QListWidget(sheet);
            for (const Country& c : CountryList::all()) {
                // The row text is also what the search looks through, so a person can type part of
                // a name or a calling code: "+25" finds the codes that begin with 25.
                auto item = new QListWidgetItem(c.flagEmoji + QStringLiteral("  ") + c.name + QStringLiteral("  +") + c.phoneCode, list);
                // The code travels as item data, so the answer doesn't depend on how the row is
                // worded.
                item->setData(Qt::UserRole, c.countryCode);
            }
            column->addWidget(list);
            // Rows are hidden, not removed, so clearing the search brings them all back: an empty
            // string is contained in every text.
            QObject::connect(search, &QLineEdit::textChanged, list, [list](const QString& t) {
                for (int i = 0; i < list->count(); ++i)
                    list->item(i)->setHidden(!list->item(i)->text().contains(t, Qt::CaseInsensitive));
            });
            QObject::connect(list, &QListWidget::itemClicked, sheet, [sheet](QListWidgetItem* item) {
                NavigationService::pop(sheet, item->data(Qt::UserRole));
            });
            // If the dialog can't be shown, no tap will ever answer. Completing with an empty
            // value here keeps the question from staying open.
            if (!DialogService::showDialog(context, sheet, answer)) answer(QVariant());
        },
        [done](const QVariant& answer) {
            if (done) done(CountryList::byCountryCode(answer.toString()));
        });
}

}  // namespace payment_flow_page_parts

using namespace payment_flow_page_parts;

// Sets up the parts that outlive single views, then starts the flow. The order matters: signals
// are connected and the surroundings bound before begin, so that the machine knows its business
// and its first report is heard. The title was moved into the member, so the parameter must not be
// read in the body.
PaymentFlowPage::PaymentFlowPage(PaymentFlowMachine* machine, QString title, QWidget* parent)
    : QWidget(parent), machine_(machine), title_(std::move(title)), country_(CountryList::defaultSelectedCountry()) {
    setObjectName(QStringLiteral("paymentFlowPage"));
    // The page takes ownership here, so the machine is destroyed with it and the caller must not
    // delete it.
    machine_->setParent(this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // A payment of this fee sent before without a certain answer comes first.
    notice_ = new UnsettledPaymentNotice(machine_->subject(), this);
    layout_->addWidget(notice_);
    connect(notice_, &UnsettledPaymentNotice::earlierMade, machine_, &PaymentFlowMachine::earlierPaymentMade);
    connect(notice_, &UnsettledPaymentNotice::earlierFailed, machine_, &PaymentFlowMachine::earlierPaymentFailed);
    // One animation serves the whole life of the page. It runs from 0.8 to 1.0 and back in 1.5
    // seconds without end, which makes the 96 px tile swing between 76 and 96 px.
    pulse_ = new QVariantAnimation(this);
    pulse_->setDuration(1500);
    pulse_->setStartValue(0.8);
    pulse_->setKeyValueAt(0.5, 1.0);
    pulse_->setEndValue(0.8);
    pulse_->setEasingCurve(QEasingCurve::InOutQuad);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Only the waiting view has a tile to animate. During other steps the pointer is null and
        // the ticks do nothing.
        if (!pulseIcon_) return;
        const int size = int(96 * v.toDouble());
        pulseIcon_->setFixedSize(size, size);
        pulseIcon_->setStyleSheet(QStringLiteral("QLabel { background: #EF6C00; color: white; border-radius: %1px; font-size: %2px; }")
                                      .arg(size / 2).arg(size * 4 / 10));
    });
    pulse_->start();
    // This connection is the heart of the page: the machine never touches widgets, it only
    // reports, and rebuild reads its state afresh.
    connect(machine_, &PaymentFlowMachine::changed, this, &PaymentFlowPage::rebuild);
    connect(machine_, &PaymentFlowMachine::closeRequested, this, [this](const QVariant& r) { NavigationService::pop(this, r); });
    connect(machine_, &PaymentFlowMachine::confirmRequested, this, &PaymentFlowPage::askConfirmation);
    askOnEarlierPayment(this, machine_);
    // The fee's subject is known once the business (and the year) is.
    connect(machine_, &PaymentFlowMachine::changed, this, [this] {
        // Changes are frequent, while the subject seldom differs. Comparing first means the notice
        // is given a subject only when it is a new one.
        if (!(notice_->subject() == machine_->subject())) notice_->setSubject(machine_->subject());
    });
    connect(machine_, &PaymentFlowMachine::cardPaymentRequested, this, &PaymentFlowPage::openCardPage);
    bindToSurroundings();
    if (EntityManagement* entities = entitiesOf(this))
        connect(entities, &EntityManagement::changed, this, [this] { bindToSurroundings(); });
    // Draws the machine's present step first, so the page has a view even if begin doesn't report
    // a change at once.
    rebuild();
    machine_->begin();
}

// Hands the current business and its id to the machine, or null and nullopt if no entity manager
// is found. It is called at construction, on each entity change and on each show, so the machine's
// bind has to accept repeated calls with the same values.
void PaymentFlowPage::bindToSurroundings() {
    EntityManagement* entities = entitiesOf(this);
    machine_->bind(entities ? entities->getCurrentBusiness() : nullptr,
                   entities ? entities->getCurrentBusinessID() : std::nullopt);
}

void PaymentFlowPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page is built before it is placed on screen, so the surroundings are read once more now
    // that it is being shown.
    bindToSurroundings();
}

void PaymentFlowPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape is handled completely here and not passed on, so no parent can react to it and
        // close the page past the question below.
        requestLeave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Outside the waiting step the flow is shut down and closed at once, with no question. While a
// payment is being waited for, the person is asked first, and nothing happens to the machine until
// the answer is yes.
void PaymentFlowPage::requestLeave() {
    if (machine_->step() != PaymentFlowStep::waitingForPayment) {
        machine_->shutDown();
        NavigationService::pop(this);
        return;
    }
    // The answer comes later, when the page may already be gone. The guarded pointer then reads as
    // null and the callback does nothing.
    QPointer<PaymentFlowPage> self(this);
    DialogService::confirm(this, translation().leavePayment(), translation().leavePaymentMessage(), translation().leave(),
                           translation().stayHere(), [self](bool leave) {
        if (!self || !leave) return;
        self->machine_->shutDown();
        NavigationService::pop(self);
    }, true);
}

void PaymentFlowPage::setCountry(const Country& country) {
    country_ = country;
    // The prefix button shows the country, so the view is drawn again. The phone text typed so far
    // survives, because phoneView fills its field from the page's own copy.
    rebuild();
}

// A subscription is shown as a sum in each case. A membership paid in full shows the words for
// "full amount" instead of a figure, and a part payment shows the sum.
QString PaymentFlowPage::amountToPayText() const {
    if (machine_->kind() == PaymentFlowMachine::Kind::subscription) return machine_->money(machine_->amountToPay());
    return machine_->paysFullAmount() ? translation().payFullAmount() : machine_->money(machine_->amountToPay());
}

// Replaces the view with one for the machine's current step. The widgets are made anew each time,
// so anything that must last from one view to the next has to be stored in the page or the
// machine.
void PaymentFlowPage::rebuild() {
    if (view_) {
        // The change being handled may come from a click on a button inside this very view, as
        // with Back, which is connected straight to the machine. Deleting the view now would
        // destroy the sender in the middle of its signal. It is hidden, so that it takes no room,
        // and deleted once control is back in the event loop.
        view_->hide();
        view_->deleteLater();
    }
    // The tile belongs to the view that is going away, and the animation keeps ticking. Without
    // this reset the next tick could write to a widget that is being deleted.
    pulseIcon_ = nullptr;
    const PaymentFlowStep step = machine_->step();
    // The two result screens fill the page and offer their own buttons to leave, so the bar is
    // hidden there.
    const bool withBar = step != PaymentFlowStep::success && step != PaymentFlowStep::failed;
    // Made the first time it is needed and then only shown or hidden. Index 0 puts it above the
    // notice, which was added to the layout earlier.
    if (withBar && !bar_) {
        BackBar::Options o;
        o.title = title_;
        o.showNotifications = true;
        QPointer<PaymentFlowPage> self(this);
        o.onBack = [self] {
            if (!self) return;
            self->machine_->shutDown();
            NavigationService::pop(self);
        };
        bar_ = new BackBar(o, this);
        layout_->insertWidget(0, bar_);
    }
    if (bar_) bar_->setVisible(withBar);

    QWidget* body = nullptr;
    switch (step) {
    case PaymentFlowStep::loading: body = loadingView({}); break;
    case PaymentFlowStep::initiatingPayment: body = loadingView(translation().initiatingPayment()); break;
    case PaymentFlowStep::showFee:
        // Both kinds of flow share this step but not its content: a membership shows the fee, a
        // subscription the state of the year's payments.
        body = machine_->kind() == PaymentFlowMachine::Kind::membership ? feeView() : optionsView();
        break;
    case PaymentFlowStep::enterCustomAmount: body = amountView(); break;
    case PaymentFlowStep::selectPaymentMethod: body = methodView(); break;
    case PaymentFlowStep::enterPhone: body = phoneView(); break;
    case PaymentFlowStep::waitingForPayment: body = waitingView(); break;
    case PaymentFlowStep::success: body = successView(); break;
    case PaymentFlowStep::failed: body = failedView(); break;
    }
    // The form steps can be taller than the window and get a scroll area. Loading, waiting and the
    // results are centred by stretches and take the full height directly.
    const bool scrolls = step == PaymentFlowStep::showFee || step == PaymentFlowStep::enterCustomAmount ||
                         step == PaymentFlowStep::selectPaymentMethod || step == PaymentFlowStep::enterPhone;
    if (scrolls) {
        auto scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The scroll area becomes the owner of the body, so deleting the view later removes both.
        scroll->setWidget(body);
        view_ = scroll;
    } else {
        body->setParent(this);
        view_ = body;
    }
    // Leaves the step's number on the widget, so the view on screen can be identified from outside
    // without reading its labels.
    view_->setProperty("step", int(step));
    layout_->addWidget(view_, 1);
}

QWidget* PaymentFlowPage::personCard() {
    const MemberPaymentPerson& p = machine_->person();
    auto card = tinted(nullptr, QStringLiteral("#9E9E9E"), "flowPersonCard");
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    auto avatar = new QLabel(card);
    avatar->setFixedSize(52, 52);
    // The list stays empty if there is no picture, and the avatar then has only the initial to
    // work with. An empty path is treated like a missing one.
    std::vector<ImageSource> pics;
    if (p.profileImage && !p.profileImage->isEmpty()) pics.push_back(UIServices::getImageProvider(*p.profileImage));
    // The first letter of the name in upper case: "anna" gives "A". An empty name gives an empty
    // initial, which the subscription flow replaces with a question mark.
    QString initial = p.name.isEmpty() ? QString() : p.name.left(1).toUpper();
    if (machine_->kind() == PaymentFlowMachine::Kind::subscription && initial.isEmpty()) initial = QStringLiteral("?");
    showAvatar(avatar, pics, initial, 52);
    row->addWidget(avatar);
    auto column = new QVBoxLayout;
    column->addWidget(label(p.name, card, "flowPersonName", 1.1, true));
    if (p.userName && !p.userName->isEmpty()) column->addWidget(label(QStringLiteral("@") + *p.userName, card, "flowPersonUserName"));
    row->addLayout(column, 1);
    return card;
}

QWidget* PaymentFlowPage::loadingView(const QString& message) {
    auto w = new QWidget;
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    auto spinner = label(QStringLiteral("\u23F3"), w, "flowSpinner", 2.0);
    spinner->setAlignment(Qt::AlignCenter);
    column->addWidget(spinner);
    // The plain loading step passes an empty message and shows just the hourglass; the step that
    // starts a payment adds its line of text.
    if (!message.isEmpty()) {
        auto l = label(message, w, "flowLoadingText");
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
    }
    column->addStretch(1);
    return w;
}

// Every step of the flow opens with the person being paid for.
std::pair<QWidget*, QVBoxLayout*> PaymentFlowPage::stepPage(int spacing) {
    // Returns the page together with its column, so the caller can go on adding rows. The widget
    // has no parent yet: it gets one when rebuild places it, so a step page made elsewhere would
    // need an owner.
    auto w = new QWidget;
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(spacing);
    column->addWidget(personCard());
    return {w, column};
}

// The tinted full-page verdicts; a negative spacing keeps the style's own.
std::pair<QWidget*, QVBoxLayout*> PaymentFlowPage::resultPage(const QString& colour, int spacing) {
    auto w = centredScreen(nullptr, colour);
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(spacing);
    // This is only the upper half of the centring. Each caller ends with a stretch of its own, and
    // without that the content would sink to the bottom.
    column->addStretch(1);
    return {w, column};
}

void PaymentFlowPage::addBackButton(QVBoxLayout* column, QWidget* w) {
    auto back = textButton(translation().back(), w);
    // Connected straight to the machine, which knows the step that comes before; the page keeps no
    // history of its own.
    connect(back, &QPushButton::clicked, machine_, &PaymentFlowMachine::back);
    column->addWidget(back);
}

QWidget* PaymentFlowPage::feeView() {
    auto [w, column] = stepPage(14);
    auto fee = tinted(w, AppTheme::brandGreen().name(), "flowFeeCard");
    auto f = new QVBoxLayout(fee);
    f->setContentsMargins(16, 16, 16, 16);
    f->addWidget(label(QStringLiteral("\U0001F4B3  ") + translation().annualSubscription(), fee, "flowFeeLabel"));
    auto amount = label(machine_->money(machine_->annualFee()), fee, "flowFeeAmount", 1.9, true);
    amount->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(AppTheme::brandGreen().name()));
    f->addWidget(amount);
    auto pill = label(QStringLiteral("ANNUAL"), fee, "flowFeePill", 0.8, true);
    pill->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 8px; padding: 2px 8px; }")
                            .arg(AppTheme::brandGreen().name()));
    f->addWidget(pill, 0, Qt::AlignLeft);
    const auto first = machine_->firstTimeAmount();
    // The note appears only if it tells something new. With an annual fee of 100, a first payment
    // of 40 is mentioned, while 100, 0 or no value at all leaves the note out.
    if (first && *first > 0 && *first != machine_->annualFee()) {
        auto note = label(QStringLiteral("Newcomers are charged ") + machine_->money(*first), fee, "flowNewcomerNote", 0.9);
        note->setStyleSheet(QStringLiteral("QLabel { color: #757575; font-style: italic; }"));
        f->addWidget(note);
    }
    column->addWidget(fee);
    auto to = label(translation().addMemberTo(machine_->businessName()), w, "flowAddMemberTo");
    to->setAlignment(Qt::AlignCenter);
    column->addWidget(to);
    addAmountChoices(column, w, translation().payFullAmount());
    return w;
}

QWidget* PaymentFlowPage::optionsView() {
    auto [w, column] = stepPage(14);
    const auto year = machine_->subscriptionYear();
    // With nothing left to pay, the view ends after a card and a Close button. Returning here
    // keeps the payment choices below from being offered for a year that is already settled.
    if (machine_->isFullyPaid()) {
        auto card = tinted(w, QStringLiteral("#2E7D32"), "flowFullyPaidCard");
        auto c = new QVBoxLayout(card);
        c->setContentsMargins(16, 16, 16, 16);
        c->addWidget(label(QStringLiteral("\u2714  ") + translation().subscriptionFullyPaid(), card, "flowFullyPaid", 1.3, true));
        if (year) c->addWidget(label(translation().forYear() + QLatin1Char(' ') + QString::number(*year), card, "flowForYear"));
        column->addWidget(card);
        auto close = textButton(translation().close(), w);
        connect(close, &QPushButton::clicked, this, [this] {
            machine_->shutDown();
            NavigationService::pop(this);
        });
        column->addWidget(close);
        column->addStretch(1);
        return w;
    }
    auto card = tinted(w, QStringLiteral("#9E9E9E"), "flowStatusCard");
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(16, 16, 16, 16);
    c->addWidget(label(QStringLiteral("\U0001F4C5  ") + translation().annualSubscription(), card, "flowStatusTitle", 1.1, true));
    if (year) c->addWidget(label(QString::number(*year), card, "flowStatusYear"));
    // Adds one line of name and value to the status card. The id becomes the object name of the
    // value, so each figure can be found separately, while the names on the left share one. An
    // empty colour keeps the normal text colour.
    auto feeRow = [&](const QString& name, const QString& value, const QString& colour, bool bold, const char* id) {
        auto r = new QHBoxLayout;
        r->addWidget(label(name, card, "flowFeeRowLabel", bold ? 1.1 : 1.0, bold));
        auto v = label(value, card, id, bold ? 1.2 : 1.0, bold);
        v->setAlignment(Qt::AlignRight);
        if (!colour.isEmpty()) v->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour));
        r->addWidget(v);
        c->addLayout(r);
    };
    feeRow(translation().annualFee(), machine_->money(machine_->annualFee()), {}, false, "flowAnnualFee");
    feeRow(translation().paidThisYear(), machine_->money(machine_->amountPaidThisYear()), QStringLiteral("#2E7D32"), false, "flowPaidThisYear");
    auto line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    c->addWidget(line);
    feeRow(translation().remainingBalance(), machine_->money(machine_->remainingBalance().value_or(0)), {}, true, "flowRemaining");
    if (const auto last = machine_->lastPaymentDate())
        c->addWidget(label(translation().lastPayment() + QStringLiteral(": ") + *last, card, "flowLastPayment", 0.9));
    column->addWidget(card);
    // The button carries the sum it will charge, taken from the same balance as the row above, so
    // the two can't differ. A balance that is not known is written as 0 in both places.
    addAmountChoices(column, w, translation().payFullAmount() + QStringLiteral(" (") +
                                    machine_->money(machine_->remainingBalance().value_or(0)) + QLatin1Char(')'));
    return w;
}

// The two ways on from an amount: all of it, or an amount typed in.
void PaymentFlowPage::addAmountChoices(QVBoxLayout* column, QWidget* w, const QString& fullLabel) {
    auto full = filledButton(fullLabel, w);
    connect(full, &QPushButton::clicked, machine_, &PaymentFlowMachine::selectFullAmount);
    column->addWidget(full);
    auto part = outlinedButton(translation().payCustomAmount(), w);
    connect(part, &QPushButton::clicked, this, [this] {
        // Cleared before the machine moves on, because the next view fills its field from this
        // text. In the other order a sum from an earlier visit would appear again.
        amountText_.clear();
        machine_->goToCustomAmount();
    });
    column->addWidget(part);
    column->addStretch(1);
}

// Asks for a part payment. The text is checked by the machine only on Continue; if it is refused,
// the machine holds the error and the view is drawn again with the sentence and a red border.
QWidget* PaymentFlowPage::amountView() {
    auto [w, column] = stepPage(12);
    column->addWidget(label(translation().enterAmount(), w, "flowAmountTitle", 1.3, true));
    column->addWidget(label(translation().enterAmountDescription(), w, "flowAmountLine"));
    // The one amount field: a text that does not read is refused with its
    // sentence by the machine's check, under the same rules.
    auto field = new AmountField(machine_->amountRules(), w);
    // Each rebuild makes a new field, so the text is put back from the page's copy. Without this a
    // refused amount would vanish just when the person has to correct it.
    field->setText(amountText_);
    field->setObjectName(QStringLiteral("flowAmountField"));
    field->setPlaceholderText(QStringLiteral("0"));
    field->setMinimumHeight(48);
    QFont f = field->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    field->setFont(f);
    const auto error = machine_->amountError();
    field->setStyleSheet(error ? QStringLiteral("QLineEdit { border: 2px solid #D32F2F; border-radius: 6px; padding: 4px; }")
                               : QStringLiteral("QLineEdit { border: 1px solid #BDBDBD; border-radius: 6px; padding: 4px; }"));
    auto prefix = new QHBoxLayout;
    prefix->addWidget(label(machine_->currencyCode() + QLatin1Char(' '), w, "flowAmountPrefix", 1.3, true));
    prefix->addWidget(field, 1);
    column->addLayout(prefix);
    // textEdited is sent for typing only, not for setText, so filling the field from code never
    // counts as a correction.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& t) {
        amountText_ = t;
        if (machine_->amountError()) {
            // A change reported by amountEdited would run rebuild and replace the field while the
            // person is typing, losing focus and cursor. The machine is silenced for this one
            // call, and the outdated sentence is hidden by hand instead.
            QSignalBlocker b(machine_);
            machine_->amountEdited();
            if (auto err = findChild<QLabel*>(QStringLiteral("flowAmountError"))) err->hide();
        }
    });
    if (error) {
        auto e = label(*error, w, "flowAmountError", 0.9);
        e->setStyleSheet(QStringLiteral("QLabel { color: #D32F2F; }"));
        column->addWidget(e);
    }
    const double limit = machine_->partPaymentLimit();
    // A membership without a limit has nothing to say here and shows no box. The subscription flow
    // shows the box even at 0.
    if (limit > 0 || machine_->kind() == PaymentFlowMachine::Kind::subscription) {
        auto box = tinted(w, QStringLiteral("#1565C0"), "flowMaximumBox");
        auto b = new QVBoxLayout(box);
        b->addWidget(label(translation().maximumAmount() + QStringLiteral(": ") + machine_->money(limit), box, "flowMaximum"));
        column->addWidget(box);
    }
    auto go = filledButton(translation().continueText(), w);
    connect(go, &QPushButton::clicked, this, [this] { machine_->validateCustomAmount(amountText_); });
    // Return goes through the button's click, so the keyboard and the mouse take the same path to
    // the check.
    connect(field, &QLineEdit::returnPressed, go, &QPushButton::click);
    column->addWidget(go);
    addBackButton(column, w);
    column->addStretch(1);
    return w;
}

// Offers the ways to pay. Choosing and going on are two steps: a tap on a card only tells the
// machine the choice, and Continue then acts on whatever method the machine holds.
QWidget* PaymentFlowPage::methodView() {
    auto [w, column] = stepPage(10);
    auto amount = tinted(w, AppTheme::brandGreen().name(), "flowAmountToPayBox");
    auto a = new QVBoxLayout(amount);
    a->addWidget(label(QStringLiteral("\U0001F4B3  ") + translation().amountToPay() + QStringLiteral(": ") + amountToPayText(),
                       amount, "flowAmountToPay", 1.0, true));
    column->addWidget(amount);
    column->addWidget(label(QStringLiteral("Select Payment Method"), w, "flowMethodTitle", 1.2, true));
    struct Option {
        MemberPaymentMethod method;
        QString icon, title, line;
    };
    // This list fixes the order and the wording, while the machine decides what is offered. A new
    // method needs an entry here as well, or it will not appear even if the machine offers it.
    const QList<Option> all{
        {MemberPaymentMethod::cash, QStringLiteral("\U0001F4B5"), translation().cash(), QStringLiteral("Customer pays with cash")},
        {MemberPaymentMethod::mobileMoney, QStringLiteral("\U0001F4F1"), translation().mobileMoney(), translation().payViaMobileMoney()},
        {MemberPaymentMethod::bankCard, QStringLiteral("\U0001F4B3"), translation().bankCard(), translation().payViaBankCard()},
        {MemberPaymentMethod::externalPayment, QStringLiteral("\U0001F9FE"), translation().externalPayment(), translation().payViaExternalPayment()}};
    const auto offered = machine_->offeredMethods();
    for (const Option& o : all) {
        if (!offered.contains(o.method)) continue;
        const bool chosen = machine_->method() == o.method;
        auto card = new QPushButton(w);
        card->setObjectName(QStringLiteral("flowMethodOption"));
        // The cards share one object name, so these properties are what tells them apart and shows
        // which is selected.
        card->setProperty("method", int(o.method));
        card->setProperty("selected", chosen);
        card->setMinimumHeight(64);
        // A push button has a single text, so both lines go into it. The spaces after the line
        // break move the second line in under the title, past the icon.
        card->setText(o.icon + QStringLiteral("   ") + o.title + QStringLiteral("\n        ") + o.line + (chosen ? QStringLiteral("   \u2714") : QString()));
        QColor tint = AppTheme::brandGreen();
        tint.setAlpha(30);
        card->setStyleSheet(chosen ? QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border: 2px solid %1; border-radius: 10px; color: %1; background: %2; font-weight: 600; }")
                                         .arg(AppTheme::brandGreen().name(), tint.name(QColor::HexArgb))
                                   : QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border: 1px solid #BDBDBD; border-radius: 10px; background: #F5F5F5; color: #424242; }"));
        // A copy for the callback, because the loop variable refers to a list that ends with this
        // function.
        const MemberPaymentMethod m = o.method;
        connect(card, &QPushButton::clicked, this, [this, m] { machine_->selectMethod(m); });
        column->addWidget(card);
    }
    auto go = filledButton(translation().continueText(), w);
    connect(go, &QPushButton::clicked, machine_, &PaymentFlowMachine::continueWithMethod);
    column->addWidget(go);
    addBackButton(column, w);
    column->addStretch(1);
    return w;
}

QWidget* PaymentFlowPage::phoneView() {
    auto [w, column] = stepPage(12);
    column->addWidget(label(translation().enterPaymentPhoneNumber(), w, "flowPhoneTitle", 1.3, true));
    column->addWidget(label(translation().mobileMoneyPrompt(), w, "flowPhoneLine"));
    auto row = new QHBoxLayout;
    auto prefix = new QPushButton(country_.flagEmoji + QStringLiteral(" +") + country_.phoneCode + QStringLiteral(" \u25BE"), w);
    prefix->setObjectName(QStringLiteral("flowCountryPrefix"));
    prefix->setMinimumHeight(44);
    QPointer<PaymentFlowPage> self(this);
    connect(prefix, &QPushButton::clicked, this, [self] {
        // The country sheet answers later, so the page is checked again at that point. If no
        // country comes back, the old one stays and nothing is redrawn.
        askCountry(self, [self](std::optional<Country> c) {
            if (self && c) self->setCountry(*c);
        });
    });
    row->addWidget(prefix);
    auto field = new QLineEdit(phoneText_, w);
    field->setObjectName(QStringLiteral("flowPhoneField"));
    field->setPlaceholderText(translation().phoneNumber());
    field->setMinimumHeight(44);
    field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Kept on every keystroke, since choosing another country rebuilds the view and this field
    // with it.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& t) { phoneText_ = t; });
    row->addWidget(field, 1);
    column->addLayout(row);
    auto info = tinted(w, QStringLiteral("#1565C0"), "flowPhoneAmountBox");
    auto i = new QVBoxLayout(info);
    i->addWidget(label(translation().amountToPay() + QStringLiteral(": ") + amountToPayText(), info, "flowAmountToPay", 1.0, true));
    column->addWidget(info);
    auto go = filledButton(QStringLiteral("\U0001F4B8  Initiate Payment"), w);
    // The number as typed and the calling code are handed over separately. Joining and checking
    // them is left to the machine.
    connect(go, &QPushButton::clicked, this, [this] { machine_->initiateMobileMoney(phoneText_, country_.phoneCode); });
    connect(field, &QLineEdit::returnPressed, go, &QPushButton::click);
    column->addWidget(go);
    // Only the subscription flow gets a Back button on this step; a membership payment leaves it
    // out.
    if (machine_->kind() == PaymentFlowMachine::Kind::subscription) {
        addBackButton(column, w);
    }
    column->addStretch(1);
    return w;
}

QWidget* PaymentFlowPage::waitingView() {
    auto [w, column] = resultPage(QStringLiteral("#EF6C00"), -1);
    // The tile changes size all the time, between 76 and 96 px. A fixed holder of 100 px gives it
    // room, so the text below doesn't move with each beat.
    auto holder = new QWidget(w);
    holder->setFixedSize(100, 100);
    auto h = new QVBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    // Handing the tile to the member is what starts the pulse: the animation is already running
    // and from now on finds something to resize.
    pulseIcon_ = roundTile(QStringLiteral("\U0001F4F1"), QStringLiteral("#EF6C00"), holder);
    h->addWidget(pulseIcon_, 0, Qt::AlignCenter);
    column->addWidget(holder, 0, Qt::AlignHCenter);
    auto title = label(translation().waitingForPayment(), w, "flowWaitingTitle", 1.5, true);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto line = label(translation().confirmPinOnPhone(), w, "flowWaitingLine");
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    auto box = new QFrame(w);
    box->setObjectName(QStringLiteral("flowCheckingBox"));
    box->setStyleSheet(QStringLiteral("QFrame#flowCheckingBox { background: white; border-radius: 10px; }"));
    auto b = new QHBoxLayout(box);
    b->addWidget(label(QStringLiteral("\u23F3  ") + translation().checkingPaymentStatus(), box, "flowChecking"));
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return w;
}

QWidget* PaymentFlowPage::successView() {
    auto [w, column] = resultPage(QStringLiteral("#2E7D32"), 12);
    column->addWidget(roundTile(QStringLiteral("\u2714"), QStringLiteral("#2E7D32"), w), 0, Qt::AlignHCenter);
    auto title = label(translation().paymentSuccessful(), w, "flowSuccessTitle", 1.6, true);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    const QString name = machine_->person().name;
    // A membership reports that the person was added; a subscription names the sum and the person,
    // put together from translated pieces.
    const QString text = machine_->kind() == PaymentFlowMachine::Kind::membership
                             ? translation().memberAddedSuccessfully(name)
                             : translation().subscriptionPaymentOf() + QLatin1Char(' ') + machine_->money(machine_->amountToPay()) +
                                   QLatin1Char(' ') + translation().recordedFor() + QLatin1Char(' ') + name;
    auto line = label(text, w, "flowSuccessText");
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    // What is still owed is mentioned only for a membership with a known balance above 0. A
    // payment that settles everything shows no box.
    const auto remaining = machine_->remainingBalance();
    if (machine_->kind() == PaymentFlowMachine::Kind::membership && remaining && *remaining > 0) {
        auto box = tinted(w, QStringLiteral("#EF6C00"), "flowRemainingBox");
        auto b = new QVBoxLayout(box);
        b->addWidget(label(QStringLiteral("\u2139  ") + translation().remainingBalance() + QStringLiteral(": ") + machine_->money(*remaining),
                           box, "flowRemainingText"));
        column->addWidget(box);
    }
    auto profile = filledButton(QStringLiteral("\U0001F464  ") + translation().viewMemberProfile(), w);
    connect(profile, &QPushButton::clicked, this, &PaymentFlowPage::viewMemberProfile);
    column->addWidget(profile);
    auto close = textButton(translation().close(), w);
    connect(close, &QPushButton::clicked, this, [this] {
        machine_->shutDown();
        // The value true marks a completed payment for whoever opened the page. The other ways of
        // closing it in this file give no such value.
        NavigationService::pop(this, true);
    });
    column->addWidget(close);
    column->addStretch(1);
    return w;
}

QWidget* PaymentFlowPage::failedView() {
    auto [w, column] = resultPage(QStringLiteral("#D32F2F"), 12);
    column->addWidget(roundTile(QStringLiteral("\u2716"), QStringLiteral("#D32F2F"), w), 0, Qt::AlignHCenter);
    // If the outcome isn't known, the money may still have been taken, so the title must not say
    // that the payment failed. The poller supplies the wording for this case.
    auto title = label(machine_->outcomeUnknown() ? PaymentStatusPoller::unconfirmedTitle() : translation().paymentFailed(), w, "flowFailedTitle", 1.6, true);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // The machine's own reason is preferred, and a general sentence stands in when it has none, so
    // this line is never left out.
    auto reason = label(machine_->failureReason().value_or(translation().somethingWentWrong()), w, "flowFailureReason");
    reason->setAlignment(Qt::AlignCenter);
    column->addWidget(reason);
    auto again = filledButton(QStringLiteral("\u21BB  ") + translation().tryAgain(), w, QStringLiteral("#D32F2F"));
    connect(again, &QPushButton::clicked, machine_, &PaymentFlowMachine::retry);
    column->addWidget(again);
    auto cancel = textButton(translation().cancel(), w);
    connect(cancel, &QPushButton::clicked, this, [this] {
        machine_->shutDown();
        NavigationService::pop(this);
    });
    column->addWidget(cancel);
    column->addStretch(1);
    return w;
}

// Cash and external payments are taken outside the app, so a person has to vouch for them before
// they are recorded. Any method other than cash gets the external wording.
void PaymentFlowPage::askConfirmation(MemberPaymentMethod method, const QString& amountText) {
    const bool cash = method == MemberPaymentMethod::cash;
    const QString title = cash ? translation().cash() : translation().externalPayment();
    const QString intro = cash ? QStringLiteral("Confirm that you have received cash payment for:")
                               : translation().confirmExternalPaymentReceived();
    const QString text = intro + QStringLiteral("\n\n") + machine_->person().name + QStringLiteral("\n\nAmount to collect\n") + amountText;
    QPointer<PaymentFlowPage> self(this);
    DialogService::confirm(this, title, text, translation().confirm(), translation().cancel(), [self](bool yes) {
        // A no is passed on as well as a yes. The machine asked the question and needs the answer
        // either way.
        if (self) self->machine_->confirmAnswered(yes);
    });
}

// Builds a page with its own bar around the registered card form and puts it on top of this one.
// The three outcomes and the bar's back button follow the same pattern: close the card page, then
// tell the machine.
void PaymentFlowPage::openCardPage(double amount, const QString& currency, const QString& path,
                                   std::shared_ptr<const nlohmann::ordered_json> body) {
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("cardPaymentPage"));
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<PaymentFlowPage> self(this);
    // Both pages are guarded separately, because either can be gone when a callback arrives. A
    // missing card page must not keep the machine from hearing the result.
    QPointer<QWidget> card(page);
    BackBar::Options o;
    o.title = translation().cardPayment();
    o.onBack = [self, card] {
        // The card page is closed first, so that it is no longer on top when the machine's
        // reaction redraws the page underneath.
        if (card) NavigationService::pop(card);
        if (self) self->machine_->cardCancelled();
    };
    auto bar = new BackBar(o, page);
    bar->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(AppTheme::brandGreen().name()));
    column->addWidget(bar);
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().cardPayment());
    args.insert(QStringLiteral("amount"), amount);
    args.insert(QStringLiteral("currency"), currency);
    args.insert(QStringLiteral("path"), path);
    // The arguments are variants, so the JSON body travels as text. A null body becomes an empty
    // object, which keeps the text valid JSON for its reader.
    args.insert(QStringLiteral("body"), QString::fromStdString(body ? body->dump() : std::string("{}")));
    args.insert(QStringLiteral("onSuccess"), QVariant::fromValue<PageAction>([self, card] {
        if (card) NavigationService::pop(card);
        if (self) self->machine_->cardSucceeded();
    }));
    // A variant gives a function back only under the exact type it was stored with. The receiving
    // page must therefore ask for this same signature, which differs from the other two callbacks
    // by its message.
    args.insert(QStringLiteral("onFailure"), QVariant::fromValue<std::function<void(QString)>>([self, card](QString message) {
        if (card) NavigationService::pop(card);
        if (self) self->machine_->cardFailed(message);
    }));
    args.insert(QStringLiteral("onCancel"), QVariant::fromValue<PageAction>([self, card] {
        if (card) NavigationService::pop(card);
        if (self) self->machine_->cardCancelled();
    }));
    // The card pays for this payment's subject, whose key outlives the card page.
    args.insert(QStringLiteral("subject"), QVariant::fromValue(machine_->subject()));
    column->addWidget(PageFactory::create(pages::kBankCardPaymentFlow, args), 1);
    NavigationService::push(this, page);
}

// The flow is finished, so the machine is stopped before the page goes. Without a user id there is
// no profile to open, and the page simply closes.
void PaymentFlowPage::viewMemberProfile() {
    machine_->shutDown();
    const auto userId = machine_->memberRecordUserId();
    if (!userId) {
        NavigationService::pop(this);
        return;
    }
    PageArgs args;
    args.insert(QStringLiteral("userId"), QVariant::fromValue<qlonglong>(*userId));
    // The profile takes the place of this page, so going back from it leads to where the flow was
    // started and not to a finished payment.
    NavigationService::pushReplacement(this, PageFactory::create(pages::kNewUserDetailsPage, args));
}

}  // namespace app

