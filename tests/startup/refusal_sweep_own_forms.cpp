// The forms of their own outside procurement, for the refusal sweep.

#include "refusal_sweep_forms.h"
#include "widgets/proceed_button.h"

#include "appointment/appointment_model.h"
#include "appointment/ui/appointment_details_view.h"
#include "bundles/ui/add_edit_bundle_view.h"
#include "business/entity_management.h"
#include "business/module.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "business_user/ui/add_new_business_user_view.h"
#include "business_user/ui/add_user_steps.h"
#include "categories/ui/shared/add_new_category.h"
#include "categories/ui/category_products_view.h"
#include "categories/ui/shared/select_category_page.h"
#include "custom_receipt/ui/add_edit_custom_receipt_view.h"
#include "dashboard/ui/check_in_scan_flow.h"
#include "dashboard/ui/golf_club_manager_dashboard.h"
#include "expense_management/models/expense.h"
#include "expense_management/ui/add_edit_expense_view.h"
#include "gaming_session/new_gaming_session/gaming_step1_identity.h"
#include "inventory_batches/ui/add_inventory_batch_view.h"
#include "procurement/widgets/generic_procurement_detail_view.h"
#include "products/ui/product_details_view.h"
#include "reminders/reminder.h"
#include "reports/services/sales_report_filter.h"
#include "reports/ui/sales_report_results_view.h"
#include "reminders/ui/add_edit_reminder_view.h"
#include "search/ui/search_page.h"
#include "widgets/proceed_button.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "users/ui/edit_customer_view.h"
#include "users/ui/edit_user_role_view.h"
#include "users/ui/user_profile_page.h"
#include "wallet/ui/business_wallet_management_view.h"
#include "wallet/models/wallet.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace refusal_sweep {

using namespace app;
using Json = nlohmann::ordered_json;

