/*
 * Draws a payment step machine as a page and turns taps into calls back to it. The machine holds
 * the step, method, amounts and outcome; the page's own input is just the phone text and calling
 * code. Control runs in a circle: a button calls the machine, the machine emits changed, and
 * rebuild makes the body anew. Confirmations and the card page open on the machine's signals and
 * report their result to it. Signals are connected before bind, so that nothing emitted while
 * binding is missed.
 */
#include "order/ui/order_payment_flow_page.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "order/models/order_payment_machine.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"
#include "widgets/clear_layout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace order_payment_flow_page {

struct Option {
    OrderPaymentMethod method;
    QString icon, title, subtitle;
};

// The table's order is the order of the buttons. A row here does not mean the method is allowed:
// rebuild skips rows missing from the machine's offeredMethods, and an offered method without a
// row gets no button.
QList<Option> options(bool collection) {
    return {{OrderPaymentMethod::cash, "\U0001F4B5", "Cash", "Customer pays with cash"},
            {OrderPaymentMethod::mobileMoney, "\U0001F4F1", "Mobile Money", "Pay using MTN, Airtel, or other mobile money"},
            {OrderPaymentMethod::bankCard, "\U0001F4B3", "Bank Card", "Pay using Visa, Mastercard, or other cards"},
            {OrderPaymentMethod::externalPayment, "\U0001F9FE", "External Payment",
             "Record a payment made through an external channel"}};
    Q_UNUSED(collection);
}

// The label has no parent yet, so the caller must put it into a layout, whose widget then owns it.
QLabel* big(const QString& t, const QString& style = {}) {
    auto l = new QLabel(t);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter);
    l->setStyleSheet(style);
    return l;
}

}  // namespace order_payment_flow_page

using namespace order_payment_flow_page;

// The page takes ownership of the machine, which must be heap-allocated and not null, as it is
// used at once. No step is drawn here: the body stays empty until the machine first emits changed.
OrderPaymentFlowPage::OrderPaymentFlowPage(OrderPaymentMachine* machine, QWidget* parent)
    : QWidget(parent), machine_(machine) {
    setObjectName("OrderPaymentFlowPage");
    machine_->setParent(this);
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    BackBar::Options o;
    o.title = machine_->kind() == OrderPaymentMachine::Kind::creation ? QStringLiteral("Order Payment")
                                                                      : QStringLiteral("Collect Payment");
    o.showNotifications = true;
    col->addWidget(new BackBar(o));
    // What this sale or order already sent without a certain answer comes first.
    QPointer<OrderPaymentMachine> paying(machine_);
    // The subject is asked for on each call, not stored, so the notice follows the machine's
    // present state. Once the machine is destroyed the guarded pointer is null and the notice gets
    // an empty subject.
    notice_ = new UnsettledPaymentNotice([paying] { return paying ? paying->subject() : PaymentSubject{}; });
    auto noticeRow = new QVBoxLayout;
    noticeRow->setContentsMargins(24, 8, 24, 0);
    noticeRow->addWidget(notice_);
    col->addLayout(noticeRow);
    connect(notice_, &UnsettledPaymentNotice::earlierMade, this, [paying](const UnsettledPayments::CheckAnswer& c) {
        if (paying) paying->earlierPaymentMade(c);
    });
    connect(notice_, &UnsettledPaymentNotice::earlierFailed, this, [paying](const UnsettledPayments::CheckAnswer& c) {
        if (paying) paying->earlierPaymentFailed(c);
    });
    auto inner = new QWidget;
    body_ = new QVBoxLayout(inner);
    body_->setContentsMargins(24, 16, 24, 16);
    col->addWidget(inner, 1);
    // Made once and kept for the life of the page: a field made in rebuild would lose the typed
    // number on each change of the machine.
    phone_ = new QLineEdit;
    phone_->setObjectName("phoneField");
    phone_->setPlaceholderText(QStringLiteral("Phone Number"));
    // Only a collection brings a phone number to start from. Its text and calling code come back
    // apart; when no code is returned, callingCode_ keeps its default of 256.
    if (machine_->kind() == OrderPaymentMachine::Kind::collection) {
        const auto [text, code] = OrderPaymentMachine::prefill(machine_->collection().phone);
        phone_->setText(text);
        if (code) callingCode_ = *code;
    }
    connect(machine_, &OrderPaymentMachine::changed, this, &OrderPaymentFlowPage::rebuild);
    connect(machine_, &OrderPaymentMachine::confirmRequested, this,
            [this](OrderPaymentMethod m) { askConfirm(int(m)); });
    connect(machine_, &OrderPaymentMachine::cardRequested, this, &OrderPaymentFlowPage::openCard);
    askOnEarlierPayment(this, machine_);
    // Without an app instance or an entity holder, bind still runs, with a null business and no
    // id. The notice is refreshed after it, so the subject is read from a machine that has been
    // given its business.
    EntityManagement* entity = MyApp::instance() ? MyApp::instance()->holder<EntityManagement>() : nullptr;
    machine_->bind(entity ? entity->getCurrentBusiness() : nullptr, entity ? entity->getCurrentBusinessID() : std::nullopt);
    notice_->refresh();
}

