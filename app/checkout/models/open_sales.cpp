#include "checkout/models/open_sales.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/lenient_json.h"

#include <QDebug>
#include <QUuid>

namespace app {

OpenSales& OpenSales::instance() {
    static OpenSales* one = new OpenSales;
    return *one;
}

QString OpenSales::begin(int64_t businessId) {
    DatabaseHelper& db = DatabaseHelper::instance();
    if (businessId > 0)
        if (const auto open = db.getOpenSale(businessId); open && open.value && !open.value->isEmpty())
            return *open.value;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    adopt(businessId, id);
    return id;
}

void OpenSales::adopt(int64_t businessId, const QString& saleId) {
    if (businessId <= 0 || saleId.isEmpty()) return;
    if (const auto s = DatabaseHelper::instance().putOpenSale(businessId, saleId); !s)
        qWarning().noquote() << "The open sale could not be written down:" << s.error;
}

void OpenSales::end(int64_t businessId, const QString& saleId) {
    if (businessId <= 0 || saleId.isEmpty()) return;
    // The next sale's id is written down with this end, in the same commit:
    // the next customer's first scan then finds its sale kept already and
    // does not wait for the disk.
    const QString next = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (const auto s = DatabaseHelper::instance().endOpenSale(businessId, saleId, next); !s)
        qWarning().noquote() << "The ended sale stays written down as open:" << s.error;
}

bool OpenSales::isOpen(int64_t businessId, const QString& saleId) {
    if (businessId <= 0 || saleId.isEmpty()) return false;
    const auto open = DatabaseHelper::instance().getOpenSale(businessId);
    return open && open.value && *open.value == saleId;
}

namespace {

// Where a sale's answer names its order's number: in "order", in "data" (a
// serving till), or in "data"'s "order".
QString orderNumberIn(const nlohmann::ordered_json& body) {
    const auto& data = lenient::at(body, "data");
    for (const auto* where : {&lenient::at(body, "order"), &data, &lenient::at(data, "order")})
        if (QString number = lenient::textAt(*where, "order_number"); !number.isEmpty()) return number;
    return {};
}

}  // namespace

OpenSales::Order OpenSales::orderOf(const ApiResponse& answer) {
    Order order;
    // The order's id as every road reads the sale's answer.
    order.id = ActionKey::read(QStringLiteral("orders/create"), answer).recordId();
    order.number = orderNumberIn(AnswerReader::createdRecord(answer).value());
    if (order.number.isEmpty()) order.number = order.id;
    return order;
}

OpenSales::Order OpenSales::orderOf(const UnsettledPayments::CheckAnswer& found) {
    Order order;
    const auto& earlier = found.earlier;
    if (earlier && earlier->orderId) order.id = QString::number(*earlier->orderId);
    // The sale's own body sent again: its answer names the order as the
    // checkout's does. A payment's status names it beside the payment.
    if (order.id.isEmpty() && earlier && earlier->route == QLatin1String("orders/create") && !found.read.prompt)
        order.id = found.read.recordId();
    if (order.id.isEmpty() && found.answer) order.id = lenient::textAt(*found.answer, "order_id");
    // A payment's answers name the order by its id only: no number is made up.
    if (found.answer) order.number = orderNumberIn(*found.answer);
    return order;
}

void OpenSales::recordedAway(int64_t businessId, const QString& saleId, const Order& order) {
    if (saleId.isEmpty()) return;
    Q_EMIT saleRecorded(businessId, saleId, order.id, order.number);
    end(businessId, saleId);
}

}  // namespace app