namespace {

// The sample shop's first listing (300) and its pack of 24 (900).
std::shared_ptr<const BusinessPrice> soda() {
    return std::make_shared<const BusinessPrice>(*BusinessPrice::fromJson(
        {{"id", 300}, {"business_id", 1}, {"price", 1500}, {"unit", "bottle"}, {"quantity", 40},
         {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Uganda Shilling"}, {"symbol", "USh"}}},
         {"product", {{"id", 200}, {"name", "Soda 500ml"}}}}));
}

// The sample customer Grace Auma, as the shop's member list gives her.
std::shared_ptr<const BusinessUser> grace() {
    return std::make_shared<const BusinessUser>(*BusinessUser::fromJson(
        {{"id", 900}, {"user_id", 800}, {"business_id", 1}, {"name", "Grace Auma"}, {"phone_number", "+256772000110"},
         {"email", "grace.auma@example.com"}, {"gender", "female"},
         {"role", {{"id", 2}, {"name", "Customer"}, {"slug", "customer"}}},
         {"user", {{"id", 800}, {"name", "Grace Auma"}, {"phone_number", "+256772000110"}}}}));
}

Filled bundleForm(FormDrive& d, std::optional<BundleModel> stored) {
    auto form = static_cast<AddEditBundleView*>(d.open(new AddEditBundleView(300, std::move(stored))));
    d.type(form->field("name"), "Crate of 12");
    d.type(form->field("quantity"), "12");
    d.type(form->field("regularPrice"), "11000");
    return Filled{form, click(form->saveButton())};
}

Filled receiptForm(FormDrive& d, std::optional<CustomReceipt> stored) {
    auto form = static_cast<AddEditCustomReceiptView*>(d.open(new AddEditCustomReceiptView(std::move(stored))));
    d.type(form, "receiptNameField", "Bar counter");
    form->toggle(300, true);
    return Filled{form, click(button(form, "saveCustomReceipt"))};
}

}  // namespace

QList<WriteRow> ownFormRows() {
    return {
        {"POST /api/v1/bundles/create", 0, [](FormDrive& d) { return bundleForm(d, std::nullopt); }},
        {"POST /api/v1/bundles/update", 0,
         [](FormDrive& d) {
             return bundleForm(d, BundleModel::fromJson({{"id", 900}, {"business_price_id", 300}, {"name", "Crate of 24"},
                                                          {"quantity", 24}, {"unit", "bottles"}, {"regular_price", 22000},
                                                          {"discounted_price", 20000}}));
         }},
        {"POST /api/v1/business_users/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<EditUserRoleView*>(d.open(new EditUserRoleView(grace())));
             return Filled{form, click(form->saveButton())};
         }},
        {"PUT /api/v1/business-users/{id}/update-customer", 0,
         [](FormDrive& d) {
             auto form = static_cast<EditCustomerView*>(d.open(new EditCustomerView(grace())));
             d.type(form->nameField(), "Grace Auma Nakato");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/categories/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddNewCategory*>(d.open(new AddNewCategory({})));
             d.type(form->nameField(), "Cold drinks");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/categories/add_this_business_price", 0,
         [](FormDrive& d) {
             // The listings picked for a category are added as the picker closes.
             auto page = static_cast<CategoryProductsView*>(d.open(new CategoryProductsView(50)));
             return Filled{page, [page = QPointer<CategoryProductsView>(page)] {
                               if (page) page->addListings({soda()});
                           }};
         }},
        {"POST /api/v1/products/create", 0,
         [](FormDrive& d) {
             SelectCategoryPage::Options o;
             o.payload = Json{{"product_name", "Mango juice"}, {"price", 3000}, {"business_id", 1}};
             auto page = static_cast<SelectCategoryPage*>(d.open(new SelectCategoryPage(o)));
             if (!d.until([&] { return !page->isLoading() && !page->categories().isEmpty(); })) return Filled{};
             page->toggleCategory(page->categories().first().id.value_or(0));
             return Filled{page, click(page->submitButton())};
         }},
        {"POST /api/v1/inventory_batches/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddInventoryBatchView*>(d.open(new AddInventoryBatchView(soda(), nullptr)));
             d.type(form->batchNumberField(), "LOT-42");
             d.type(form->quantityField(), "24");
             form->setExpiryDate(QDate::currentDate().addMonths(6));
             return Filled{form, click(form->submitButton())};
         }},
        {"POST /api/v1/custom_receipts/create", 0, [](FormDrive& d) { return receiptForm(d, std::nullopt); }},
        {"POST /api/v1/custom_receipts/update", 0,
         [](FormDrive& d) {
             return receiptForm(d, CustomReceipt::fromJson({{"id", 1}, {"name", "Kitchen"}, {"business_id", 1},
                                                             {"custom_receipt_business_prices",
                                                              {{{"id", 1}, {"business_price_id", 100}}}}}));
         }},
        {"POST /api/v1/expenses/update", 0,
         [](FormDrive& d) {
             // Made five minutes ago by the owner: still open to changes.
             const auto paper = Expense::fromJson(
                 {{"id", 1012}, {"name", "Printer paper and toner"}, {"amount", "185000.00"}, {"currency_id", 1},
                  {"business_id", 1}, {"is_system_created", false},
                  {"expense_categories", {{{"id", 6}, {"name", "Stationery"}, {"business_id", 1}}}},
                  {"created_at", QDateTime::currentDateTimeUtc().addSecs(-300).toString(Qt::ISODate).toStdString()}});
             auto form = static_cast<AddEditExpenseView*>(d.open(new AddEditExpenseView(paper)));
             if (!d.until([&] { return !form->categoriesLoading(); })) return Filled{};
             d.type(form->nameField(), "Printer paper");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/reminders/update", 0,
         [](FormDrive& d) {
             const auto due = Reminder::fromJson(
                 {{"id", 770}, {"business_id", 1}, {"title", "Restock soda"}, {"type", "general"},
                  {"reminder_date_time", QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODate).toStdString()},
                  {"repeat_period", nullptr}, {"repeat_interval", 1}, {"status", "pending"}, {"is_auto_generated", false}});
             auto form = static_cast<AddEditReminderView*>(d.open(new AddEditReminderView(due)));
             d.type(form->titleField(), "Restock soda and water");
             return Filled{form, click(form->saveButton())};
         }},
        {"PUT /api/v1/user/profile", 0,
         [](FormDrive& d) {
             auto form = static_cast<EditProfileView*>(d.open(new EditProfileView));
             d.type(form->nameField(), "Grace A. Auma");
             return Filled{form, click(form->saveButton())};
         }},
    };
}

