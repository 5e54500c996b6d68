#pragma once
// The sales of this till from their cart's first line to their record. A
// sale's id is kept with its business in the local database while its
// cart holds it, so a sale cut off by a stop goes on under the same id; the
// cart emptied (recorded, refused and cleared, or emptied by the cashier)
// ends it and writes down the next sale's id, which the next first line
// takes.

#include "services_and_utils/unsettled_payments.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace app {

class ApiResponse;

class OpenSales : public QObject {
    Q_OBJECT
public:
    static OpenSales& instance();

    // The business's open sale, else a new one written down as open. A
    // business of 0 (none chosen) gets a new id kept nowhere.
    static QString begin(int64_t businessId);
    // The cart holds this sale now (a held receipt brought back).
    static void adopt(int64_t businessId, const QString& saleId);
    // The sale ends while it is still the open one; the next one is kept.
    static void end(int64_t businessId, const QString& saleId);
    static bool isOpen(int64_t businessId, const QString& saleId);

    // The order an answer of "orders/create" names: the cloud names it at
    // the top, a serving till under "data" (its provisional id naming it).
    struct Order {
        QString id;
        QString number;  // "order_number", else the id
    };
    static Order orderOf(const ApiResponse& answer);
    // The order of a sale a look again found made: the one the back end
    // named for its payment, else the one the answer names; its number
    // only when an answer gave it.
    static Order orderOf(const UnsettledPayments::CheckAnswer& found);

    // The back end recorded the sale while no checkout waited for its
    // answer (a late answer, an upload of its queued row): it ends, and the
    // shell empties the cart that still holds it and says so.
    void recordedAway(int64_t businessId, const QString& saleId, const Order& order);

Q_SIGNALS:
    void saleRecorded(qint64 businessId, const QString& saleId, const QString& orderId, const QString& orderNumber);

private:
    OpenSales() = default;
};

}  // namespace app
