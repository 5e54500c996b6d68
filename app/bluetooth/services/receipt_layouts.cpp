/*
 * Builds the bytes of the printed documents with an EscPosBuilder that lives for one call, so no
 * state passes from one document to the next. The public methods append in print order and return
 * the builder's bytes; sending them is left to UsbPrintService. The helpers in the unnamed
 * namespace keep heading, footer, item text and QR text alike wherever they are used. Order
 * receipts and session tickets take business, web host and time from a Context, while optional
 * values that are absent get a fallback or drop their line.
 */
#include "bluetooth/services/receipt_layouts.h"

#include "order/models/order_texts.h"

#include "services_and_utils/money_text.h"

#include "bluetooth/services/esc_pos_builder.h"
#include "bluetooth/services/usb_print_service.h"
#include "business/business.h"
#include "business_user/business_user.h"
#include "constants/app_constants.h"
#include "custom_receipt/models/custom_receipt.h"
#include "order/models/order_model.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

namespace {

using Align = EscPosBuilder::Align;

// The parent business's name goes before the business's own, so a branch "North" under "Cafe Sol"
// prints CAFE SOL. An absent or empty parent name falls back to the own name; with no name at all
// the heading is left out.
void receiptHeading(EscPosBuilder& b, const std::shared_ptr<const Business>& business) {
    if (!business) return;
    std::optional<QString> name;
    if (business->parent && business->parent->name && !business->parent->name->isEmpty()) name = business->parent->name;
    else name = business->name;
    if (!name || name->isEmpty()) return;
    b.text(name->toUpper(), {Align::center, true, true});
}

void receiptFooter(EscPosBuilder& b, const QString& webHost) {
    b.feed(1);
    b.text(QStringLiteral("Get Customers app."), {Align::center});
    b.text(QStringLiteral("Visit ") + webHost, {Align::center});
}

// Gives texts such as "(2) COFFEE". A missing quantity counts as 1 and a missing or empty name
// becomes PRODUCT, but a stored quantity of 0 is printed as 0.
QString receiptItemText(const OrderProduct& line) {
    const QString name = line.productName().value_or(QString());
    return QStringLiteral("(%1) %2").arg(line.quantity.value_or(1)).arg(name.isEmpty() ? QStringLiteral("Product") : name).toUpper();
}

// {"type":"<kind>","id":"<digits>"}, written without blanks.
QString receiptQrText(const char* kind, int64_t id) {
    // ordered_json keeps the keys in the order written here; the plain json type would sort them
    // and put "id" first. The id goes in as a string, so 42 gives {"type":"order","id":"42"}.
    return QString::fromStdString(nlohmann::ordered_json{{"type", kind}, {"id", std::to_string(id)}}.dump());
}

}  // namespace

ReceiptLayouts::Context ReceiptLayouts::contextFor(std::shared_ptr<const Business> business) {
    return {std::move(business), AppSettings::current().webHost(), UsbPrintService::now()};
}

QString ReceiptLayouts::moneyText(double amount) {
    return MoneyText::figure(amount);
}

// A stored total wins even when it is 0. Without one, 3 pieces at 250 give 750, and a line with no
// price counts as 0.
double ReceiptLayouts::lineAmount(const OrderProduct& line) {
    if (line.total) return *line.total;
    return double(line.quantity.value_or(1)) * line.price.value_or(0.0);
}

// Names are collected in the order of orderUsers. Two entries for Ann and one for Bob give
// "Customer: Ann & Bob".
QString ReceiptLayouts::customerLine(const OrderModel& order) {
    QStringList names;
    for (const OrderUser& u : order.orderUsers) {
        QString name;
        // An entry with a business user never looks at contactName: it takes that user's own name,
        // then the linked account's name, then "No name".
        if (u.businessUser) {
            name = !u.businessUser->name.isEmpty() ? u.businessUser->name
                   : u.businessUser->user           ? u.businessUser->user->name
                                                    : QStringLiteral("No name");
        } else if (u.contactName && !u.contactName->isEmpty()) {
            // The placeholder contact is recognised on a lower-case copy with blanks for
            // underscores, so "Walk_In_Customer" is skipped too. A real name is still printed as
            // it was stored.
            const QString plain = u.contactName->toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
            if (!plain.contains(QLatin1String("walk in customer"))) name = *u.contactName;
        }
        if (!name.isEmpty() && !names.contains(name)) names.append(name);
    }
    return QStringLiteral("Customer: ") + (names.isEmpty() ? QStringLiteral("Walk-in") : names.join(QStringLiteral(" & ")));
}