namespace {

// A procurement document's page opened on the sample document 1, shown once
// the document is read.
std::function<QWidget*(FormDrive&)> documentShown(const char* name) {
    return [open = page(name, {{"id", 1}})](FormDrive& d) -> QWidget* {
        QWidget* p = open(d);
        auto detail = p ? qobject_cast<GenericProcurementDetailView*>(p) : nullptr;
        if (p && !detail) detail = p->findChild<GenericProcurementDetailView*>();
        if (!detail || !d.until([&] { return detail->showing() == GenericProcurementDetailView::Showing::document; })) return nullptr;
        return p;
    };
}

// The sample shop's first listing on its page, shown once read.
QWidget* sodaShown(FormDrive& d) {
    QWidget* p = page("ProductDetailsView", {{"productId", 200}, {"businessPriceId", 300}})(d);
    auto details = qobject_cast<ProductDetailsView*>(p);
    return details && d.until([&] { return !details->isLoading(); }) ? p : nullptr;
}

// The sample shop's count under way, as its list hands it to its page.
PageArgs monthlyCount() {
    return {{"json", QStringLiteral(R"({"id": 7000, "business_id": 1, "name": "Monthly count", "status": "in_progress"})")}};
}

constexpr int kSalonShop = 3;  // the sample salon, with appointments
constexpr int kGolfClub = 6;   // the sample golf club, with gaming sessions

// A page opened by its registered name with the sample record given as
// its list hands it over ("json").
std::function<QWidget*(FormDrive&)> pageWith(const char* name, const Json& record) {
    return page(name, {{"json", QString::fromStdString(record.dump())}});
}

// The page opened on the sample shop with that module among its modules (the
// shop starts with none), as the shop reads once the module is installed.
std::function<QWidget*(FormDrive&)> withModule(const char* slug, std::function<QWidget*(FormDrive&)> open) {
    return [slug, open](FormDrive& d) -> QWidget* {
        auto* entities = d.shop().root->holder<EntityManagement>();
        Business shop = *entities->getCurrentBusiness();
        Module installed;
        installed.slug = QString::fromLatin1(slug);
        shop.modules.append(installed);
        entities->editBusinessModel(std::make_shared<const Business>(shop), false);
        return open(d);
    };
}

// The page opened once the sample account is also signed in to the cloud
// (the notifications are for a signed-in person), keeping its own token.
std::function<QWidget*(FormDrive&)> signedInToTheCloud(std::function<QWidget*(FormDrive&)> open) {
    return [open](FormDrive& d) -> QWidget* {
        const QString token = PrefsService::getString(AuthService::kTokenKey).value_or(QString());
        if (!d.shop().world.signInEverywhere(QStringLiteral("uid-sample"), 1)) return nullptr;
        PrefsService::setString(AuthService::kTokenKey, token);
        return open(d);
    };
}

// The sample shop's first pending lead, as its list gives it.
Json okelloTraders() {
    return {{"id", 550}, {"name", "Okello Traders"}, {"phone_number", "+256771234567"}, {"business_id", 1},
            {"is_pending", true}, {"is_closed", false}, {"is_failed", false}, {"currency_id", 1}, {"status", "pending"},
            {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
}

// A member card's link, as the card's QR code holds it.
QString cardLink(const QString& userName) { return BackendWebHost::address() + QStringLiteral("my/") + userName; }

// The card of that user name scanned on the gaming desk's first step.
std::function<void(QWidget*)> memberCardScanned(const QString& userName) {
    return [userName](QWidget* in) {
        DialogService::setNextAnswer(cardLink(userName));
        if (auto b = qobject_cast<QPushButton*>(button(in, "scanMemberCard"))) b->click();
    };
}

// The sample shop's own wallet on its management page, in that mode.
std::function<QWidget*(FormDrive&)> shopWallet(const char* mode) {
    return [mode](FormDrive& d) -> QWidget* {
        const auto wallet = Wallet::fromJson({{"id", 90}, {"user_id", nullptr}, {"balance", 250000}, {"business_id", 1},
                                              {"name", "Sample Shop wallet"}, {"is_blocked", false},
                                              {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}}});
        if (!wallet) return nullptr;
        PageArgs args{{"mode", QString::fromLatin1(mode)}};
        args.insert("wallet", QVariant::fromValue(std::make_shared<const Wallet>(*wallet)));
        return page("BusinessWalletManagementView", args)(d);
    };
}

// A withdrawal of 50,000 to the sample phone asked for, as a person fills it.
void withdrawalAsked(QWidget* in) {
    auto view = qobject_cast<BusinessWalletManagementView*>(in);
    if (!view) return;
    view->amountField()->clear();
    QTest::keyClicks(view->amountField(), QStringLiteral("50000"));
    view->phoneField()->clear();
    QTest::keyClicks(view->phoneField(), QStringLiteral("772000110"));
    click(button(in, "walletSubmitButton"))();
}

// The sample salon's pending booking for two services, accepted: the staff
// for its services are read before the pick.
QWidget* pendingBooking(FormDrive& d) {
    const Json services = Json::array(
        {{{"id", 401}, {"business_id", 3}, {"price", 60000}, {"duration_minutes", 90}, {"product", {{"id", 801}, {"name", "Hair braiding"}}}},
         {{"id", 402}, {"business_id", 3}, {"price", 25000}, {"duration_minutes", 45}, {"product", {{"id", 802}, {"name", "Manicure"}}}}});
    const auto booking = AppointmentModel::fromJson(
        {{"id", 2}, {"business_id", 3}, {"customer_id", 502}, {"status", "pending"}, {"total_price", 85000},
         {"total_duration_minutes", 135},
         {"scheduled_start", QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate).toStdString()},
         {"customer", {{"id", 502}, {"name", "Sarah Nabirye"}, {"phone_number", "+256771002222"}}},
         {"services", services}});
    return booking ? d.open(new AppointmentDetailsView(*booking)) : nullptr;
}

// The add-person wizard on the road of a person without the app, moved on
// to the phone step and a known phone number sent to be looked up.
void phoneLookedUp(QWidget* in) {
    auto view = qobject_cast<AddNewBusinessUserView*>(in);
    if (!view) return;
    view->wizard()->answerHasApp(false);
    view->wizard()->name = QStringLiteral("Grace Auma");
    for (int i = 0; i < 4; ++i) {
        if (auto lookup = qobject_cast<StepContactLookup*>(view->currentPage())) {
            lookup->choose(true);
            lookup->field()->setText(QStringLiteral("772000110"));
            return lookup->handleNext();
        }
        view->wizard()->goToNextStep();
    }
}

// The add-person wizard on the road of a person with the app: the card of
// that user name scanned, their account then looked up by its id.
std::function<void(QWidget*)> cardScannedToAdd(const QString& userName) {
    return [userName](QWidget* in) {
        auto view = qobject_cast<AddNewBusinessUserView*>(in);
        if (!view) return;
        view->wizard()->answerHasApp(true);
        DialogService::setNextAnswer(cardLink(userName));
        view->wizard()->scanQRCode();
    };
}

}  // namespace

