// Deletes, payments and the actions on a record's page or card, for the
// refusal sweep.

#include "refusal_sweep_forms.h"

namespace refusal_sweep {

QList<WriteRow> recordActionRows() { return {}; }

void recordActionNotDriven(NotDriven& out) {
    listNotDriven(out, "not yet driven by the sweep: a delete confirmed on its record's page",
                  QStringList{
                      "DELETE /api/v1/properties/{id}",
                      "DELETE /api/v1/connected-devices/{id}/disconnect",
                  } + postRoutes({
                          "expense_categories/delete",
                          "expenses/delete",
                          "leads/delete",
                          "custom_orders/delete",
                          "suppliers/delete",
                          "warehouse_items/delete",
                          "custom_receipts/delete",
                          "business_prices/delete_this_price",
                          "categories/delete_this_category",
                          "business_users/delete",
                          "held_receipts/delete",
                      }));
    listNotDriven(out, "not yet driven by the sweep: a payment started from its payment flow",
                  postRoutes({
                      "business_users/initiate-membership-payment",
                      "gaming_sessions/create-with-instant-payment",
                      "gaming_sessions/initiate-payment",
                      "tenancy-invoices/initiate-payment",
                      "orders/initiate-payment",
                      "orders/pay-for-order",
                      "orders/mark_cash_payment",
                      "custom_order_payments/record",
                      "invoices/{id}/record-payment",
                      "wallets/update",
                  }));
    listNotDriven(out, "not yet driven by the sweep: an action on its record's page or card",
                  postRoutes({
                      "orders/update_order_status",
                      "orders/assign_delivery_person",
                      "orders/cancel_walk_in",
                      "notifications/mark_all_as_read",
                      "notifications/mark_as_seen",
                      "reminders/mark_complete",
                      "stock_takes/start",
                      "stock_takes/cancel",
                      "stock_takes/complete",
                      "stock_take_adjustments/apply",
                      "stock_take_adjustments/approve",
                      "stock_take_adjustments/approve_all",
                      "stock_take_adjustments/modify",
                      "stock_take_adjustments/reject",
                      "stock_transfers/approve",
                      "stock_transfers/cancel",
                      "stock_transfers/reject",
                      "stock_transfers/quick_receive",
                      "tenancies/{id}/terminate",
                      "modules/install",
                      "modules/uninstall",
                      "business_users/{id}/set-grace-period",
                      "business-users/{id}/send-download-link",
                      "held_receipts/create",
                      "appointments/{id}/accept",
                      "appointments/{id}/reject",
                      "appointments/{id}/start",
                      "appointments/{id}/complete",
                      "appointments/{id}/cancel",
                      "appointments/{id}/mark-no-show",
                      "stock_take_participants/add",
                      "connected-devices/pair",
                  }));
}

}  // namespace refusal_sweep
