/*
 * Takes a recorded order id through fetching, an optional question and printing, then reports that
 * checkout may go on. handle fetches the order and either prints it or lets askFirst decide;
 * printRecorded turns a failure into a dialog whose Retry starts the whole path again. Fetch and
 * print each run under withLimit, so the caller hears false when no answer comes in time. Answers
 * arrive later, so callbacks hold the printer by QPointer and check it before use.
 */
#include "checkout/ui/sale_receipt_printer.h"

#include "bluetooth/services/bluetooth_service.h"
#include "business/business.h"
#include "order/models/order_model.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/prefs_service.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace sale_receipt_printer {

std::chrono::milliseconds gFetchLimit{10000};
std::chrono::milliseconds gPrintLimit{30000};

void printOnDevice(QWidget* screen, const OrderModel& order, std::shared_ptr<const Business> business,
                   std::function<void(bool)> done) {
    BluetoothService(screen, business).printFullReceiptFlow(order, business, std::move(done));
}

SaleReceiptPrinter::PrintFn& printer() {
    static SaleReceiptPrinter::PrintFn fn = printOnDevice;
    return fn;
}

// Runs `done` once: with the answer, or with `fallback` when the limit comes first.
std::function<void(bool)> withLimit(QObject* ctx, std::chrono::milliseconds limit, std::function<void(bool)> done,
                                    bool fallback = false) {
    // The timer and the returned callback share one function, and whichever comes first empties it
    // before calling it. With a limit of 10000 ms, an answer after 12 s finds it empty and is
    // dropped. If ctx is destroyed first, the timer never fires and only a real answer can still
    // run it.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(done));
    QTimer::singleShot(limit, ctx, [once, fallback] {
        if (*once) std::exchange(*once, nullptr)(fallback);
    });
    return [once](bool ok) {
        if (*once) std::exchange(*once, nullptr)(ok);
    };
}

QWidget* questionBox(bool* remember) {
    auto w = new QWidget;
    w->setObjectName("PrintReceiptQuestion");
    w->setAutoFillBackground(true);  // its own background over the page
    auto col = new QVBoxLayout(w);
    auto title = new QLabel(QStringLiteral("\U0001F5A8  Print Receipt"));
    title->setStyleSheet("font-weight:bold;font-size:16px;");
    col->addWidget(title);
    col->addWidget(new QLabel(QStringLiteral("Do you want to print the receipt now?")));
    auto hint = new QLabel(QStringLiteral("Make sure your USB printer is connected"));
    hint->setStyleSheet("background:#E3F2FD;padding:6px;border-radius:6px;");
    col->addWidget(hint);
    auto box = new QCheckBox(QStringLiteral("Do not show this again"));
    // The box writes through a pointer it does not own, so the caller must keep the flag alive as
    // long as the box.
    QObject::connect(box, &QCheckBox::toggled, w, [remember](bool on) { *remember = on; });
    col->addWidget(box);
    return w;
}

}  // namespace sale_receipt_printer

using namespace sale_receipt_printer;

void SaleReceiptPrinter::setPrinter(PrintFn print) { printer() = print ? std::move(print) : PrintFn(printOnDevice); }
void SaleReceiptPrinter::setLimits(std::chrono::milliseconds fetch, std::chrono::milliseconds print) {
    gFetchLimit = fetch;
    gPrintLimit = print;
}

SaleReceiptPrinter::SaleReceiptPrinter(QWidget* screen, std::shared_ptr<const Business> business)
    : QObject(screen), screen_(screen), business_(std::move(business)) {}

void SaleReceiptPrinter::print(const OrderModel& order, std::function<void(bool)> done) {
    // The callback holds the flag itself, not the printer, so a late answer can still clear it
    // after this object has gone.
    auto running = printRunning_;
    *running = true;
    QPointer<SaleReceiptPrinter> self(this);
    auto limited = withLimit(this, gPrintLimit, std::move(done));
    // The order inside the callback matters: the flag is cleared first, then done may run, and
    // last a parked retry starts. If the printer answers after 45 s, done already got false at 30
    // s; a Retry pressed at 40 s was parked in afterRunningPrint_ and starts at 45 s, while
    // limited does nothing.
    printer()(screen_, order, business_, [running, self, limited](bool ok) {
        *running = false;
        limited(ok);
        if (self && self->afterRunningPrint_) std::exchange(self->afterRunningPrint_, nullptr)();
    });
}

void SaleReceiptPrinter::printRecorded(const QString& orderId, std::function<void()> done) {
    QPointer<SaleReceiptPrinter> self(this);
    handle(orderId, [self, orderId, done](bool ok) {
        // Even with the printer gone done must run, or the caller would never hear that it may
        // close.
        if (!self) return done();
        if (!ok && self->screenOpen() && !self->customerFacing_) return self->failureDialog(orderId, done);
        done();
    });
}

void SaleReceiptPrinter::printChosen(const QString& orderId, std::function<void()> done) {
    // Never reset, so a Retry, which comes back through printRecorded, skips the question too.
    chosen_ = true;
    printRecorded(orderId, std::move(done));
}