QList<ReadStep> readStepRows() {
    QList<ReadStep> rows;
    // Each procurement document's page: the document on opening, its
    // history when the tab is shown.
    const std::pair<const char*, const char*> documents[] = {
        {"rfqs", "RfqDetailView"},
        {"purchase-orders", "PurchaseOrderDetailView"},
        {"goods-received-notes", "GrnDetailView"},
        {"quotations", "QuotationDetailView"},
        {"proforma-invoices", "ProformaInvoiceDetailView"},
        {"sales-orders", "SalesOrderDetailView"},
        {"invoices", "ProcurementInvoiceDetailView"},
        {"delivery-notes", "DeliveryNoteDetailView"},
        {"call-offs", "CallOffDetailView"},
        {"credit-notes", "CreditNoteDetailView"},
        {"sales-returns", "SalesReturnDetailView"},
    };
    for (const auto& [resource, name] : documents) {
        const QString path = QStringLiteral("GET /api/v1/") + QLatin1String(resource) + QStringLiteral("/{id}");
        rows.append({path, kSupplies, page(name, {{"id", 1}}), {}});
        rows.append({path + QStringLiteral("/timeline"), kSupplies, documentShown(name), tab("Timeline")});
    }
    rows += {
        {"GET /api/v1/library-items/{id}", kSupplies, page("LibraryItemDetailView", {{"id", 1}}), {}},
        // The sample shop's own pages, opened as its menu opens them.
        {"POST /api/v1/expenses/list", 0, page("ExpenseManagementView"), tab("Expenses")},
        {"POST /api/v1/expense_categories/list", 0, page("ExpenseManagementView"), tab("Categories")},
        {"POST /api/v1/products/product", 0, page("ProductDetailsView", {{"productId", 200}, {"businessPriceId", 300}}), {}},
        {"POST /api/v1/bundles/list", 0, sodaShown, tab("Bundles")},
        {"POST /api/v1/stock_takes/details", 0, page("StockTakeDetailView", monthlyCount()), {}},
        {"POST /api/v1/stock_take_items/list", 0, page("StockTakeDetailView", monthlyCount()), tab("Items")},
        {"POST /api/v1/stock_take_adjustments/list", 0, page("StockTakeDetailView", monthlyCount()), tab("Adjustments")},
        {"POST /api/v1/stock_take_participants/list", 0, page("StockTakeDetailView", monthlyCount()), tab("Participants")},
        {"GET /api/v1/tenancies", kEstate, page("RealEstateManagementView"), tab("Tenancies")},
        {"GET /api/v1/tenancy-invoices", kEstate, page("RealEstateManagementView"), tab("Invoices")},
        // Leads, reminders and notifications, from the sample shop's menu.
        {"POST /api/v1/leads/list", 0, withModule("sales_and_leads_tracking", page("SalesLeadsView")), {}},
        // The tab reads as the page opens; shown and refreshed, its read goes out under the sweep's time-out.
        {"POST /api/v1/lead_engagements/list", 0, pageWith("LeadDetailsView", okelloTraders()),
         [](QWidget* p) {
             tab("Engagements")(p);
             for (auto refresh : p->findChildren<QAbstractButton*>("refreshButton"))
                 if (refresh->isVisible()) refresh->click();
         }},
        {"POST /api/v1/reminders/list", 0, withModule("reminders", page("RemindersView")), {}},
        {"POST /api/v1/reminders/upcoming", 0, withModule("reminders", page("RemindersDashboardWidget")), {}},
        {"POST /api/v1/notifications/list", 0, signedInToTheCloud(page("NotificationsView")), {}},
        // The list of the account's businesses, the first screen after signing in.
        {"GET /api/v1/business/list", 0, signedInToTheCloud(page("AllMyBusinessesView")), {}},
        // A search typed and sent.
        {"POST /api/v1/search", 0, page("SearchPage"),
         [](QWidget* in) {
             auto search = qobject_cast<SearchPage*>(in);
             if (!search) return;
             search->queryField()->setText(QStringLiteral("soda"));
             QMetaObject::invokeMethod(search->queryField(), "returnPressed");
         }},
        // The gaming desk's first step: a member searched for by name.
        {"POST /api/v1/business_users/search", kGolfClub, page("GamingStep1Identity"),
         [](QWidget* in) {
             if (auto identity = qobject_cast<GamingStep1Identity*>(in)) identity->searchField()->setText(QStringLiteral("Grace"));
         }},
        // A visitor's session code scanned at the club's check-in.
        {"POST /api/v1/gaming_sessions/validate", kGolfClub, page("GolfClubManagerDashboard", {{"showBackButton", true}}),
         [](QWidget* in) {
             if (auto desk = qobject_cast<GolfClubManagerDashboard*>(in))
                 desk->scanFlow()->processScannedCode(QStringLiteral(R"({"type":"session","id":712})"));
         }},
        // The salon's pending booking accepted.
        {"GET /api/v1/business/{id}/staff-for-services", kSalonShop, pendingBooking,
         [](QWidget* in) {
             if (auto booking = qobject_cast<AppointmentDetailsView*>(in)) booking->mainButton()->click();
         }},
        // The shop's own wallet: its balance refreshed, a withdrawal's fee asked.
        {"POST /api/v1/wallets/fetch_business_wallet", 0, shopWallet("deposit"),
         [](QWidget* in) {
             if (auto b = qobject_cast<QAbstractButton*>(button(in, "businessWalletRefresh"))) b->click();
         }},
        {"POST /api/v1/wallets/withdrawal-fee", 0, shopWallet("reduce"), withdrawalAsked},
        // A payment opened from the shop's payment list, by its id.
        {"GET /api/v1/payments/{id}", 0, page("PaymentDetailsPage", {{"paymentId", QStringLiteral("8001")}}), {}},
        // The shop's sales report, asked for from the reports.
        {"GET /api/v1/reports/sales/detailed", 0,
         [](FormDrive& d) -> QWidget* { return d.open(new SalesReportResultsView(SalesReportFilter{}, std::nullopt)); }, {}},
        // The add-person wizard's look-ups.
        {"POST /api/v1/users/search_by_contact", 0, page("AddNewBusinessUserView"), phoneLookedUp},
        {"POST /api/v1/users/quick_identity_lookup", 0, page("AddNewBusinessUserView"),
         cardScannedToAdd(QStringLiteral("grace.namutebi"))},
        // A person known to the platform but not to the shop, on their page.
        {"GET /api/v1/users/{id}", 0, page("NewUserDetailsPage", {{"userId", 810}}), {}},
    };
    // A member's card scanned on the gaming desk (the club's members), and in
    // the shop's add-person wizard (the platform's users, no members of the shop).
    for (const char* name : {"grace.namutebi", "tom.kato", "peter.ssali"})
        rows.append({QStringLiteral("GET /api/v1/business_users/by-username/") + QLatin1String(name), kGolfClub,
                     page("GamingStep1Identity"), memberCardScanned(QLatin1String(name))});
    for (const char* name : {"grace.namutebi", "tom.kato", "peter.ssali", "sarah.auma"})
        rows.append({QStringLiteral("GET /api/v1/users/by-username/") + QLatin1String(name), 0,
                     page("AddNewBusinessUserView"), cardScannedToAdd(QLatin1String(name))});
    rows += stockAndOrderReadSteps();
    rows += businessReadSteps();
    return rows;
}

