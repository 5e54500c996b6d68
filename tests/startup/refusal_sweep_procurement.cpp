// The procurement documents' forms and the actions of their detail pages,
// for the refusal sweep.

#include "refusal_sweep_forms.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "categories/category.h"
#include "categories/ui/all_my_categories_view.h"
#include "checkout/held_receipt.h"
#include "checkout/ui/held_receipts_list_view.h"
#include "checkout/ui/minimal_sales_page_view.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/ui/custom_order_details_view.h"
#include "procurement/customers/add_edit_procurement_customer_view.h"
#include "procurement/grns/grn_form_view.h"
#include "procurement/library/ui/add_edit_library_item_view.h"
#include "procurement/library/ui/library_item_detail_view.h"
#include "procurement/models/market_category.h"
#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "procurement/models/procurement_customer.h"
#include "procurement/models/procurement_library_item.h"
#include "procurement/purchase_orders/purchase_order_form_view.h"
#include "procurement/rfqs/rfq_form_view.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/sales_document_form_view.h"
#include "products/ui/product_details_view.h"
#include "products/ui/shared/select_allergens_view.h"
#include "products/ui/shared/select_dietary_preferences_view.h"
#include "stock_take/ui/stock_take_counting_screen.h"
#include "stock_transfer/ui/select_products_for_transfer_view.h"
#include "stock_transfer/ui/select_transfer_party_view.h"
#include "stock_transfer/ui/stock_transfer_detail_view.h"
#include "warehouse/ui/warehouse_item_detail_view.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/page_stack.h"
#include "suppliers/supplier_model.h"
#include "widgets/proceed_button.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace refusal_sweep {