QByteArray ReceiptLayouts::orderReceipt(const OrderModel& order, const Context& context) {
    EscPosBuilder b;
    receiptHeading(b, context.business);
    if (context.business && context.business->phoneNumber && !context.business->phoneNumber->isEmpty())
        b.text(QStringLiteral("Tel: ") + *context.business->phoneNumber, {Align::center});
    // An order without a creation time, or with one that cannot be parsed, is dated with the
    // context's time.
    QDateTime created = order.createdAt ? DateService::parseToLocal(order.createdAt).value_or(context.now) : context.now;
    b.text(created.toString(QStringLiteral("MM/dd/yyyy H:m")), {Align::center});
    b.text(customerLine(order), {Align::center});
    b.rule();
    // Heading, items, charges and total share the widths 8 and 4, which keeps the amounts in one
    // column under TOTAL. Change them together.
    b.row({{QStringLiteral("ITEM"), 8, Align::left, true}, {MoneyText::titled(QStringLiteral("TOTAL"), OrderTexts::currencyOf(order, context.business.get())), 4, Align::right, true}});
    double sum = 0;
    for (const OrderProduct& line : order.orderProducts) {
        const double amount = lineAmount(line);
        sum += amount;
        b.row({{receiptItemText(line), 8, Align::left, false}, {moneyText(amount), 4, Align::right, false}});
    }
    // Prints a row only for a value above zero, so absent and zero charges take no paper. The sign
    // is put before the amount: a stored discount of 50 appears as "-50".
    auto charge = [&b](const char* label, const std::optional<double>& value, const QString& sign) {
        if (value && *value > 0)
            b.row({{QString::fromLatin1(label), 8, Align::left, false}, {sign + moneyText(*value), 4, Align::right, false}});
    };
    charge("Discount:", order.discount, QStringLiteral("-"));
    charge("Delivery:", order.deliveryFee, QString());
    charge("Tax:", order.tax, QString());
    charge("Tip:", order.tip, QString());
    // The stored grand total is printed as it is, even when it is 0. The sum of the lines stands
    // in only when none is stored: lines of 500 and 300 then give 800.
    b.row({{QStringLiteral("GRANDTOTAL"), 8, Align::left, true},
           {moneyText(order.grandTotal.value_or(sum)), 4, Align::right, true}});
    if (order.status && *order.status == QLatin1String("pending"))
        b.text(QStringLiteral("** Not yet paid **"), {Align::center, true});
    b.rule();
    if (order.notes && !order.notes->isEmpty()) b.text(QStringLiteral("Notes: ") + *order.notes);
    receiptFooter(b, context.webHost);
    b.cut();
    return b.bytes();
}

QByteArray ReceiptLayouts::minimalQrReceipt(const OrderModel& order, const Context& context) {
    EscPosBuilder b;
    receiptHeading(b, context.business);
    b.rule();
    // An order without an id would be coded as 0; printOrderReceipt chooses this layout only for
    // orders that have one.
    b.qrcode(receiptQrText("order", order.id.value_or(0)));
    receiptFooter(b, context.webHost);
    b.cut();
    return b.bytes();
}

// Takes no Context, so it carries no business heading, time or web address. An empty list still
// gives the title, the rule and the cut.
QByteArray ReceiptLayouts::customReceipt(const CustomReceipt& receipt, const QList<OrderProduct>& lines) {
    EscPosBuilder b;
    const QString name = receipt.name && !receipt.name->isEmpty() ? *receipt.name : QStringLiteral("Custom Receipt");
    b.text(name.toUpper(), {Align::center, true, true});
    b.rule();
    for (const OrderProduct& line : lines) b.text(receiptItemText(line));
    b.feed(2);
    b.cut();
    return b.bytes();
}

QByteArray ReceiptLayouts::sessionTicket(int64_t sessionId, const QString& playerName, const Context& context) {
    EscPosBuilder b;
    b.rule();
    receiptHeading(b, context.business);
    b.text(QStringLiteral("Player: ") + playerName);
    b.text(QStringLiteral("Session #") + QString::number(sessionId));
    b.text(context.now.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    b.rule();
    b.qrcode(receiptQrText("session", sessionId));
    b.rule();
    for (const char* line : {"Show this QR code to", "the starter for", "verification."})
        b.text(QString::fromLatin1(line), {Align::center});
    receiptFooter(b, context.webHost);
    b.cut();
    return b.bytes();
}

QByteArray ReceiptLayouts::testPage(const QDateTime& now) {
    EscPosBuilder b;
    b.text(QStringLiteral("===== TEST PRINT ====="), {Align::center, true});
    b.text(constants::kAppTitle, {Align::center, false, true});
    b.text(QStringLiteral("USB Printer Test"), {Align::center});
    b.text(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), {Align::center});
    b.text(QStringLiteral("If you can read this,"), {Align::center});
    b.text(QStringLiteral("your printer is working!"), {Align::center});
    // The closing bar has 22 signs, the length of "===== TEST PRINT =====" at the top; a new title
    // needs a new count.
    b.text(QString(22, QLatin1Char('=')), {Align::center, true});
    b.cut();
    return b.bytes();
}

QByteArray ReceiptLayouts::paperFeed() {
    EscPosBuilder b;
    b.feed(4);
    return b.bytes();
}

}  // namespace app