void readsNoScreenMakes(NotDriven& out) {
    listNotDriven(out, "a picture given by a link, fetched through the picture cache: a failed one leaves the "
                       "placeholder in its place, with no words to show; a logo that fails or stalls is driven by "
                       "test_document_pdfs",
                  {"GET /storage/business_logos/sample_shop.png", "GET /storage/business_logos/sample_supplies.png",
                   "GET /storage/custom_orders/{id}/{id}/design_front.png", "GET /storage/custom_orders/{id}/{id}/design_side.png",
                   "GET /storage/profile_images/customer_0.png", "GET /storage/profile_images/customer_1.png",
                   "GET /storage/profile_images/customer_2.png", "GET /storage/profile_images/sam.png",
                   "GET /storage/stock_transfers/delivery_1.png", "GET /storage/stock_transfers/delivery_2.png",
                   "GET /storage/warehouse_items/sugar.png"});
    listNotDriven(out, "polled after a payment started: a failed check says nothing of the payment, so the poller asks "
                       "again and the flow ends on its own time-out words, never on paid or failed; driven by "
                       "test_api_service (pollerReadsStatusesAsTheListsDo: a 500 keeps it open) and test_card_checkout "
                       "(aCardSaleFromTheCheckout: checks never answered)",
                  {"GET /api/v1/payments/{id}/status"});
    listNotDriven(out, "read by the local network's cloud sync in the background of a serving till, with no screen of "
                       "its own; a failed pull is counted in the sync's result, driven by test_lan_sync "
                       "(refusalsAndPullsThatStillRun)",
                  {"GET /api/v1/payment_methods/list"});
}

void ownFormNotDriven(NotDriven& out) {
    listNotDriven(out, "sent after the chosen pictures reached the cloud storage, which the sample back end does not "
                       "serve; its refusal is driven by test_custom_orders (the files tab)",
                  postRoutes({"custom_order_files/create"}));
    listNotDriven(out, "sent after a wallet top-up went through, to keep the ticked phone as the default, when the "
                       "top-up screen is already done; its refusal is driven by test_wallets (businessDeposit)",
                  postRoutes({"users/update_my_profile"}));
}

}  // namespace refusal_sweep