namespace {

using namespace app;
using Json = nlohmann::ordered_json;
using Step = procurement_view::ActionButton;

// One of the eleven kinds: its resource, whether its detail page moves it on,
// and how its new form is reached with what a new document needs chosen (as
// the form's pickers hand it back).
struct Kind {
    const char* resource;
    // Offers the status step on its detail page once approved.
    bool advances;
    // The new form opened as a person reaches it, with its choices made;
    // null when it is not reached.
    std::function<QWidget*(FormDrive&)> openNew;
    // Answers after the duplicate's confirmation.
    QVariant duplicateChoice = {};
};

// The form page over the first page, once it shows its fields.
QWidget* formPage(FormDrive& d, const char* page) { return d.open(PageFactory::create(QString::fromLatin1(page), {})); }

QPlainTextEdit* notesOf(QWidget* form) {
    for (const char* name : {"internalNotes", "notes"})
        if (auto notes = form->findChild<QPlainTextEdit*>(QString::fromLatin1(name))) return notes;
    return nullptr;
}

bool showsFields(FormDrive& d, QWidget* form) {
    return form && d.until([&] { return notesOf(form) && notesOf(form)->isVisible(); });
}

SupplierModel mills() { return *SupplierModel::fromJson({{"id", 11}, {"name", "Kampala Paper Mills"}}); }
ProcurementCustomer acacia() {
    return *ProcurementCustomer::fromJson(
        {{"id", 21}, {"name", "Acacia Offices"}, {"default_currency", "UGX"}, {"payment_terms", "Net 30"}});
}

std::function<QWidget*(FormDrive&)> plain(const char* page) {
    return [page](FormDrive& d) { return formPage(d, page); };
}

std::function<QWidget*(FormDrive&)> forCustomer(const char* page, bool datesAndRate) {
    return [page, datesAndRate](FormDrive& d) -> QWidget* {
        auto form = qobject_cast<SalesDocumentFormView*>(formPage(d, page));
        if (!showsFields(d, form)) return nullptr;
        form->takeCustomer(acacia());
        if (datesAndRate) {
            form->setCurrency("UGX");
            form->exchangeRateField()->setText("1");
            form->paymentTermsField()->setText("Net 30");
            DialogService::setNextAnswer(QDate::currentDate().addDays(30));
            form->pickDate("valid_until");
            if (!d.until([&] { return form->values().header.dates.contains("valid_until"); })) return nullptr;
        }
        return form;
    };
}

const QList<Kind>& kinds() {
    static const QList<Kind> all = {
        {"rfqs", false,
         [](FormDrive& d) -> QWidget* {
             auto form = qobject_cast<RfqFormView*>(formPage(d, pages::kRfqFormView));
             if (form) form->applySupplier(mills());
             return form;
         },
         QStringLiteral("Same Supplier")},
        {"purchase-orders", true,
         [](FormDrive& d) -> QWidget* {
             auto form = qobject_cast<PurchaseOrderFormView*>(formPage(d, pages::kPurchaseOrderFormView));
             if (!form) return nullptr;
             form->applySupplier(mills());
             form->setCurrency("UGX");
             form->setIncoterm("DAP");
             form->applyMarketCategory(MarketCategory::fromJson({{"id", 2}, {"name", "Food & beverage"}}));
             // An order is submitted with something to buy.
             form->lines()->model()->addProduct(300, QStringLiteral("Mineral water 500 ml"), QStringLiteral("Bottles"), 800.0);
             return form;
         }},
        // Goods are received against a sent order, from its page.
        {"goods-received-notes", false,
         [](FormDrive& d) -> QWidget* {
             auto order = d.open(PageFactory::create(pages::kPurchaseOrderDetailView, {{"id", 2}}));
             QWidget* receive = nullptr;
             if (!d.until([&] { return (receive = button(order, "receiveGoods")) && receive->isVisible(); })) return nullptr;
             click(receive)();
             GrnFormView* form = nullptr;
             d.until([&] { return (form = qobject_cast<GrnFormView*>(d.shop().root->pageStack()->top())) != nullptr; });
             if (!form) return nullptr;
             form->setReceivedDate(QDate::currentDate());
             // Each received line asks for its batch and where it is stored.
             for (QLineEdit* field : form->findChildren<QLineEdit*>())
                 if (field->objectName() == "batch_number" || field->objectName() == "storage_location")
                     QTest::keyClicks(field, field->objectName() == "batch_number" ? "B-1" : "Main store");
             return form;
         }},
        {"quotations", false, forCustomer(pages::kQuotationFormView, false)},
        {"proforma-invoices", false, forCustomer(pages::kProformaInvoiceFormView, true)},
        {"sales-orders", true, plain(pages::kSalesOrderFormView)},
        {"invoices", false, plain(pages::kProcurementInvoiceFormView)},
        {"delivery-notes", true, plain(pages::kDeliveryNoteFormView)},
        {"sales-returns", true, plain(pages::kSalesReturnFormView)},
        {"credit-notes", true, plain(pages::kCreditNoteFormView)},
        {"call-offs", true, plain(pages::kCallOffFormView)},
    };
    return all;
}

// The form with a note typed, and its save. A note `kept` must still be
// there after the refusal; a draft's note goes with its form.
Filled withNote(FormDrive& d, QWidget* form, bool kept = true) {
    if (!showsFields(d, form)) return Filled{};
    if (kept) d.type(notesOf(form), "Deliver before noon");
    else notesOf(form)->setPlainText("First draft");
    return Filled{form, click(form->findChild<ProceedButton*>())};
}

// The detail page the saved form opened in its place, once it shows the document.
GenericProcurementDetailView* openedDetail(FormDrive& d, const QPointer<QWidget>& form) {
    GenericProcurementDetailView* view = nullptr;
    d.until([&] {
        QWidget* top = d.shop().root->pageStack()->top();
        view = top == form ? nullptr : qobject_cast<GenericProcurementDetailView*>(top);
        return view && view->showing() == GenericProcurementDetailView::Showing::document && !view->isBusy();
    });
    return view;
}

// The step's label on the page once the page offers it, with its work done.
QString offered(FormDrive& d, GenericProcurementDetailView* view, Step step) {
    QString label;
    d.until([&] {
        if (!view || view->showing() != GenericProcurementDetailView::Showing::document || view->isBusy() || !view->foot())
            return false;
        for (const auto& offer : view->foot()->row().buttons)
            if (offer.button == step) label = offer.label;
        return !label.isEmpty();
    });
    return label;
}

// The press of a step, its confirmation (and the reason or choice it asks
// next) answered as a person answers them.
std::function<void()> pressOf(GenericProcurementDetailView* view, const QString& label, const QVariant& next) {
    return [view = QPointer<GenericProcurementDetailView>(view), label, next] {
        if (!view || !view->foot()) return;
        DialogService::setNextAnswer(true);
        if (next.isValid()) DialogService::setNextAnswer(next);
        view->foot()->press(label);
    };
}

// A draft of the kind made through its new form, on its detail page, moved
// on through `before` (each answered), then the press of `last` with what
// it asks after its confirmation (the reason of a rejection, the choice of
// a copy).
Filled onDetail(FormDrive& d, const Kind& k, const QList<Step>& before, Step last) {
    const Filled made = withNote(d, k.openNew(d), false);
    if (!made.form) return Filled{};
    made.press();
    auto view = openedDetail(d, made.form);
    for (Step step : before) {
        const QString label = offered(d, view, step);
        if (label.isEmpty()) return Filled{};
        pressOf(view, label, {})();
    }
    const QString label = offered(d, view, last);
    if (label.isEmpty()) return Filled{};
    if (last == Step::edit) {
        pressOf(view, label, {})();
        return withNote(d, d.shop().root->pageStack()->top());
    }
    const QVariant next = last == Step::reject ? QVariant(QStringLiteral("Prices too high"))
                          : last == Step::duplicate ? k.duplicateChoice
                                                    : QVariant();
    return Filled{view, pressOf(view, label, next)};
}

// Each write of a kind and how it is reached: the new form (no step), or
// its detail page moved on to where the step is offered.
struct Press {
    const char* route;  // "%1": the kind's resource path
    QList<Step> before;
    std::optional<Step> last;
};

QList<WriteRow> documentRows() {
    const QList<Press> presses = {
        {"POST %1", {}, std::nullopt},
        {"PUT %1/{id}", {}, Step::edit},
        {"POST %1/{id}/submit", {}, Step::submit},
        {"POST %1/{id}/approve", {Step::submit}, Step::approve},
        {"POST %1/{id}/reject", {Step::submit}, Step::reject},
        {"POST %1/{id}/duplicate", {Step::submit, Step::approve}, Step::duplicate},
        {"POST %1/{id}/status", {Step::submit, Step::approve}, Step::advance},
    };
    QList<WriteRow> rows;
    for (const Kind& k : kinds())
        for (const Press& p : presses) {
            if (p.last == Step::advance && !k.advances) continue;
            const QString route = QString::fromLatin1(p.route).arg(QStringLiteral("/api/v1/") + QString::fromLatin1(k.resource));
            rows << WriteRow{route, kSupplies, [&k, p](FormDrive& d) {
                                 return p.last ? onDetail(d, k, p.before, *p.last) : withNote(d, k.openNew(d));
                             }};
        }
    return rows;
}

}  // namespace

