#pragma once
// The orders behind one payment-method figure of the day: the back end's
// paged order list ("orders/list", a cloud list) filtered by the figure's
// status, method and day, ten a page with "Load More".

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class EODFilteredOrdersView : public QWidget {
    Q_OBJECT
public:
    // `paymentMethod` "cash", "mobile_money", "entity_wallet",
    // "external_payment" or "bank_card"; `orderCategory` "completed",
    // "new_pending" or "debts_collected".
    EODFilteredOrdersView(const QDateTime& date, const QString& paymentMethod, const QString& title,
                          const QString& orderCategory, QWidget* parent = nullptr);

    // "completed" for completed orders and debts collected, "not_yet_paid"
    // for new pending ones, "all" otherwise.
    static QString statusFilter(const QString& orderCategory);
    // "5 Mar 2025  •  Cash".
    static QString subtitle(const QDateTime& date, const QString& title);
    // The list's parameters in their order ("page" and "per_page" are the
    // list's own).
    static nlohmann::ordered_json requestBody(std::optional<int64_t> businessId, const QDateTime& date,
                                              const QString& paymentMethod, const QString& orderCategory);

    PaginateLaravel* list() const { return list_; }

private:
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_;
};

}  // namespace app