// This body runs before Qt deletes the page's children, so the machine is still alive for
// shutDown.
OrderPaymentFlowPage::~OrderPaymentFlowPage() {
    machine_->shutDown();
    // Until the phone step is first drawn, the field belongs to no widget and nothing else would
    // delete it. With a parent it is deleted by that parent, so a delete here would be skipped.
    if (!phone_->parent()) delete phone_;
}

// Escape asks first only while a payment is awaited; in the other steps it closes the page at
// once. Both paths return before the base class, which would pass the key on to the parent widget.
void OrderPaymentFlowPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (machine_->step() == OrderPaymentStep::waitingForPayment) return leaveAsked();
        NavigationService::pop(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// The answer comes through a callback, by which time the page may be gone, hence the guarded
// pointer. Staying needs no action, since the machine is not told of the question and keeps its
// step.
void OrderPaymentFlowPage::leaveAsked() {
    QPointer<OrderPaymentFlowPage> self(this);
    DialogService::confirm(this, QStringLiteral("Leave Payment?"),
                           QStringLiteral("The payment is still in progress. Are you sure you want to leave?"),
                           QStringLiteral("Leave"), QStringLiteral("Stay Here"),
                           [self](bool leave) {
                               if (self && leave) NavigationService::pop(self);
                           },
                           true);
}

// The method is an OrderPaymentMethod carried as an int, and whatever is not cash gets the
// external wording. A cash collection without an order number reads: the question, "Order #N/A",
// the customer line, then "Amount to collect:" with the amount. A creation leaves out the order
// and customer lines.
void OrderPaymentFlowPage::askConfirm(int method) {
    const bool cash = OrderPaymentMethod(method) == OrderPaymentMethod::cash;
    const bool collection = machine_->kind() == OrderPaymentMachine::Kind::collection;
    QString text = cash ? QStringLiteral("Confirm that you have received cash payment for:")
                        : QStringLiteral("Confirm that you have received an external payment for:");
    if (collection)
        text += QStringLiteral("\nOrder #") + machine_->collection().orderNumber.value_or(QStringLiteral("N/A")) + '\n' +
                machine_->collection().customerLine;
    text += QStringLiteral("\n") + (collection && cash ? QStringLiteral("Amount to collect:") : QStringLiteral("Amount to collect")) +
            ' ' + machine_->confirmAmountLine();
    QPointer<OrderPaymentFlowPage> self(this);
    DialogService::confirm(this, cash ? (collection ? QStringLiteral("Cash Payment") : QStringLiteral("Cash")) : QStringLiteral("External Payment"),
                           text, collection && cash ? QStringLiteral("CONFIRM CASH RECEIVED") : QStringLiteral("Confirm"),
                           collection && cash ? QStringLiteral("CANCEL") : translation().cancel(), [self](bool ok) {
                               // Yes and no alike are passed on, so the machine also learns of a
                               // refusal.
                               if (self) self->machine_->confirmAnswered(ok);
                           });
}

// Wraps the card flow in a page of its own and pushes it over this one. The callbacks guard the
// two pages separately, as either may be gone when one runs: the machine still hears the result if
// only the card page has closed.
void OrderPaymentFlowPage::openCard(double amount, const QString& currency, const QString& path, const QString& body) {
    auto page = new QWidget;
    page->setObjectName("cardPaymentPage");
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<OrderPaymentFlowPage> self(this);
    QPointer<QWidget> card(page);
    BackBar::Options o;
    o.title = QStringLiteral("Card Payment");
    o.onBack = [self, card] {
        if (card) NavigationService::pop(card);
        if (self) self->machine_->cardCancelled();
    };
    column->addWidget(new BackBar(o));
    PageArgs args{{"title", QStringLiteral("Card Payment")}, {"amount", amount}, {"currency", currency},
                  {"path", path}, {"body", body}, {"cloudOnly", true}};
    // The card is charged under the key of what this payment pays for,
    // which outlives the card page.
    args.insert("subject", QVariant::fromValue(machine_->subject()));
    // A QVariant gives a callback back under the type it was stored as, so the reader must ask for
    // PageAction here, but for a std::function taking a QString in onFailure.
    args.insert("onSuccess", QVariant::fromValue<PageAction>([self, card] {
                    if (card) NavigationService::pop(card);
                    if (self) self->machine_->cardSucceeded();
                }));
    const bool collection = machine_->kind() == OrderPaymentMachine::Kind::collection;
    // A failure closes the card page only when an order is being created; in a collection the card
    // page stays open. The machine is told in both cases.
    args.insert("onFailure", QVariant::fromValue<std::function<void(QString)>>([self, card, collection](QString message) {
                    if (!collection && card) NavigationService::pop(card);
                    if (self) self->machine_->cardFailed(message);
                }));
    args.insert("onCancel", QVariant::fromValue<PageAction>([self, card] {
                    if (card) NavigationService::pop(card);
                    if (self) self->machine_->cardCancelled();
                }));
    column->addWidget(PageFactory::create(pages::kBankCardPaymentFlow, args), 1);
    NavigationService::push(this, page);
}

void OrderPaymentFlowPage::rebuild() {
    // The phone field keeps what was typed; the rest of the step is made anew.
    widgets::clearLayout(body_, {.keep = {phone_}});
    const bool creation = machine_->kind() == OrderPaymentMachine::Kind::creation;
    // Shared by the method and phone steps. Creation data is read only for a creation and
    // collection data only for a collection. One product reads "1 item", three read "3 items".
    auto summary = [&] {
        if (creation) {
            const auto& c = machine_->creation();
            QString t = QStringLiteral("\U0001F6D2 Order Summary\n") + QString::number(c.productCount) +
                        (c.productCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
            if (!c.customerNames.isEmpty()) t += QStringLiteral("\nCustomers: ") + c.customerNames.join(QStringLiteral(", "));
            body_->addWidget(big(t, "border:1px solid #E0E0E0;border-radius:8px;padding:8px;"));
        } else {
            const auto& c = machine_->collection();
            body_->addWidget(big(QStringLiteral("\U0001F9FE Order #") + c.orderNumber.value_or(QStringLiteral("N/A")) + '\n' +
                                     c.customerLine + (c.phone ? '\n' + *c.phone : QString()),
                                 "border:1px solid #E0E0E0;border-radius:8px;padding:8px;"));
        }
    };
    const QString green = AppTheme::brandGreen().name();
    switch (machine_->step()) {
    case OrderPaymentStep::method: {
        summary();
        body_->addWidget(big((creation ? QStringLiteral("Amount to pay\n") : QStringLiteral("Amount Due\n")) + machine_->amountLine(),
                             "font-size:22px;font-weight:bold;"));
        body_->addWidget(big(translation().selectPaymentMethod(), "font-weight:bold;"));
        const auto offered = machine_->offeredMethods();
        for (const Option& op : options(!creation)) {
            if (!offered.contains(op.method)) continue;
            // The machine's method is optional, so before a choice no row is equal to it and none
            // has the tick. A tap does not restyle the button itself; the mark moves when the
            // machine's next change redraws the list.
            const bool chosen = machine_->method() == op.method;
            auto b = new QPushButton(op.icon + ' ' + op.title + QStringLiteral("\n") + op.subtitle + (chosen ? QStringLiteral("  \u2714") : QString()));
            b->setObjectName(QStringLiteral("option_%1").arg(int(op.method)));
            b->setStyleSheet(chosen ? QStringLiteral("QPushButton{border:2px solid %1;border-radius:8px;padding:10px;text-align:left;}").arg(green)
                                    : QStringLiteral("QPushButton{border:1px solid #E0E0E0;border-radius:8px;padding:10px;text-align:left;}"));
            const OrderPaymentMethod m = op.method;
            connect(b, &QPushButton::clicked, this, [this, m] { machine_->selectMethod(m); });
            body_->addWidget(b);
        }
        ProceedButton::Options go;
        go.label = translation().continueText();
        // Only a collection with a method chosen names it on the button; a creation keeps the
        // general text. Whatever is not cash, mobile money or card falls through to "External
        // Payment".
        if (!creation && machine_->method()) {
            const OrderPaymentMethod m = *machine_->method();
            go.label = m == OrderPaymentMethod::cash          ? QStringLiteral("Confirm Cash Payment")
                       : m == OrderPaymentMethod::mobileMoney ? QStringLiteral("Continue with Mobile Money")
                       : m == OrderPaymentMethod::bankCard    ? QStringLiteral("Pay with Card")
                                                              : QStringLiteral("External Payment");
        }
        go.onTap = [this] { machine_->continueWithMethod(); };
        auto cont = new ProceedButton(go);
        cont->setObjectName("continue");
        body_->addWidget(cont);
        if (creation) {
            auto cancel = new QPushButton(translation().cancel());
            cancel->setFlat(true);
            connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
            body_->addWidget(cancel);
        }
        break;
    }
    case OrderPaymentStep::enterPhone: {
        summary();
        body_->addWidget(big(QStringLiteral("Enter Payment Phone Number"), "font-weight:bold;"));
        body_->addWidget(big(QStringLiteral("Enter the mobile money number to receive the payment prompt")));
        auto prefix = new QLabel(QStringLiteral(" +") + callingCode_ + QStringLiteral(" \u25BE"));
        body_->addWidget(prefix);
        body_->addWidget(phone_);
        // Adding a widget to a layout does not undo an explicit hide, so the kept field is shown
        // by hand on each return to this step.
        phone_->show();
        body_->addWidget(big(QStringLiteral("Amount to pay: ") + machine_->amountLine(), "background:#E3F2FD;padding:6px;"));
        ProceedButton::Options go;
        go.label = QStringLiteral("Initiate Payment");
        // Number and code are read at the tap, not when the button is made, and go to the machine
        // as two values: the typed text does not include the prefix shown above it.
        go.onTap = [this] { machine_->initiateMobileMoney(phone_->text(), callingCode_); };
        auto initiate = new ProceedButton(go);
        initiate->setObjectName("initiate");
        body_->addWidget(initiate);
        auto back = new QPushButton(creation ? QStringLiteral("Back") : QStringLiteral("Back to payment methods"));
        back->setFlat(true);
        connect(back, &QPushButton::clicked, this, [this] { machine_->backToMethods(); });
        body_->addWidget(back);
        break;
    }
    // This step and the next one add no buttons; the body moves on only when the machine emits
    // changed.
    case OrderPaymentStep::initiatingPayment:
        body_->addWidget(big(QStringLiteral("\u23F3\nInitiating payment..."), "font-size:18px;"));
        break;
    case OrderPaymentStep::waitingForPayment:
        body_->addWidget(big(QStringLiteral("\U0001F4F1\nWaiting for Payment"), "font-size:22px;font-weight:bold;color:#E65100;"));
        if (creation) {
            body_->addWidget(big(QStringLiteral("Please approve the payment on your phone by entering your PIN")));
            body_->addWidget(big(QStringLiteral("\u23F3 Checking payment status...")));
        } else {
            body_->addWidget(big(machine_->amountLine(), "font-weight:bold;"));
            body_->addWidget(big(QStringLiteral("Check your phone for the payment prompt")));
        }
        break;
    case OrderPaymentStep::success: {
        body_->addWidget(big(QStringLiteral("\u2714\nPayment Successful!"), "font-size:22px;font-weight:bold;color:#2E7D32;"));
        body_->addWidget(big(creation ? QStringLiteral("Order payment of ") + machine_->amountLine() + QStringLiteral(" has been received")
                                      : machine_->amountLine() + QStringLiteral("\nOrder #") +
                                            machine_->collection().orderNumber.value_or(QStringLiteral("N/A"))));
        ProceedButton::Options done;
        done.label = translation().done();
        // The result is asked for at the tap and goes out as the value of the pop.
        done.onTap = [this] { NavigationService::pop(this, machine_->doneResult()); };
        auto b = new ProceedButton(done);
        b->setObjectName("done");
        body_->addWidget(b);
        break;
    }
    case OrderPaymentStep::failed: {
        // A payment whose outcome is not known is never shown as failed.
        auto title = machine_->outcomeUnknown()
                         ? big(QStringLiteral("\u231B\n") + PaymentStatusPoller::unconfirmedTitle(),
                               "font-size:22px;font-weight:bold;color:#EF6C00;")
                         : big(QStringLiteral("\u2716\nPayment Failed"), "font-size:22px;font-weight:bold;color:#C62828;");
        title->setObjectName("failedTitle");
        body_->addWidget(title);
        auto reason = big(machine_->failureReason().value_or(QStringLiteral("Something went wrong")));
        reason->setObjectName("failureReason");
        body_->addWidget(reason);
        ProceedButton::Options again;
        again.label = translation().tryAgain();
        again.onTap = [this] { machine_->retry(); };
        auto b = new ProceedButton(again);
        b->setObjectName("tryAgain");
        auto cancel = new QPushButton(translation().cancel());
        // Cancelling gives an empty value for a creation but an explicit false for a collection.
        // Both convert to false, so code that must tell them apart has to test isValid.
        connect(cancel, &QPushButton::clicked, this, [this, creation] {
            NavigationService::pop(this, creation ? QVariant() : QVariant(false));
        });
        body_->addWidget(b);
        body_->addWidget(cancel);
        break;
    }
    }
    body_->addStretch(1);
}

}  // namespace app
