// Deletes, payments and the actions on a record's page or card, for the
// refusal sweep.

#include "refusal_sweep_forms.h"

#include "business_price/business_price.h"
#include "business_price/ui/single_business_price.h"
#include "categories/category.h"
#include "checkout/held_receipt.h"
#include "checkout/ui/held_receipts_list_view.h"
#include "connected_devices/models/connected_device.h"
#include "connected_devices/ui/connected_devices_list_view.h"
#include "categories/ui/about_category_view.h"
#include "custom_orders/custom_order_model.h"
#include "custom_receipt/custom_receipt.h"
#include "custom_receipt/ui/custom_receipts_list_view.h"
#include "custom_orders/ui/custom_order_details_view.h"
#include "expense_management/expense.h"
#include "expense_management/ui/expense_categories_tab.h"
#include "expense_management/ui/expense_details_view.h"
#include "real_estate/ui/property_detail_view.h"
#include "sales_leads/sales_lead.h"
#include "sales_leads/ui/lead_details_view.h"
#include "services_and_utils/dialog_service.h"
#include "suppliers/supplier_model.h"
#include "suppliers/ui/single_supplier.h"
#include "users/ui/new_user_details_page.h"
#include "warehouse/ui/all_warehouse_items_view.h"
#include "warehouse/warehouse_item.h"

namespace refusal_sweep {

using namespace app;

namespace {

// An action on a page opened with a sample record: `act` starts it, and the
// question it asks first (a delete's confirmation) is answered yes.
template <typename Page>
WriteRow confirmedOn(const QString& route, int businessId, std::function<Page*()> make, std::function<void(Page*)> act,
                     std::function<bool(Page*)> ready = {}) {
    return {route, businessId, [make, act, ready](FormDrive& d) {
                Page* made = make();
                if (!made) return Filled{};
                QPointer<Page> page = static_cast<Page*>(d.open(made));
                if (ready && !d.until([&] { return !page || ready(page); })) return Filled{};
                if (!page) return Filled{};
                return Filled{page, [page, act] {
                                  DialogService::setNextAnswer(true);
                                  if (page) act(page);
                              }};
            }};
}

}  // namespace

QList<WriteRow> recordActionRows() {
    return {
        confirmedOn<ExpenseDetailsView>(
            "POST /api/v1/expenses/delete", 0,
            [] { return new ExpenseDetailsView(*Expense::fromJson({{"id", 11}, {"name", "Diesel"}, {"amount", 1500}})); },
            [](ExpenseDetailsView* p) { p->deleteButton()->click(); }),
        confirmedOn<ExpenseCategoriesTab>(
            "POST /api/v1/expense_categories/delete", 0, [] { return new ExpenseCategoriesTab(nullptr); },
            [](ExpenseCategoriesTab* p) { p->_confirmDeleteCategory(*ExpenseCategory::fromJson({{"id", 4}, {"name", "Fuel"}})); }),
        confirmedOn<LeadDetailsView>(
            "POST /api/v1/leads/delete", 0,
            [] { return new LeadDetailsView(*SalesLead::fromJson({{"id", 1}, {"name", "Thames Imports"}})); },
            [](LeadDetailsView* p) { p->deleteLead(); }),
        confirmedOn<CustomOrderDetailsView>(
            "POST /api/v1/custom_orders/delete", 0,
            [] {
                return new CustomOrderDetailsView(*CustomOrderModel::fromJson(
                    {{"id", 51}, {"name", "Wedding cake"}, {"status", "ongoing"}, {"business_id", 1}, {"total_worth", 850000}}));
            },
            [](CustomOrderDetailsView* p) { p->_deleteCustomOrder(); }),
        confirmedOn<PropertyDetailView>(
            "DELETE /api/v1/properties/{id}", kEstate, [] { return new PropertyDetailView(1); },
            [](PropertyDetailView* p) { p->_deleteProperty(); }),
        confirmedOn<SingleSupplier>(
            "POST /api/v1/suppliers/delete", 0,
            [] { return new SingleSupplier(*SupplierModel::fromJson({{"id", 1}, {"name", "Kikuubo Wholesalers"}}), {}, {}, true); },
            [](SingleSupplier* p) { p->remove(); }),
        confirmedOn<AllWarehouseItemsView>(
            "POST /api/v1/warehouse_items/delete", 0, [] { return new AllWarehouseItemsView; },
            [](AllWarehouseItemsView* p) {
                p->confirmDelete(WarehouseItem::fromJson({{"id", 1}, {"name", "Cleaning cloths"}, {"quantity", 4}, {"unit", "pcs"}}));
            }),
        confirmedOn<CustomReceiptsListView>(
            "POST /api/v1/custom_receipts/delete", 0, [] { return new CustomReceiptsListView; },
            [](CustomReceiptsListView* p) { p->deleteCustomReceipt(*CustomReceipt::fromJson({{"id", 3}, {"name", "Bar"}})); }),
        confirmedOn<SingleBusinessPrice>(
            "POST /api/v1/business_prices/delete_this_price", 0,
            []() -> SingleBusinessPrice* {
                const auto soda = BusinessPrice::fromJson({{"id", 301}, {"name", "Soda"}, {"price", 1500}, {"business_id", 1}});
                if (!soda) return nullptr;
                SingleBusinessPrice::Options o;
                o.businessPrice = std::make_shared<const BusinessPrice>(*soda);
                return new SingleBusinessPrice(o);
            },
            [](SingleBusinessPrice* p) { p->trigger(ListingAction::remove); }),
        confirmedOn<AboutCategoryView>(
            "POST /api/v1/categories/delete_this_category", 0,
            [] { return new AboutCategoryView(*Category::fromJson({{"id", 21}, {"name", "Drinks"}}), {}, {}); },
            [](AboutCategoryView* p) { p->deleteCategory(); }),
        // Joy's wallet holds nothing: no question about it before the delete.
        confirmedOn<NewUserDetailsPage>(
            "POST /api/v1/business_users/delete", 0, [] { return new NewUserDetailsPage(802); },
            [](NewUserDetailsPage* p) { p->findChild<ActualUserDetailsView*>()->removeCustomer(); },
            [](NewUserDetailsPage* p) { return p->findChild<ActualUserDetailsView*>() != nullptr; }),
        confirmedOn<HeldReceiptsListView>(
            "POST /api/v1/held_receipts/delete", 0, [] { return new HeldReceiptsListView; },
            [](HeldReceiptsListView* p) { p->handleDeleteOrder(HeldReceipt::fromJson({{"id", 7}, {"grand_total", 3000}}), false); }),
        confirmedOn<ConnectedDevicesListView>(
            "DELETE /api/v1/connected-devices/{id}/disconnect", 0, [] { return new ConnectedDevicesListView(1); },
            [](ConnectedDevicesListView* p) {
                p->_disconnectDevice(*ConnectedDevice::fromJson({{"id", 1}, {"device_uuid", "till-2"}, {"device_name", "Front till"}}));
            }),
    };
}

void recordActionNotDriven(NotDriven& out) {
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