QList<WriteRow> procurementRows() {
    QList<WriteRow> rows = documentRows();
    rows += {
        {"DELETE /api/v1/library-items/{id}", kSupplies,
         [](FormDrive& d) {
             auto page = static_cast<LibraryItemDetailView*>(d.open(new LibraryItemDetailView(1)));
             if (!d.until([&] { return page->deleteButton() && page->deleteButton()->isVisible(); })) return Filled{};
             return Filled{page, [page = QPointer<LibraryItemDetailView>(page)] {
                               DialogService::setNextAnswer(true);
                               if (page) page->deleteButton()->click();
                           }};
         }},
        {"POST /api/v1/library-items/{id}/update", kSupplies,
         [](FormDrive& d) {
             const auto item = ProcurementLibraryItem::fromJson({{"id", 1}, {"business_id", kSupplies}, {"name", "Price list"}});
             auto form = static_cast<AddEditLibraryItemView*>(d.open(new AddEditLibraryItemView(item)));
             d.type(form->nameField(), "Price list 2026");
             return Filled{form, click(form->saveButton())};
         }},
        {"PUT /api/v1/market-categories/{id}", kSupplies,
         [](FormDrive& d) {
             const auto food = MarketCategory::fromJson({{"id", 2}, {"business_id", kSupplies}, {"name", "Food & beverage"}});
             auto form = d.open(new AddEditMarketCategoryView(kSupplies, *food));
             d.type(form, "marketCategoryName", "Food and drinks");
             return Filled{form, click(button(form, "saveMarketCategory"))};
         }},
        {"DELETE /api/v1/market-categories/{id}", kSupplies,
         [](FormDrive& d) {
             const auto food = MarketCategory::fromJson({{"id", 2}, {"business_id", kSupplies}, {"name", "Food & beverage"}});
             auto form = d.open(new AddEditMarketCategoryView(kSupplies, *food));
             auto remove = qobject_cast<QAbstractButton*>(button(form, "deleteMarketCategory"));
             return Filled{form, [remove = QPointer<QAbstractButton>(remove)] {
                               DialogService::setNextAnswer(true);
                               if (remove) remove->click();
                           }};
         }},
        {"PUT /api/v1/procurement-customers/{id}", kSupplies,
         [](FormDrive& d) {
             auto form = static_cast<AddEditProcurementCustomerView*>(d.open(new AddEditProcurementCustomerView(acacia())));
             d.type(qobject_cast<QLineEdit*>(form->input("name")), "Acacia Offices Ltd");
             return Filled{form, click(form->saveButton())};
         }},
    };
    return rows;
}

