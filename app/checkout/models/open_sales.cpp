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
    if (const auto s = DatabaseHelper::instance().endOpenSale(businessId, saleId); !s)
        qWarning().noquote() << "The ended sale stays written down as open:" << s.error;
}

bool OpenSales::isOpen(int64_t businessId, const QString& saleId) {
    if (businessId <= 0 || saleId.isEmpty()) return false;
    const auto open = DatabaseHelper::instance().getOpenSale(businessId);
    return open && open.value && *open.value == saleId;
}

OpenSales::Order OpenSales::orderOf(const ApiResponse& answer) {
    Order order;
    // The order's id as every road reads the sale's answer.
    order.id = ActionKey::read(QStringLiteral("orders/create"), answer).recordId();
    const AnswerReader read = AnswerReader::createdRecord(answer);
    const auto& data = lenient::at(read.value(), "data");
    for (const auto* where : {&lenient::at(read.value(), "order"), &data, &lenient::at(data, "order")})
        if (order.number.isEmpty()) order.number = lenient::textAt(*where, "order_number");
    if (order.number.isEmpty()) order.number = order.id;
    return order;
}

void OpenSales::recordedAway(int64_t businessId, const QString& saleId, const Order& order) {
    if (saleId.isEmpty()) return;
    Q_EMIT saleRecorded(businessId, saleId, order.id, order.number);
    end(businessId, saleId);
}

}  // namespace app