void SaleReceiptPrinter::handle(const QString& orderId, std::function<void(bool)> done) {
    // Printing switched off on this device counts as success, so no failure dialog follows; an
    // unset preference means printing is on.
    if (PrefsService::getBool(QStringLiteral("disable_printing_on_device")).value_or(false)) return done(true);
    QPointer<SaleReceiptPrinter> self(this);
    // withLimit carries just a bool, so the order travels in this shared slot. The fetch callback
    // must fill it before it calls limited; at a timeout it is still empty.
    auto fetched = std::make_shared<std::optional<OrderModel>>();
    auto limited = withLimit(this, gFetchLimit, [self, fetched, done](bool ok) {
        if (!self) return done(false);
        if (!ok || !*fetched) {
            if (self->screenOpen() && !self->customerFacing_)
                CommunicationServices::showWarningToast(
                    QStringLiteral("Order created but couldn't fetch details for printing"));
            return done(false);
        }
        const OrderModel order = **fetched;
        if (!self->chosen_ && (!self->business_ || !self->business_->printReceiptOnEveryOrder.value_or(false))) {
            // Reports true whatever the person answers, since askFirst shows its own print
            // failure; a false here would raise the failure dialog after a print they skipped.
            self->askFirst(order, [done] { done(true); });
            return;
        }
        self->print(order, [done](bool printed) {
            if (!printed) qDebug().noquote() << "Receipt printing failed: the printer did not print";
            done(printed);
        });
    });
    OrderModel::getThisOrder(
        orderId,
        [fetched, limited](const OrderFetch& f) {
            *fetched = f.order;
            limited(bool(f.order));
        },
        this);
}

void SaleReceiptPrinter::askFirst(const OrderModel& order, std::function<void()> done) {
    // Each of these ends without a print, not with a silent one: once the question is switched
    // off, a business that does not print every order gets a receipt only through printChosen.
    if (!screenOpen() || customerFacing_ ||
        !PrefsService::getBool(QStringLiteral("show_print_confirmation_dialog")).value_or(true))
        return done();
    auto remember = std::make_shared<bool>(false);
    QPointer<SaleReceiptPrinter> self(this);
    DialogService::ask(
        screen_, {QStringLiteral("confirm"), QStringLiteral("Print Receipt"), QStringLiteral("Do you want to print the receipt now?")},
        [self, remember](DialogService::Completion answer) {
            if (!self) return;
            auto box = questionBox(remember.get());
            auto col = static_cast<QVBoxLayout*>(box->layout());
            auto skip = new QPushButton(QStringLiteral("Skip"));
            auto now = new QPushButton(QStringLiteral("Print Now"));
            QObject::connect(skip, &QPushButton::clicked, box, [box] { NavigationService::pop(box, false); });
            QObject::connect(now, &QPushButton::clicked, box, [box] { NavigationService::pop(box, true); });
            col->addWidget(skip);
            col->addWidget(now);
            DialogService::showDialog(self->screen_, box, answer, false);
        },
        [self, remember, order, done](const QVariant& answer) {
            // Saved before the answer is looked at, so ticking the box and then choosing Skip also
            // ends the question for later sales.
            if (*remember) PrefsService::setBool(QStringLiteral("show_print_confirmation_dialog"), false);
            if (!self || !answer.toBool() || !self->screenOpen()) return done();
            self->print(order, [self, done](bool ok) {
                if (!ok && self && self->screenOpen())
                    CommunicationServices::showWarningToast(
                        QStringLiteral("Printing failed. Please check your USB printer connection."));
                done();
            });
        });
}

void SaleReceiptPrinter::failureDialog(const QString& orderId, std::function<void()> done) {
    QPointer<SaleReceiptPrinter> self(this);
    DialogService::ask(
        screen_,
        {QStringLiteral("confirm"), QStringLiteral("Printing Failed"),
         QStringLiteral("The receipt could not be printed. The order has been saved successfully.")},
        [self](DialogService::Completion answer) {
            if (!self) return;
            DialogService::confirm(self->screen_, QStringLiteral("Printing Failed"),
                                   QStringLiteral("The receipt could not be printed. The order has been saved successfully."),
                                   QStringLiteral("Retry"), QStringLiteral("Skip"),
                                   [answer](bool retry) { answer(retry); });
        },
        [self, orderId, done](const QVariant& answer) {
            if (!self || !answer.toBool()) return done();
            // Retry fetches the order again as well and hands on the same done, so checkout hears
            // once, after the last attempt.
            auto again = [self, orderId, done] {
                if (self) self->printRecorded(orderId, done);
                else done();
            };
            // A job still running from the last try comes out first.
            if (*self->printRunning_) self->afterRunningPrint_ = again;
            else again();
        });
}

void SaleReceiptPrinter::printQueued(const OrderModel& order, std::function<void()> done) {
    // Nobody is asked about a queued sale: it prints only when the business prints every order,
    // and without a known business not at all.
    if (PrefsService::getBool(QStringLiteral("disable_printing_on_device")).value_or(false) || !business_ ||
        !business_->printReceiptOnEveryOrder.value_or(false))
        return done();
    // The result is dropped, so a failed print ends like a good one, with no dialog.
    print(order, [done](bool) { done(); });
}

}  // namespace app