namespace {

// A page built by `make` pushed over the first page.
std::function<QWidget*(FormDrive&)> pushed(std::function<QWidget*()> make) {
    return [make = std::move(make)](FormDrive& d) { return d.open(make()); };
}

// The library item's form with a kind of document chosen, and the picker
// its document field opens: the picker lists that kind's documents.
std::function<QWidget*(FormDrive&)> documentPicker(ProcurementDocType kind) {
    return [kind](FormDrive& d) -> QWidget* {
        auto form = static_cast<AddEditLibraryItemView*>(d.open(new AddEditLibraryItemView));
        form->chooseKind(kind);
        if (!form->documentField()) return nullptr;
        click(form->documentField())();
        QWidget* picker = nullptr;
        d.until([&] { return (picker = d.shop().root->findChild<QWidget*>("libraryDocumentPickerView")) && picker->isVisible(); });
        return picker;
    };
}

// The sample shop's first listing, counted by batch.
BusinessPrice sodaByBatch() {
    return *BusinessPrice::fromJson({{"id", 300}, {"business_id", 1}, {"price", 1500}, {"unit", "bottle"}, {"quantity", 40},
                                     {"track_inventory", true}, {"use_batch_tracking", true},
                                     {"product", {{"id", 200}, {"name", "Soda 500ml"}}}});
}

// The sample shop's count under way, as its list hands it to its page.
PageArgs countUnderWay() {
    return {{"json", QStringLiteral(R"({"id": 7000, "business_id": 1, "name": "Monthly count", "status": "in_progress"})")}};
}

// The sample wedding cake as the orders list hands it to its page.
CustomOrderModel weddingCake() {
    return *CustomOrderModel::fromJson(
        {{"id", 51}, {"name", "Wedding cake for the Kato family"}, {"status", "ongoing"}, {"business_id", 1}, {"total_worth", 850000}});
}

// The sample shop with the custom orders installed, as the module store
// leaves it, then the page `open` opens.
std::function<QWidget*(FormDrive&)> withCustomOrders(std::function<QWidget*(FormDrive&)> open) {
    return [open = std::move(open)](FormDrive& d) -> QWidget* {
        auto entities = d.shop().root->holder<EntityManagement>();
        Json shop = entities->getCurrentBusiness()->toJson();
        shop["modules"].push_back({{"id", 23}, {"name", "Custom Orders"}, {"slug", "custom_orders"}});
        entities->editBusinessModel(std::make_shared<const Business>(*Business::fromJson(shop)), false);
        return open(d);
    };
}

std::function<QWidget*(FormDrive&)> cakePage() {
    return withCustomOrders(pushed([] { return new CustomOrderDetailsView(weddingCake()); }));
}

}  // namespace

