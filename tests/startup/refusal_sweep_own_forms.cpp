// The forms of their own outside procurement, for the refusal sweep.

#include "refusal_sweep_forms.h"

#include "bundles/ui/add_edit_bundle_view.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "categories/ui/add_new_category.h"
#include "categories/ui/category_products_view.h"
#include "categories/ui/select_category_page.h"
#include "custom_receipt/ui/add_edit_custom_receipt_view.h"
#include "expense_management/models/expense.h"
#include "expense_management/ui/add_edit_expense_view.h"
#include "inventory_batches/ui/add_inventory_batch_view.h"
#include "procurement/widgets/generic_procurement_detail_view.h"
#include "products/ui/product_details_view.h"
#include "reminders/reminder.h"
#include "reminders/ui/add_edit_reminder_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "users/ui/edit_customer_view.h"
#include "users/ui/edit_user_role_view.h"
#include "users/ui/user_profile_page.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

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
    };
    rows += stockAndOrderReadSteps();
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
