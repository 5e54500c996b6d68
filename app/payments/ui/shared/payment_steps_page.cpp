/*
 * Hosts a payment flow as a column of bar, notice and one step view, and swaps that view while
 * chosen input fields survive. A subclass registers those fields with keepAcrossSteps, then calls
 * showStep for each step and supplies isWaitingForPayment and leave. Keyboard and mouse back
 * requests meet in requestLeave, which may ask first, while the bar's arrow calls leave directly.
 * Card payments run on a separate page whose callbacks close it before they reach the flow.
 * Callbacks hold guarded pointers, since they can run after this page is gone.
 */
#include "payments/ui/shared/payment_steps_page.h"

#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "payments/ui/shared/payment_page_widgets.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

PaymentStepsPage::PaymentStepsPage(QWidget* parent) : QWidget(parent) {
    // Lets the page itself take the focus, which showEvent relies on so that Esc arrives here when
    // no field has it.
    setFocusPolicy(Qt::StrongFocus);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

// Runs before the QWidget base deletes the children. A field that sits in the current view still
// has a parent and is left to it, so it is not deleted twice.
PaymentStepsPage::~PaymentStepsPage() {
    // A kept field taken off the last view has no parent to delete it.
    for (const QPointer<QWidget>& f : kept_)
        if (f && !f->parent()) delete f.data();
}

void PaymentStepsPage::keepAcrossSteps(QList<QWidget*> fields) {
    for (QWidget* f : fields) kept_.append(f);
}

void PaymentStepsPage::showStep(const std::function<QWidget*()>& build, bool withBar, const QString& stepName,
                               const std::function<TopBar()>& bar) {
    // Must come before the old view is dropped: a field still inside it would be deleted with it.
    // From here until build puts them into a layout again, the kept fields have no parent, and a
    // step that does not use them leaves them so.
    for (const QPointer<QWidget>& f : kept_)
        if (f) {
            f->hide();
            f->setParent(nullptr);
        }
    if (view_) {
        view_->hide();
        // Deferred because the step change may have been started by a button inside this very
        // view, whose signal is still being handled.
        view_->deleteLater();
        view_ = nullptr;
    }
    // The bar is made once and then only shown or hidden, so a title or trailing widget from a
    // later call's `bar` is not used.
    if (withBar && !bar_ && bar) {
        const TopBar look = bar();
        BackBar::Options o;
        o.title = look.title;
        o.showNotifications = true;
        o.trailing = look.trailing;
        QPointer<PaymentStepsPage> self(this);
        o.onBack = [self] {
            if (self) self->leave({});
        };
        bar_ = new BackBar(o, this);
        layout_->insertWidget(0, bar_);
    }
    if (bar_) bar_->setVisible(withBar);
    QWidget* body = build();
    if (body->objectName().isEmpty()) body->setObjectName(stepName);
    view_ = body;
    layout_->addWidget(view_, 1);
    view_->show();
}

UnsettledPaymentNotice* PaymentStepsPage::showUnsettled(const PaymentSubject& subject) {
    // One notice serves the whole life of the page. An equal subject leaves it untouched, and a
    // different one is set on the same widget.
    if (notice_) {
        if (!(notice_->subject() == subject)) notice_->setSubject(subject);
        return notice_;
    }
    notice_ = new UnsettledPaymentNotice(subject, this);
    // Under the bar (which is put above everything when it first shows).
    layout_->insertWidget(bar_ ? 1 : 0, notice_);
    return notice_;
}

void PaymentStepsPage::requestLeave() {
    // With nothing awaited the page leaves at once with an empty result. Otherwise it leaves only
    // on a yes, and only if the page still exists when the answer comes.
    if (!isWaitingForPayment()) return leave({});
    QPointer<PaymentStepsPage> self(this);
    const AppLocalizations& t = translation();
    DialogService::confirm(this, t.leavePayment(), t.leavePaymentMessage(), t.leave(), t.stayHere(), [self](bool go) {
        if (self && go) self->leave({});
    }, true);
}

void PaymentStepsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        requestLeave();
        // Accepting keeps the event from travelling on to the parent widget, which could act on
        // the same key again.
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void PaymentStepsPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        requestLeave();
        return event->accept();
    }
    QWidget::mousePressEvent(event);
}

void PaymentStepsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A field inside the page that already has the focus keeps it, so showing the page again does
    // not pull the cursor out of it.
    if (!focusWidget()) setFocus();
}

void PaymentStepsPage::openCardPayment(CardRoad road) {
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("cardPaymentPage"));
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<PaymentStepsPage> self(this);
    QPointer<QWidget> card(page);
    // Each ending closes the card page, then tells the flow (if the page is still there).
    auto ending = [self, card](std::function<void()> then) {
        // Closing comes first so that `then` finds the card page already popped and can change
        // step or leave. If the flow's page is gone, the card page is still closed and `then` is
        // skipped.
        return [self, card, then = std::move(then)] {
            if (card) NavigationService::pop(card);
            if (self && then) then();
        };
    };
    BackBar::Options o;
    o.title = road.title;
    o.onBack = ending(road.cancelled);
    auto bar = new BackBar(o);
    if (!road.barStyle.isEmpty()) bar->setStyleSheet(road.barStyle);
    column->addWidget(bar);
    // The body travels as JSON text, and a road without one sends "{}", so the receiver has an
    // object to parse either way.
    PageArgs args{{"title", road.title}, {"amount", road.amount}, {"currency", road.currency}, {"path", road.path},
                  {"body", QString::fromStdString(road.body ? road.body->dump() : std::string("{}"))}, {"cloudOnly", true}};
    args.insert("onSuccess", QVariant::fromValue<PageAction>(ending(road.succeeded)));
    // Written out instead of using `ending` because this callback carries a message; the order,
    // close and then tell, is the same.
    args.insert("onFailure", QVariant::fromValue<std::function<void(QString)>>([self, card, failed = road.failed](QString message) {
                    if (card) NavigationService::pop(card);
                    if (self && failed) failed(message);
                }));
    args.insert("onCancel", QVariant::fromValue<PageAction>(ending(road.cancelled)));
    args.insert("subject", QVariant::fromValue(road.subject));
    column->addWidget(PageFactory::create(pages::kBankCardPaymentFlow, args), 1);
    NavigationService::push(this, page);
}

namespace payment_steps {

QWidget* initiatingView() {
    auto body = new QWidget;
    auto c = new QVBoxLayout(body);
    c->addStretch(1);
    c->addWidget(payment_page_widgets::text(QStringLiteral("\u23F3"), QStringLiteral("font-size:36px;"), true));
    c->addWidget(payment_page_widgets::text(translation().initiatingPayment(), QStringLiteral("font-size:16px;"), true));
    c->addStretch(1);
    return body;
}

// Add the step's content to the returned column. A widget added to the page's own layout lands
// below the scroll area and stays in place while the content scrolls. The page has no parent yet,
// so the caller takes it over.
std::pair<QWidget*, QVBoxLayout*> scrollingStep() {
    auto page = new QWidget;
    auto pageCol = new QVBoxLayout(page);
    pageCol->setContentsMargins(0, 0, 0, 0);
    pageCol->setSpacing(0);
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget;
    auto col = new QVBoxLayout(inner);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(14);
    scroll->setWidget(inner);
    pageCol->addWidget(scroll, 1);
    return {page, col};
}

// Equal stretches on both sides keep the widget at its own width in the middle. The row belongs to
// nobody until the caller adds it to a layout.
QHBoxLayout* centredRow(QWidget* w) {
    auto row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(w);
    row->addStretch(1);
    return row;
}

}  // namespace payment_steps

}  // namespace app