QList<ReadStep> stockAndOrderReadSteps() {
    QList<ReadStep> rows;
    // The sales side's documents listed in the library item's document picker.
    const std::pair<const char*, ProcurementDocType> listed[] = {
        {"sales-returns", ProcurementDocType::salesReturn},
        {"credit-notes", ProcurementDocType::creditNote},
        {"delivery-notes", ProcurementDocType::deliveryNote},
        {"call-offs", ProcurementDocType::callOff},
    };
    for (const auto& [resource, kind] : listed)
        rows.append({QStringLiteral("POST /api/v1/") + QLatin1String(resource) + QStringLiteral("/list"), kSupplies,
                     documentPicker(kind), {}});
    rows += {
        {"GET /api/v1/procurement-customers/{id}", kSupplies, page(pages::kProcurementCustomerDetailView, {{"id", 21}}), {}},
        // The custom orders: the list and its overview, one order's page and its tabs.
        {"POST /api/v1/custom_orders/list", 0, withCustomOrders(page("CustomOrdersView")), {}},
        {"POST /api/v1/custom_orders/overview", 0, withCustomOrders(page("CustomOrdersView")), tab("Overview")},
        {"POST /api/v1/custom_orders/show", 0, cakePage(), {}},
        {"POST /api/v1/custom_order_updates/list", 0, cakePage(), tab("Timeline")},
        {"POST /api/v1/custom_order_expenses/list", 0, cakePage(), tab("Expenses")},
        {"POST /api/v1/custom_order_payments/list", 0, cakePage(), tab("Payments")},
        {"POST /api/v1/custom_order_files/list", 0, cakePage(), tab("Files")},
        // Stock transfers: the transfer's page, the supplier chosen as sender,
        // the batches of a listing picked to send.
        {"POST /api/v1/stock_transfers/details", 0, page(pages::kStockTransferDetailView, {{"id", 58}}), {}},
        {"POST /api/v1/stock_transfers/suppliers", 0,
         [](FormDrive& d) -> QWidget* {
             auto page = static_cast<SelectTransferPartyView*>(d.open(new SelectTransferPartyView));
             return d.until([&] { return !page->checkingFranchise(); }) ? page : nullptr;
         },
         [](QWidget* p) { static_cast<SelectTransferPartyView*>(p)->_loadParties(QStringLiteral("supplier")); }},
        {"POST /api/v1/stock_transfers/available_batches", 0,
         pushed([] { return new SelectProductsForTransferView(1, false, std::nullopt); }),
         [](QWidget* p) {
             auto page = static_cast<SelectProductsForTransferView*>(p);
             page->_addBusinessPriceToSelection(sodaByBatch());
             if (!page->loadingBatches()) page->_showBatchPicker(300);
         }},
        // A warehouse item's stock history (read as its page opens), its tab
        // shown and refreshed.
        {"POST /api/v1/storage_updates/list", 0,
         pushed([] {
             return new WarehouseItemDetailView(
                 WarehouseItem::fromJson({{"id", 1}, {"name", "Cleaning cloths"}, {"quantity", 4}, {"unit", "pcs"}}));
         }),
         [](QWidget* p) {
             tab("Stock History")(p);
             if (auto bar = p->findChild<QWidget*>("stockHistoryTab"))
                 if (auto refresh = bar->findChild<QAbstractButton*>("refreshButton")) refresh->click();
         }},
        // The catalogue: a listing's batches, the product form's lists.
        {"GET /api/v1/inventory_batches/dashboard", 0, page("ProductDetailsView", {{"productId", 200}, {"businessPriceId", 300}}), {}},
        {"GET /api/v1/inventory_batches", 0,
         [](FormDrive& d) -> QWidget* {
             auto details = qobject_cast<ProductDetailsView*>(page("ProductDetailsView", {{"productId", 200}, {"businessPriceId", 300}})(d));
             return details && d.until([&] { return !details->isLoading() && details->tabBar(); }) ? details : nullptr;
         },
         tab("Batches")},
        {"POST /api/v1/business_prices/prepare_to_edit", 0, page(pages::kAddNewProductOrBusinessPriceView, {{"productId", 200}}), {}},
        {"GET /api/v1/dietary_preferences/list", 0, pushed([] { return new SelectDietaryPreferencesView({}); }), {}},
        {"GET /api/v1/allergens/list", 0, pushed([] { return new SelectAllergensView({}); }), {}},
        {"POST /api/v1/products/identify_barcode", 0, page(pages::kMinimalSalesPageView),
         [](QWidget* p) {
             auto page = static_cast<MinimalSalesPageView*>(p);
             if (!page->barcodeField()->isVisible()) page->toggleBarcodeTextField();
             page->barcodeField()->setText(QStringLiteral("6001234500011"));
             page->submitBarcode();
         }},
        // A category's listings read for its edit form.
        {"POST /api/v1/business_prices/category_prices", 0, page(pages::kAllMyCategoriesView),
         [](QWidget* p) {
             static_cast<AllMyCategoriesView*>(p)->editCategory(*Category::fromJson({{"id", 50}, {"name", "Drinks"}, {"business_id", 1}}));
         }},
        // A held sale taken back into the cart: each line's listing read anew.
        {"GET /api/v1/business_prices/fetch_this_one", 0, pushed([] { return new HeldReceiptsListView; }),
         [](QWidget* p) {
             static_cast<HeldReceiptsListView*>(p)->handleUseOrder(
                 HeldReceipt::fromJson({{"id", 7}, {"business_id", 1}, {"grand_total", 3000},
                                        {"held_receipt_products", {{{"business_price_id", 300}, {"quantity", 2}, {"price", 1500}}}}}),
                 false);
         }},
        // The count under way: its products fetched to count offline, a code
        // it does not hold looked up.
        {"POST /api/v1/stock_take_items/get_products_for_sync", 0, page(pages::kStockTakeCountingScreen, countUnderWay()), {}},
        {"POST /api/v1/stock_take_items/identify_barcode", 0,
         [](FormDrive& d) -> QWidget* {
             auto screen = qobject_cast<StockTakeCountingScreen*>(page(pages::kStockTakeCountingScreen, countUnderWay())(d));
             return screen && d.until([&] { return !screen->isLoading(); }) ? screen : nullptr;
         },
         [](QWidget* p) { static_cast<StockTakeCountingScreen*>(p)->handleBarcodeScanned(QStringLiteral("6009999999999")); }},
        // The manager's figures, read from the cloud by the salon (the shop
        // keeps its own offline).
        {"GET /api/v1/manager_stats/products_and_categories", 3, page(pages::kManagerView, {{"mode", 2}}), {}},
        {"GET /api/v1/manager_stats/services", 3, page(pages::kManagerView, {{"mode", 2}}), {}},
    };
    return rows;
}

void procurementNotDriven(NotDriven& out) {
    QStringList status;
    for (const Kind& k : kinds())
        if (!k.advances) status << QStringLiteral("POST /api/v1/") + QString::fromLatin1(k.resource) + "/{id}/status";
    listNotDriven(out,
                  "a dead route of the sample back end: the detail page of this kind offers no status step (its status "
                  "moves by approval, payments or the orders made from it) and no other screen sends it",
                  status);
}

}  // namespace refusal_sweep
