// Deletes, payments and the actions on a record's page or card, for the
// refusal sweep.

#include "refusal_sweep_forms.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/proceed_button.h"

#include "appointment/appointment_model.h"
#include "appointment/ui/appointment_details_view.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "categories/category.h"
#include "checkout/held_receipt.h"
#include "checkout/ui/held_receipts_list_view.h"
#include "connected_devices/models/connected_device.h"
#include "connected_devices/ui/connected_devices_list_view.h"
#include "categories/ui/about_category_view.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_payment_flow.h"
#include "custom_orders/ui/custom_order_payment_flow_page.h"
#include "custom_receipt/models/custom_receipt.h"
#include "custom_receipt/ui/custom_receipts_list_view.h"
#include "custom_orders/ui/custom_order_details_view.h"
#include "expense_management/models/expense.h"
#include "expense_management/ui/expense_categories_tab.h"
#include "expense_management/ui/expense_details_view.h"
#include "business/module.h"
#include "business_price/business_price.h"
#include "bundles/models/bundle_model.h"
#include "products/ui/product_bundles_tab.h"
#include "business_price/ui/shared/business_prices_model.h"
#include "business_price/ui/shared/listing_card_look.h"
#include "auth/auth_service.h"
#include "business_user/services/payment_flow_machine.h"
#include "business_user/ui/add_member_payment_flow.h"
#include "business_user/ui/add_subscription_payment_flow.h"
#include "checkout/models/checkout_items.h"
#include "checkout/ui/finish_order_view.h"
#include "pos_mode/ui/shared/device_pairing_confirm_view.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "stock_transfer/ui/select_products_for_transfer_view.h"
#include "stock_transfer/ui/select_transfer_party_view.h"
#include "stock_transfer/ui/stock_in_flow_view.h"
#include "business_price/ui/shared/single_business_prices_page.h"
#include "notifications/new_notification.h"
#include "notifications/ui/notification_details_view.h"
#include "notifications/ui/notifications_view.h"
#include "stock_transfer/ui/stock_transfer_detail_view.h"
#include "sample_backend.h"
#include "users/ui/customer_details.h"
#include "users/user_model.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow_page.h"
#include "modules/ui/module_details_bottom_sheet.h"
#include "order/order_actions.h"
#include "order/ui/order_control_buttons.h"
#include "order/models/order_model.h"
#include "order/ui/order_details_page.h"
#include "order/models/order_payment_machine.h"
#include "order/ui/order_payment_confirmation_page.h"
#include "order/ui/order_payment_flow_page.h"
#include "procurement/invoices/record_invoice_payment_dialog.h"
#include "real_estate/real_estate_forms.h"
#include "real_estate/ui/property_detail_view.h"
#include "real_estate/ui/record_payment_view.h"
#include "real_estate/ui/tenancy_detail_view.h"
#include "reminders/reminder.h"
#include "reminders/ui/reminder_details_view.h"
#include "sales_leads/models/sales_lead.h"
#include "sales_leads/ui/lead_details_view.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/dialog_service.h"
#include "stock_take/stock_take_model.h"
#include "stock_take/ui/stock_take_adjustments_tab.h"
#include "stock_take/ui/stock_take_detail_view.h"
#include "suppliers/supplier_model.h"
#include "suppliers/ui/shared/single_supplier.h"
#include "business_user/business_user.h"
#include "support/sample_records.h"
#include "users/ui/edit_customer_view.h"
#include "users/ui/new_user_details_page.h"
#include "users/ui/non_member_user_view.h"
#include "wallet/ui/wallet_management_view.h"
#include "wallet/models/wallet.h"
#include "warehouse/ui/all_warehouse_items_view.h"
#include "warehouse/warehouse_item.h"

#include <QDate>
#include <QToolButton>

namespace refusal_sweep {

using namespace app;

namespace {

// The module whose pages a row opens, installed in the open business.
void shopHasModule(int id, const char* slug) {
    EntityManagement* entities = MyApp::instance()->holder<EntityManagement>();
    const auto shop = entities->getCurrentBusiness();
    // Leaving early when the module is already there keeps it from being added twice, and with no
    // business open there is nothing to add to.
    if (!shop || shop->hasModule(QLatin1String(slug))) return;
    // The open business is shared and const, so it is copied, the copy gains the module, and the
    // copy then replaces it through EntityManagement. Whoever holds the old pointer still sees the
    // shop without the module.
    Business with = *shop;
    with.modules.append(*Module::fromJson({{"id", id}, {"name", slug}, {"slug", slug}}));
    entities->editBusinessModel(std::make_shared<const Business>(with), false);
}

// An action on a page opened with a sample record: `prepare` waits for the
// page's reads and fills what a person fills, `act` starts the action, and
// the question it asks first (a delete's or a payment's confirmation) is
// answered yes.
template <typename Page>
WriteRow confirmedOn(const QString& route, int businessId, std::function<Page*()> make, std::function<void(Page*)> act,
                     std::function<bool(FormDrive&, Page*)> prepare = {}, QVariant answer = true) {
    // The row works in two stages. This function makes, opens and prepares the page when the row
    // is driven, and returns the page with a second function that starts the action. Any step that
    // fails returns an empty Filled. The callbacks are captured by value because they run long
    // after confirmedOn has returned.
    return {route, businessId, [make, act, prepare, answer](FormDrive& d) {
                Page* made = make();
                // Some make functions return null when their sample record cannot be read, so this
                // is tested before the page is opened.
                if (!made) return Filled{};
                // Preparing waits on the page's reads, and the page may be destroyed meanwhile.
                // The QPointer then turns null instead of dangling. The cast relies on open
                // handing back the widget it was given.
                QPointer<Page> page = static_cast<Page*>(d.open(made));
                // An empty prepare is skipped, which suits pages that can act on the record they
                // were built from. One that returns false, as when a wait runs out, ends the row
                // here.
                if (prepare && !prepare(d, page)) return Filled{};
                // Tested again after prepare, since the page can close while its reads are
                // awaited.
                if (!page) return Filled{};
                return Filled{QPointer<QWidget>(page.data()), [page, act, answer] {
                                  // The answer is set just before the action and not while the
                                  // page is being prepared, so a question asked during the filling
                                  // cannot use it up. It is true for a plain yes, and otherwise
                                  // what the dialog would return, such as a reason, a date or a
                                  // map of fields.
                                  DialogService::setNextAnswer(answer);
                                  if (page) act(page);
                              }};
            }};
}

// A press on the action bar of a sample order's page (order 5000 waits
// for acceptance).
WriteRow orderAction(const QString& route, OrderAction action, QVariant answer = true) {
    // The page is given the order's id alone, and its action bar turns up some time after opening.
    // Preparing therefore waits until the bar can be found; without that the action would find no
    // bar and silently do nothing.
    return confirmedOn<OrderDetailsPage>(
        route, 0, [] { return new OrderDetailsPage(QStringLiteral("5000")); },
        [action](OrderDetailsPage* p) {
            if (auto bar = p->findChild<OrderControlButtons*>()) bar->trigger(action);
        },
        [](FormDrive& d, OrderDetailsPage* p) { return d.until([&] { return p->findChild<OrderControlButtons*>(); }); }, answer);
}

// A step on the detail page of a sample stock take (7000, being counted).
WriteRow stockTakeStep(const QString& route, void (StockTakeDetailView::*step)()) {
    // The step is a pointer to a member of the view, so one helper serves complete, cancel, start
    // and apply. The record given is a bare one with an id, a name and a status, and the step
    // waits until the page has finished loading.
    return confirmedOn<StockTakeDetailView>(
        route, 0, [] { return new StockTakeDetailView(*StockTake::fromJson({{"id", 7000}, {"name", "Monthly count"}, {"status", "in_progress"}})); },
        [step](StockTakeDetailView* p) { (p->*step)(); },
        [](FormDrive& d, StockTakeDetailView* p) { return d.until([&] { return !p->isLoading(); }); });
}

// A review of the first adjustment of the sample stock take awaiting
// approval (6990), or a step over all of them; `answer` is what the review
// dialog gives.
WriteRow adjustmentStep(const QString& route, std::function<void(StockTakeAdjustmentsTab*)> step, QVariant answer = true) {
    // Waiting for the load to end is not enough: the review steps take the first adjustment, and
    // calling first() on an empty list is undefined. The wait therefore asks for at least one
    // adjustment as well.
    return confirmedOn<StockTakeAdjustmentsTab>(
        route, 0,
        [] {
            return new StockTakeAdjustmentsTab(
                *StockTake::fromJson({{"id", 6990}, {"name", "Quarter end"}, {"status", "pending_approval"}}), {});
        },
        step, [](FormDrive& d, StockTakeAdjustmentsTab* p) { return d.until([&] { return !p->isLoading() && !p->adjustments().isEmpty(); }); },
        answer);
}

constexpr int kSalon = 3;  // the sample salon and its bookings
constexpr int kGolf = 6;   // the sample golf club and its members

// A step on a sample booking's page: 2 waits for acceptance, 3 is accepted
// and 12 under way.
WriteRow appointmentStep(const QString& route, int booking, const char* status, void (AppointmentDetailsView::*step)(),
                         QVariant answer = true) {
    // No prepare is passed, so the step runs on the record built here without waiting for a read.
    // That is why the caller supplies the status: it must be the one from which the step is
    // allowed, such as "pending" for accept.
    return confirmedOn<AppointmentDetailsView>(
        route, kSalon,
        [booking, status] {
            // The extra pair of braces around the service makes "services" a list holding one
            // object. Without it the JSON would be the object itself.
            return new AppointmentDetailsView(*AppointmentModel::fromJson(
                {{"id", booking}, {"business_id", kSalon}, {"status", status},
                 {"services", {{{"id", 401}, {"business_id", kSalon}, {"price", 60000}, {"product", {{"id", 801}, {"name", "Hair braiding"}}}}}}}));
        },
        [step](AppointmentDetailsView* p) { (p->*step)(); }, {}, answer);
}

// A step on the page of a sample stock transfer: 58 comes from the branch
// and waits for the shop's approval.
WriteRow transferStep(const QString& route, int64_t transfer, void (StockTransferDetailView::*step)(), QVariant answer = true) {
    // The view gets no record, only the transfer's id, so it has nothing to act on until its own
    // read has ended. The wait on isLoading is what makes the step meaningful.
    return confirmedOn<StockTransferDetailView>(
        route, 0, [transfer] { return new StockTransferDetailView(std::nullopt, transfer); },
        [step](StockTransferDetailView* p) { (p->*step)(); },
        [](FormDrive& d, StockTransferDetailView* p) { return d.until([&] { return !p->isLoading(); }); }, answer);
}

// The green fee of Grace, a member of the sample golf club, paid by
// `method`; mobile money from the phone typed.
WriteRow greenFee(const QString& route, PaymentChoice method) {
    return confirmedOn<GamingSessionPaymentFlowPage>(
        route, kGolf,
        []() -> GamingSessionPaymentFlowPage* {
            // The make function states its return type because it returns either nullptr or a
            // page, and a lambda cannot deduce one type from both.
            const auto grace = BusinessUser::fromJson({{"id", 601}, {"business_id", kGolf}, {"user_id", 6001}, {"name", "Grace Namutebi"}});
            if (!grace) return nullptr;
            GamingPaymentInputs in;
            in.businessUser = *grace;
            in.isMember = true;
            in.totalAmount = 50000;
            in.currency = QStringLiteral("UGX");
            // The green fee is the whole of what is owed: its 50000 equals the total set above, so
            // the two must be changed together.
            in.greenFeesPaid = true;
            in.greenFeesAmount = 50000;
            return new GamingSessionPaymentFlowPage(in);
        },
        [method](GamingSessionPaymentFlowPage* p) {
            // The method is chosen before proceeding, because the flow goes on with whatever
            // method is selected at that moment. This choice is what separates the two rows built
            // from this helper: cash goes to one route and mobile money to the other.
            p->flow()->selectMethod(method);
            p->flow()->proceed();
        },
        [method](FormDrive& d, GamingSessionPaymentFlowPage* p) {
            // The phone is typed while preparing, before the method is selected in the action.
            // Cash needs no phone, so its row leaves the field alone.
            if (method == PaymentChoice::mobileMoney) d.type(p->phoneField(), "0772100200");
            return true;
        });
}

}  // namespace

// Building the list opens no page: each row holds functions that make their page when the row is
// driven. Plain arguments are different, as answers and the grace period's date are worked out
// here. The first text is the method and route the row covers, with {id} standing for a number in
// the path, and the second value is the business it runs in.
QList<WriteRow> recordActionRows() {
    return {
        confirmedOn<ExpenseDetailsView>(
            "POST /api/v1/expenses/delete", 0,
            // Made a minute ago: still open to changes.
            [] {
                // The time is worked out when the page is made, since a fixed date would grow old
                // and fall outside the period in which an expense can be changed. It is written in
                // UTC, sixty seconds back.
                const QString made = QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate);
                return new ExpenseDetailsView(
                    *Expense::fromJson({{"id", 11}, {"name", "Diesel"}, {"amount", 1500}, {"created_at", made.toStdString()}}));
            },
            [](ExpenseDetailsView* p) { click(p->deleteButton())(); }),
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
                // The module is installed before the page is built, so the page finds it in the
                // open business from the start.
                shopHasModule(23, "custom_orders");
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
                // The item is given straight to the delete, so this row does not wait for the
                // view's own list to load.
                p->confirmDelete(WarehouseItem::fromJson({{"id", 1}, {"name", "Cleaning cloths"}, {"quantity", 4}, {"unit", "pcs"}}));
            }),
        confirmedOn<CustomReceiptsListView>(
            "POST /api/v1/custom_receipts/delete", 0, [] { return new CustomReceiptsListView; },
            [](CustomReceiptsListView* p) { p->deleteCustomReceipt(*CustomReceipt::fromJson({{"id", 3}, {"name", "Bar"}})); }),
        confirmedOn<AboutCategoryView>(
            "POST /api/v1/categories/delete_this_category", 0,
            [] { return new AboutCategoryView(*Category::fromJson({{"id", 21}, {"name", "Drinks"}}), {}, {}); },
            [](AboutCategoryView* p) { p->deleteCategory(); }),
        // Joy's wallet holds nothing: no question about it before the delete.
        confirmedOn<NewUserDetailsPage>(
            "POST /api/v1/business_users/delete", 0, [] { return new NewUserDetailsPage(802); },
            [](NewUserDetailsPage* p) {
                // The person's view is a child that the page adds after opening, so it is looked
                // up when needed and tested for null. The wait below makes sure it exists before
                // the action starts.
                if (auto person = p->findChild<ActualUserDetailsView*>()) person->removeCustomer();
            },
            [](FormDrive& d, NewUserDetailsPage* p) { return d.until([&] { return p->findChild<ActualUserDetailsView*>(); }); }),
        // The water's crate of 24, removed from its product's Bundles tab.
        confirmedOn<ProductBundlesTab>(
            "POST /api/v1/bundles/delete", 0,
            [] {
                // The tab belongs to listing 300, and the bundle deleted below names the same
                // listing in its business_price_id. The two ids must stay equal for the delete to
                // concern a bundle of this product.
                return new ProductBundlesTab(std::make_shared<const BusinessPrice>(*BusinessPrice::fromJson(
                    {{"id", 300}, {"business_id", 1}, {"price", 1000}, {"unit", "bottle"},
                     {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Uganda Shilling"}, {"symbol", "USh"}}},
                     {"product", {{"id", 200}, {"name", "Mineral water 500 ml"}}}})));
            },
            [](ProductBundlesTab* p) {
                // The bundle is handed to the delete directly instead of being picked from the
                // tab, so the row has no need to wait for the tab's list.
                p->deleteBundle(*BundleModel::fromJson({{"id", 900}, {"business_price_id", 300}, {"name", "Crate of 24"}}));
            }),
        confirmedOn<HeldReceiptsListView>(
            "POST /api/v1/held_receipts/delete", 0, [] { return new HeldReceiptsListView; },
            [](HeldReceiptsListView* p) { p->handleDeleteOrder(HeldReceipt::fromJson({{"id", 7}, {"grand_total", 3000}}), false); }),
        confirmedOn<ConnectedDevicesListView>(
            "DELETE /api/v1/connected-devices/{id}/disconnect", 0, [] { return new ConnectedDevicesListView(1); },
            [](ConnectedDevicesListView* p) {
                // The device's id fills the {id} of the route, while the uuid and name only
                // describe the till.
                p->_disconnectDevice(*ConnectedDevice::fromJson({{"id", 1}, {"device_uuid", "till-2"}, {"device_name", "Front till"}}));
            }),
        orderAction("POST /api/v1/orders/update_order_status", OrderAction::accept),
        orderAction("POST /api/v1/orders/assign_delivery_person", OrderAction::assignMyself),
        orderAction("POST /api/v1/orders/cancel_walk_in", OrderAction::cancelOnSite, QStringLiteral("The customer left")),
        stockTakeStep("POST /api/v1/stock_takes/complete", &StockTakeDetailView::completeStockTake),
        stockTakeStep("POST /api/v1/stock_takes/cancel", &StockTakeDetailView::cancelStockTake),
        stockTakeStep("POST /api/v1/stock_takes/start", &StockTakeDetailView::startStockTake),
        stockTakeStep("POST /api/v1/stock_take_adjustments/apply", &StockTakeDetailView::applyAdjustments),
        adjustmentStep("POST /api/v1/stock_take_adjustments/approve",
                       [](StockTakeAdjustmentsTab* p) { p->approveAdjustment(p->adjustments().first()); },
                       QVariantMap{{"notes", "Recounted twice"}}),
        adjustmentStep("POST /api/v1/stock_take_adjustments/modify",
                       [](StockTakeAdjustmentsTab* p) { p->modifyAdjustment(p->adjustments().first()); },
                       QVariantMap{{"quantity", 12.0}, {"notes", "Two found in the back"}}),
        adjustmentStep("POST /api/v1/stock_take_adjustments/reject",
                       [](StockTakeAdjustmentsTab* p) { p->rejectAdjustment(p->adjustments().first()); },
                       QVariantMap{{"notes", "Count again"}}),
        adjustmentStep("POST /api/v1/stock_take_adjustments/approve_all", [](StockTakeAdjustmentsTab* p) { p->approveAll(); }),
        appointmentStep("POST /api/v1/appointments/{id}/accept", 2, "pending", &AppointmentDetailsView::_acceptAppointment, qlonglong(71)),
        appointmentStep("POST /api/v1/appointments/{id}/reject", 2, "pending", &AppointmentDetailsView::_rejectAppointment,
                        QStringLiteral("Fully booked that afternoon")),
        appointmentStep("POST /api/v1/appointments/{id}/start", 3, "accepted", &AppointmentDetailsView::_startAppointment),
        appointmentStep("POST /api/v1/appointments/{id}/mark-no-show", 3, "accepted", &AppointmentDetailsView::_markNoShow),
        appointmentStep("POST /api/v1/appointments/{id}/cancel", 3, "accepted", &AppointmentDetailsView::_cancelAppointment,
                        QStringLiteral("The customer travelled")),
        appointmentStep("POST /api/v1/appointments/{id}/complete", 12, "in_progress", &AppointmentDetailsView::_completeAppointment),
        confirmedOn<TenancyDetailView>(
            "POST /api/v1/tenancies/{id}/terminate", kEstate, [] { return new TenancyDetailView(1); },
            [](TenancyDetailView* p) { p->_terminateTenancy(); }),
        confirmedOn<ReminderDetailsView>(
            "POST /api/v1/reminders/mark_complete", 0,
            [] {
                // As with the custom order, the module comes first and the page second.
                shopHasModule(22, "reminders");
                return new ReminderDetailsView(*Reminder::fromJson({{"id", 1}, {"title", "Pay the landlord"}, {"status", "pending"}}));
            },
            [](ReminderDetailsView* p) { p->markComplete(); }),
        transferStep("POST /api/v1/stock_transfers/approve", 58, &StockTransferDetailView::approve),
        transferStep("POST /api/v1/stock_transfers/reject", 58, &StockTransferDetailView::reject, QStringLiteral("Two cartons short")),
        // The shop's price list managed: the remove on a listing's card.
        confirmedOn<SingleBusinessPricesPage>(
            "POST /api/v1/business_prices/delete_this_price", 0,
            [] {
                // Management mode is set before the page is built, as the page takes its settings
                // in the constructor. The action then triggers remove on row 0, so preparing waits
                // until the model holds at least one row.
                SingleBusinessPricesPage::Settings s;
                s.managementMode = true;
                return new SingleBusinessPricesPage(s);
            },
            [](SingleBusinessPricesPage* p) { p->trigger(0, ListingAction::remove); },
            [](FormDrive& d, SingleBusinessPricesPage* p) { return d.until([&] { return p->model()->rowCount() > 0; }); }),
        // Peter, a golf club member who has not paid this year's fee.
        confirmedOn<CustomerDetails>(
            "POST /api/v1/business_users/{id}/set-grace-period", kGolf,
            []() -> CustomerDetails* {
                // The {id} in the route is the business user's, here 602, and not the user id
                // 6002. The answer passed at the end of the row is a date seven days from today,
                // so it lies in the future whenever the list is built.
                const auto peter = BusinessUser::fromJson({{"id", 602}, {"business_id", kGolf}, {"user_id", 6002}, {"name", "Peter Ssali"}});
                if (!peter) return nullptr;
                return new CustomerDetails(std::make_shared<const BusinessUser>(*peter), nullptr, {});
            },
            [](CustomerDetails* p) { p->grantGracePeriod(); }, {}, QDate::currentDate().addDays(7)),
        confirmedOn<NotificationDetailsView>(
            "POST /api/v1/notifications/mark_as_seen", 0,
            []() -> NotificationDetailsView* {
                // The notification must be unread, as marking it as read would otherwise have
                // nothing to change.
                const auto unread = NewNotification::fromMap(
                    {{"id", 9003}, {"is_read", false}, {"title", "Transfer awaiting approval"},
                     {"message", "Transfer awaiting approval: open this notification to see the details at Sample Shop."},
                     {"notification_type", "info"}});
                // An unreadable record gives null, which confirmedOn turns into an empty Filled
                // instead of opening a page without a notification.
                return unread ? new NotificationDetailsView(*unread) : nullptr;
            },
            [](NotificationDetailsView* p) { p->_markAsRead(); }),
        confirmedOn<NotificationsView>(
            "POST /api/v1/notifications/mark_all_as_read", 0, [] { return new NotificationsView; },
            [](NotificationsView* p) { click(p->markAllButton())(); },
            [](FormDrive& d, NotificationsView* p) { return d.until([&] { return p->markAllButton() && p->markAllButton()->isVisible(); }); }),
        // The shop's own pending transfer to the branch (55): the sender may cancel it.
        transferStep("POST /api/v1/stock_transfers/cancel", 55, &StockTransferDetailView::cancelTransfer),
        // Stock received from the first supplier: three bottles of listing 303, with a note.
        {"POST /api/v1/stock_transfers/quick_receive", 0,
         [](FormDrive& d) {
             // This row is written out because its filling crosses several pages: the party, the
             // products, then the notes. Only the last submit is left to the returned function, so
             // all that comes before it counts as preparation.
             auto flow = static_cast<StockInFlowView*>(d.open(new StockInFlowView));
             SelectTransferPartyView* party = nullptr;
             // The search stores the view in party as it goes, and the wait ends once that view
             // has finished its franchise check. The result of the wait is not used; the null test
             // below covers the case where no view turned up.
             d.until([&] { return (party = found<SelectTransferPartyView>(d)) && !party->checkingFranchise(); });
             if (!party) return Filled{};
             // The list of suppliers is asked for by name, so the party chosen next is a supplier
             // and not a branch.
             party->_loadParties(QStringLiteral("supplier"));
             // Both halves are needed: the list is empty before the load as well as after a load
             // that found nothing, and front() on an empty list is undefined.
             if (!d.until([&] { return !party->loadingParties() && !party->parties().empty(); })) return Filled{};
             party->_selectParty(party->parties().front());
             auto products = found<SelectProductsForTransferView>(d);
             // The listing says that it does not use batch tracking, so the quantity can be given
             // without choosing a batch.
             const auto water = BusinessPrice::fromJson(
                 {{"id", 303}, {"product_id", 203}, {"price", 1000}, {"quantity", 12}, {"use_batch_tracking", false},
                  {"product", {{"id", 203}, {"name", "Water"}}}});
             // Choosing the party should have brought up the products view. If it did not, or the
             // listing could not be read, the row ends empty here instead of following a null
             // pointer.
             if (!products || !water) return Filled{};
             // The answer has to be in place before the next call, which asks for the quantity. It
             // stands for a confirmed dialog with 3 entered.
             DialogService::setNextAnswer(QVariantMap{{"action", "confirm"}, {"quantity", 3}});
             products->_addBusinessPriceToSelection(*water);
             // The count is of listings chosen and not of units: three bottles of one listing make
             // 1. Waiting for it ensures that the choice has landed before the selection is
             // submitted.
             if (!d.until([&] { return products->selection().setCount() == 1; })) return Filled{};
             products->_submitSelection();
             // Submitting the selection leads to the notes step, whose field does not exist until
             // then. Typing must wait for it.
             if (!d.until([&] { return flow && flow->notesField(); })) return Filled{};
             d.type(flow->notesField(), "Three bottles counted at the door");
             // The capture wraps the flow in a QPointer, so that the stored function does nothing
             // if the page has been closed between filling and submitting.
             return Filled{flow, [flow = QPointer<StockInFlowView>(flow)] {
                               if (flow) flow->_submitStockIn();
                           }};
         }},
        confirmedOn<ModuleDetailsBottomSheet>(
            "POST /api/v1/modules/uninstall", 0,
            [] {
                // The sheet has one action button for both installing and uninstalling, so the
                // module must already be in the shop for the press to mean uninstall. The install
                // row further down makes the same sheet without this step.
                shopHasModule(21, "sales_and_leads_tracking");
                return new ModuleDetailsBottomSheet(*Module::fromJson({{"id", 21}, {"name", "Sales Leads"}, {"slug", "sales_and_leads_tracking"}}));
            },
            [](ModuleDetailsBottomSheet* p) { click(p->actionButton())(); }),
        // A bottle of water in the cart, held from the checkout.
        confirmedOn<FinishOrderView>(
            "POST /api/v1/held_receipts/create", 0,
            []() -> FinishOrderView* {
                // The listing is read and tested first, because a cart line needs a real listing
                // behind it. If it cannot be read, no line is added and no page is opened.
                const auto water = BusinessPrice::fromJson(
                    {{"id", 300}, {"product_id", 200}, {"price", 1000}, {"quantity", 12}, {"product", {{"id", 200}, {"name", "Water"}}}});
                if (!water) return nullptr;
                // The cart is held by the app and not by the page, so the line goes in before the
                // checkout view is built. It carries listing 300 at a price of 1000.
                MyApp::instance()->holder<CheckoutItems>()->addLine("300", 300, 1000, std::make_shared<const BusinessPrice>(*water));
                return new FinishOrderView(true, false);
            },
            [](FinishOrderView* p) { click(button(p, "holdButton"))(); }),
        // Brian, an employee, picked as a counter of the sample stock take.
        confirmedOn<StockTakeDetailView>(
            "POST /api/v1/stock_take_participants/add", 0,
            [] { return new StockTakeDetailView(*StockTake::fromJson({{"id", 7000}, {"name", "Monthly count"}, {"status", "in_progress"}})); },
            [](StockTakeDetailView* p) {
                // Adding a participant opens a picker on top of the page. The row then closes that
                // picker with a person as its result, just as a choice made by hand would.
                p->addParticipant();
                const auto brian = BusinessUser::fromJson({{"id", 8}, {"business_id", 1}, {"user_id", 8}, {"name", "Brian Okello"}});
                QWidget* picker = MyApp::instance()->pageStack()->top();
                // If no picker opened, the top of the stack is the page itself, and popping it
                // would close the very page under test. The person is wrapped as a shared pointer
                // to const because a QVariant gives its value back only to a reader asking for
                // that type.
                if (brian && picker && picker != p)
                    NavigationService::pop(picker, QVariant::fromValue(std::make_shared<const BusinessUser>(*brian)));
            },
            [](FormDrive& d, StockTakeDetailView* p) { return d.until([&] { return !p->isLoading(); }); }),
        // A desk terminal's code scanned: named and given the shop.
        confirmedOn<DevicePairingConfirmView>(
            "POST /api/v1/connected-devices/pair", 0,
            [] { return new DevicePairingConfirmView({QStringLiteral("till-9"), QStringLiteral("windows"), QStringLiteral("pos"), std::nullopt}, 1); },
            [](DevicePairingConfirmView* p) { click(p->pairButton())(); },
            [](FormDrive& d, DevicePairingConfirmView* p) {
                // The owner's account, as signing in keeps it on this computer.
                const auto owner = UserModel::fromJson({{"id", 1}, {"name", "Sam Owner"}, {"email", demo::SampleBackend::kEmail}});
                // The account is saved before the wait, since the wait itself asks for a current
                // user and would otherwise run out on a computer where nobody has signed in.
                if (!owner) return false;
                AuthService::saveUser(*owner);
                if (!d.until([&] { return !p->isLoading() && AuthService::getCurrentUser(); })) return false;
                // The shop is selected only if the page has not chosen one itself, so a ready
                // choice is left as it stands and there is at least one business to pair with.
                if (p->selectedIds().empty()) p->setSelected(1, true);
                d.type(p->nameField(), "Back till");
                return true;
            }),
        // Payments started from their flows: a membership paid in cash, a
        // new order's payment in cash.
        confirmedOn<AddMemberPaymentFlow>(
            "POST /api/v1/business_users/initiate-membership-payment", 0,
            [] {
                // The person is named by user id 800 and not by a business user id: the membership
                // being paid for is what makes them a member of the shop.
                MemberPaymentPerson grace;
                grace.userId = 800;
                grace.name = QStringLiteral("Grace Auma");
                return new AddMemberPaymentFlow(grace);
            },
            [](AddMemberPaymentFlow* p) {
                // Selecting comes first, as continuing acts on the method selected. This is the
                // call that starts the payment, so it stays in the action and out of the
                // preparation.
                p->machine()->selectMethod(MemberPaymentMethod::cash);
                p->machine()->continueWithMethod();
            },
            [](FormDrive& d, AddMemberPaymentFlow* p) {
                // The machine reaches showFee only after it has learned the fee. Choosing the full
                // amount earlier would have no fee to take, so a wait that runs out ends the row.
                if (!d.until([&] { return p->machine()->step() == PaymentFlowStep::showFee; })) return false;
                p->machine()->selectFullAmount();
                return true;
            }),
        // The golf club's annual fee, paid in cash for the member who owes it.
        confirmedOn<AddSubscriptionPaymentFlow>(
            "POST /api/v1/business_users/initiate-subscription-payment", kGolf,
            [] { return new AddSubscriptionPaymentFlow(602, QStringLiteral("Peter Ssali"), std::nullopt); },
            [](AddSubscriptionPaymentFlow* p) {
                // The same pair of calls as for the membership, but on the annual fee's flow. The
                // row runs in the golf club because member 602 belongs there.
                p->machine()->selectMethod(MemberPaymentMethod::cash);
                p->machine()->continueWithMethod();
            },
            [](FormDrive& d, AddSubscriptionPaymentFlow* p) {
                // The annual fee is also read before it can be paid, so the same step is awaited
                // before the full amount is chosen.
                if (!d.until([&] { return p->machine()->step() == PaymentFlowStep::showFee; })) return false;
                p->machine()->selectFullAmount();
                return true;
            }),
        confirmedOn<OrderPaymentFlowPage>(
            "POST /api/v1/orders/initiate-payment", 0,
            [] {
                // A Creation describes a sale that is not yet an order, so there is no order id.
                // The figures must agree with each other: one product, quantity 1, for 1000.
                OrderPaymentMachine::Creation sale;
                // The products are a list of one object, which is why the braces are three deep.
                // The listing and quantity are all that a line carries here.
                sale.orderData = {{"business_id", 1}, {"products", {{{"business_price_id", 300}, {"quantity", 1}}}}};
                sale.amount = 1000;
                sale.currencyCode = QStringLiteral("UGX");
                sale.productCount = 1;
                return new OrderPaymentFlowPage(new OrderPaymentMachine(sale));
            },
            [](OrderPaymentFlowPage* p) {
                // No prepare is needed: the amount came with the sale, so the machine can take a
                // method as soon as its page is open.
                p->machine()->selectMethod(OrderPaymentMethod::cash);
                p->machine()->continueWithMethod();
            }),
        // The sample shop starts with no module installed.
        confirmedOn<ModuleDetailsBottomSheet>(
            "POST /api/v1/modules/install", 0,
            [] { return new ModuleDetailsBottomSheet(*Module::fromJson({{"id", 21}, {"name", "Sales Leads"}, {"slug", "sales_and_leads_tracking"}})); },
            [](ModuleDetailsBottomSheet* p) { click(p->actionButton())(); }),
        confirmedOn<SendDownloadLinkSheet>(
            "POST /api/v1/business-users/{id}/send-download-link", 0, [] { return new SendDownloadLinkSheet(900, true, true, {}); },
            [](SendDownloadLinkSheet* p) { p->send(QStringLiteral("sms")); }),
        // Payments: the flow filled, its confirmation answered yes.
        confirmedOn<OrderPaymentConfirmationPage>(
            "POST /api/v1/orders/mark_cash_payment", 0,
            []() -> OrderPaymentConfirmationPage* {
                // The order has a single entry in order_users, with id 1 and the order's whole
                // total of 23500. That id is the number which the action below passes to
                // setCashConfirmed, so the two must be changed together.
                const auto order = OrderModel::fromJson(
                    {{"id", 5003}, {"order_number", "SS-5003"}, {"status", "delivering"}, {"grand_total", 23500},
                     {"order_users", {{{"id", 1}, {"order_id", 5003}, {"business_user_id", 990}, {"total", 23500},
                                       {"business_user", {{"id", 990}, {"user_id", 810}, {"name", "Peter Okot"}}}}}}});
                // A null page makes the row come back empty, so a record that no longer reads
                // shows up as a row that could not be filled.
                return order ? new OrderPaymentConfirmationPage(*order) : nullptr;
            },
            [](OrderPaymentConfirmationPage* p) { p->setCashConfirmed(1, true); }),
        greenFee("POST /api/v1/gaming_sessions/create-with-instant-payment", PaymentChoice::cash),
        greenFee("POST /api/v1/gaming_sessions/initiate-payment", PaymentChoice::mobileMoney),
        confirmedOn<OrderPaymentFlowPage>(
            "POST /api/v1/orders/pay-for-order", 0,
            [] {
                // The machine is built from a Collection here, which names an existing order by
                // its id and number, where the new sale above used a Creation. The calls made on
                // it are the same, and this difference alone sends the payment to another route.
                return new OrderPaymentFlowPage(
                    new OrderPaymentMachine(OrderPaymentMachine::Collection{5003, "SS-5003", 23500, "Peter Okot", std::nullopt}));
            },
            [](OrderPaymentFlowPage* p) {
                // Cash again, and in the same order: the method first, then the step that acts on
                // it.
                p->machine()->selectMethod(OrderPaymentMethod::cash);
                p->machine()->continueWithMethod();
            }),
        confirmedOn<RecordPaymentView>(
            "POST /api/v1/tenancy-invoices/initiate-payment", kEstate, [] { return new RecordPaymentView(1, 500000.0, std::nullopt); },
            [](RecordPaymentView* p) { click(button(p, "submitPaymentButton"))(); },
            [](FormDrive& d, RecordPaymentView* p) {
                // The method and the amount are filled while preparing, so the action is the bare
                // press of the submit button. The 250000 typed is half of the 500000 the view was
                // opened with, which makes it a part payment.
                p->selectMethod(real_estate::PaymentMethodChoice::cash);
                d.type(p, "paymentAmount", "250000");
                return true;
            }),
        confirmedOn<RecordInvoicePaymentDialog>(
            "POST /api/v1/invoices/{id}/record-payment", kSupplies,
            [] { return new RecordInvoicePaymentDialog(1, 1000.0, QStringLiteral("KES"), {}); },
            [](RecordInvoicePaymentDialog* p) { p->record(); },
            [](FormDrive& d, RecordInvoicePaymentDialog* p) {
                // The amount typed, 250, stays below the 1000 the dialog was opened with, so it is
                // a valid part payment. The fields are filled before record() is called, which
                // reads them.
                d.type(p->amountField(), "250");
                d.type(p->referenceField(), "MPESA123");
                return true;
            }),
        confirmedOn<CustomOrderPaymentFlowPage>(
            "POST /api/v1/custom_order_payments/record", 0,
            [] {
                // The page is opened with the same order, 51, that the delete row uses, but each
                // row builds its own copy from the JSON.
                return new CustomOrderPaymentFlowPage(*CustomOrderModel::fromJson(
                    {{"id", 51}, {"name", "Wedding cake"}, {"status", "ongoing"}, {"business_id", 1}, {"total_worth", 850000}}), {});
            },
            [](CustomOrderPaymentFlowPage* p) {
                // The flow goes from the amount to the method and only then to the payment, so the
                // two calls must keep this order. No method is picked here, which leaves the
                // flow's own choice in place.
                p->flow()->proceedToPaymentMethod();
                p->flow()->handlePaymentMethodSelected();
            },
            [](FormDrive& d, CustomOrderPaymentFlowPage* p) {
                // The amount has to be typed before the action moves on from it. The 1000 is far
                // below the order's worth of 850000.
                d.type(p->amountField(), "1000");
                return true;
            }),
        confirmedOn<WalletManagementView>(
            "POST /api/v1/wallets/update", 0,
            []() -> WalletManagementView* {
                // The wallet carries its currency in full, as an object with a code and symbol and
                // not as an id alone. The balance has a fraction, 1234.5, so it is not a whole
                // number of shillings.
                const auto grace = Wallet::fromJson({{"id", 60}, {"user_id", 800}, {"balance", 1234.5}, {"business_id", 1},
                                                     {"currency", {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}});
                if (!grace) return nullptr;
                // The mode decides what the typed amount does: here it is a deposit, so 5000 is
                // added and the balance does not limit it.
                return new WalletManagementView(std::make_shared<const Wallet>(*grace), WalletManagementMode::deposit);
            },
            [](WalletManagementView* p) { p->_handleSubmit(); },
            [](FormDrive& d, WalletManagementView* p) {
                // Both fields are filled before the action submits the form, the reason as well as
                // the amount.
                d.type(p->amountField(), "5000");
                d.type(p->reasonField(), "Cash handed in at the counter");
                return true;
            }),
    };
}

// Nothing is added to the list: this group names no route that it leaves undriven. The parameter
// has no name because it is not used.
void recordActionNotDriven(NotDriven&) {}

}  // namespace refusal_sweep
