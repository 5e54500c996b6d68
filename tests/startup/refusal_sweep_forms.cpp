/*
 * Drives forms over a sample back end so that each write route can be sent from the screen that
 * owns it. Every row opens its form, types sample values and hands back the form together with an
 * unfired submit action, so the caller decides when the request goes out. FormDrive remembers each
 * text it typed, and lostTyping later compares those texts with what the fields still hold. Routes
 * are compared as strings in the shape routeShape gives, which is also how the keys of writeRows
 * and writesNotDriven are spelled. Both tables are built once, on first use, and take in further
 * entries from the other areas.
 */
#include "refusal_sweep_forms.h"

#include "services_and_utils/ui/page_factory.h"

#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/ui/create_custom_order_view.h"
#include "expense_management/models/expense.h"
#include "expense_management/ui/add_edit_category_view.h"
#include "procurement/customers/add_edit_procurement_customer_view.h"
#include "procurement/library/ui/add_edit_library_item_view.h"
#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "expense_management/ui/add_edit_expense_view.h"
#include "real_estate/property_model.h"
#include "real_estate/ui/add_edit_property_view.h"
#include "real_estate/ui/add_edit_unit_view.h"
#include "real_estate/ui/add_tenancy_view.h"
#include "reminders/ui/add_edit_reminder_view.h"
#include "sales_leads/models/sales_lead.h"
#include "sales_leads/ui/add_edit_lead_view.h"
#include "sales_leads/ui/add_engagement_view.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "stock_take/ui/create_stock_take_dialog.h"
#include "stock_take/ui/stock_takes_list_view.h"
#include "suppliers/supplier_model.h"
#include "suppliers/ui/add_edit_supplier_view.h"
#include "warehouse/ui/add_edit_warehouse_item_view.h"
#include "warehouse/ui/add_storage_update_dialog.h"
#include "widgets/proceed_button.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

namespace refusal_sweep {

using namespace app;
using Json = nlohmann::ordered_json;

// Reduces a request to the key used in the tables: upper-case method, a space, then the path with
// numeric segments replaced. For example "put" with "properties/12" becomes "PUT
// /api/v1/properties/{id}". A path that already starts with a slash is kept as it is, without the
// prefix.
QString routeShape(const QString& method, const QString& path) {
    // The lookahead leaves the following slash unconsumed, so neighbouring ids such as "/3/7" both
    // match. Digits must fill the whole segment: the "v1" in the prefix stays untouched.
    static const QRegularExpression number(QStringLiteral("/\\d+(?=/|$)"));
    QString p = path.startsWith('/') ? path : QStringLiteral("/api/v1/") + path;
    p.replace(number, QStringLiteral("/{id}"));
    return method.toUpper() + ' ' + p;
}

// Expects a route in the shape routeShape returns, since the test for "GET " is case-sensitive and
// needs the space.
bool isWrite(const QString& route) {
    // Reads the back end takes by POST, named by what they fetch.
    static const QRegularExpression read(QStringLiteral(
        "/(list|all|stats|search|summary|overview|show|details|upcoming|available_batches|franchise_businesses|"
        "suppliers|get_[a-z_]+|fetch_[a-z_]+|identify_barcode|quick_identity_lookup|search_by_contact|"
        "category_prices|prepare_to_edit|product|withdrawal-fee|validate|featured_only|new_only)$"));
    // The pattern is tied to the end of the route, so only the last segment counts: "POST
    // /api/v1/suppliers/create" is a write although it contains "suppliers", while a POST ending
    // in "/suppliers" is a read. A new read sent by POST counts as a write until its last segment
    // fits the pattern.
    return !route.startsWith(QLatin1String("GET ")) && !read.match(route).hasMatch();
}

// Returns the very pointer it was given, which is why the rows may static_cast the result back to
// the type they created.
QWidget* FormDrive::open(QWidget* page) {
    NavigationService::push(shop_.root->pageStack()->at(0), page);
    // Lets events queued by the push run before the row starts looking for fields.
    QCoreApplication::processEvents();
    return page;
}

// The counterpart of open() for a dialog the row made itself: it goes over whichever page is on
// top at that moment, not over the first page.
QWidget* FormDrive::show(QWidget* dialog) {
    DialogService::showDialog(shop_.root->pageStack()->top(), dialog, {});
    QCoreApplication::processEvents();
    return dialog;
}

// Finds the field by object name at any depth. A missing parent or field gives null and records
// nothing, so a renamed field shows up as untyped text, not as an entry in lostTyping.
QLineEdit* FormDrive::type(QWidget* in, const QString& name, const QString& text) {
    auto field = in ? in->findChild<QLineEdit*>(name) : nullptr;
    if (field) type(field, text);
    return field;
}

// The field must not be null. The text is recorded exactly as given, so a form that reformats its
// input would later count as having lost it. Type into a field only once per drive: an earlier,
// different text stays on the list and would no longer match.
void FormDrive::type(QLineEdit* field, const QString& text) {
    field->setText(text);
    typed_.append({field, text});
}

// Same record as for a line edit, so multi-line notes are checked alongside the single-line
// fields.
void FormDrive::type(QPlainTextEdit* field, const QString& text) {
    field->setPlainText(text);
    typed_.append({field, text});
}

// Reports the first typed text that is no longer in its field, or an empty string when all of them
// survive. If a form cleared an amount typed as 1500, the result is "1500" now reads "".
QString FormDrive::lostTyping() const {
    for (const auto& [field, text] : typed_) {
        // A destroyed field counts as lost typing too, and must be caught before the casts below
        // read from it.
        if (!field) return "the field for \"" + text + "\" is gone";
        QString now;
        if (auto line = qobject_cast<QLineEdit*>(field)) now = line->text();
        else if (auto plain = qobject_cast<QPlainTextEdit*>(field)) now = plain->toPlainText();
        // The whole text is compared, including case and spaces, so even a trimmed or partly kept
        // value is reported.
        if (now != text) return "\"" + text + "\" now reads \"" + now + "\"";
    }
    return {};
}

// Rows treat false as "never became ready" and give up with an empty Filled instead of going on
// with a half-loaded form.
bool FormDrive::until(const std::function<bool()>& ready) { return testsupport::waitUntil(ready); }

// Delays making the page until a drive is at hand. The name is kept as a bare pointer, so it must
// outlive the returned function, as a string literal does; the arguments are copied.
std::function<QWidget*(FormDrive&)> page(const char* name, PageArgs args) {
    return [name, args](FormDrive& d) -> QWidget* {
        QWidget* made = PageFactory::create(QString::fromLatin1(name), args);
        // A name the factory makes nothing for ends as null here, without touching the page stack.
        return made ? d.open(made) : nullptr;
    };
}

// Returns a step that selects the first tab with this label, ignoring case, in any tab bar below
// the widget. With no such tab it does nothing and gives no sign, so the label must follow the
// screen's wording. The widget passed in must not be null.
std::function<void(QWidget*)> tab(const QString& label) {
    return [label](QWidget* in) {
        for (QTabBar* bar : in->findChildren<QTabBar*>())
            for (int i = 0; i < bar->count(); ++i)
                if (bar->tabText(i).compare(label, Qt::CaseInsensitive) == 0) return bar->setCurrentIndex(i);
    };
}

// Looks for a plain QWidget so that clickable widgets not derived from QAbstractButton are found
// as well; click() handles both kinds.
QWidget* button(QWidget* in, const char* name) { return in ? in->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr; }

// The button is looked up when the row is filled but pressed later. The guarded pointer turns the
// click into nothing if the button was null or has been destroyed in between.
std::function<void()> click(QWidget* b) {
    return [b = QPointer<QWidget>(b)] {
        // A real button is pressed through click(), which does nothing while it is disabled. Other
        // widgets get a simulated left click at their centre.
        if (auto push = qobject_cast<QAbstractButton*>(b)) push->click();
        else if (b) QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    };
}

// Turns short paths into full table keys: "business/update" becomes "POST
// /api/v1/business/update".
QStringList postRoutes(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) out << QStringLiteral("POST /api/v1/") + p;
    return out;
}

// Inserting a route that is already listed replaces its earlier reason, so the last area to name a
// route wins.
void listNotDriven(NotDriven& out, const QString& reason, const QStringList& routes) {
    for (const QString& r : routes) out.insert(r, reason);
}

// Building the list creates no widgets: each row holds a function that makes its form only when
// called with a drive. The reference stays valid for the rest of the program.
const QList<WriteRow>& writeRows() {
    static const QList<WriteRow> rows = [] {
    QList<WriteRow> rows = {
        {"POST /api/v1/expense_categories/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddEditCategoryView*>(d.open(new AddEditCategoryView));
             d.type(form->nameField(), "Generator fuel");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/expenses/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddEditExpenseView*>(d.open(new AddEditExpenseView));
             // The chooser needs at least one category to tick, so both the end of loading and a
             // non-empty list are awaited.
             if (!d.until([&] { return !form->categoriesLoading() && !form->categories().isEmpty(); })) return Filled{};
             d.type(form->nameField(), "Diesel");
             d.type(form->amountField(), "1500");
             form->_showCategorySelector();
             QWidget* chooser = nullptr;
             // The condition also stores what it finds, so the pointer itself tells whether the
             // wait succeeded.
             d.until([&] { return (chooser = d.shop().root->findChild<QWidget*>("categoryChooser")) != nullptr; });
             if (!chooser) return Filled{};
             // Takes the first tick on offer; which category it is does not matter to the row. It
             // relies on the wait for a non-empty category list above.
             chooser->findChildren<QAbstractButton*>("chooserTick").value(0)->click();
             QCoreApplication::processEvents();
             // The chooser is looked up again because events have run since it was found. It has
             // to be closed before the form beneath it is saved.
             NavigationService::pop(d.shop().root->findChild<QWidget*>("categoryChooser"));
             QCoreApplication::processEvents();
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/leads/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddEditLeadView*>(d.open(new AddEditLeadView(std::nullopt)));
             d.type(form->nameField(), "Okello Traders");
             d.type(form->valueField(), "250000");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/reminders/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddEditReminderView*>(d.open(new AddEditReminderView(std::nullopt)));
             d.type(form->titleField(), "Pay the landlord");
             d.type(form->descriptionField(), "Before the fifth");
             // Two days ahead keeps nine o'clock in the future whatever the time of the run;
             // today's date would already be past for a run at noon.
             form->setDate(QDate::currentDate().addDays(2));
             form->setTime(QTime(9, 0));
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/warehouse_items/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddEditWarehouseItemView*>(d.open(new AddEditWarehouseItemView(std::nullopt)));
             d.type(form->nameField(), "Sugar sacks");
             form->setUnit("Kg");
             d.type(form->quantityField(), "12");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/storage_updates/create", 0,
         [](FormDrive& d) {
             const WarehouseItem cloths = WarehouseItem::fromJson({{"id", 1}, {"name", "Cleaning cloths"}, {"quantity", 4}, {"unit", "pcs"}});
             // This dialog is put up by its own open(), not by the drive, so it has to be searched
             // for afterwards.
             AddStorageUpdateDialog::open(d.shop().root->pageStack()->at(0), cloths, StorageUpdateType::increment, {});
             auto dialog = found<AddStorageUpdateDialog>(d);
             if (!dialog) return Filled{};
             d.type(dialog->quantityField(), "5");
             d.type(dialog->notesField(), "Delivery from Kikuubo");
             return Filled{dialog, click(dialog->submitButton())};
         }},
        {"POST /api/v1/stock_takes/create", 0,
         [](FormDrive& d) {
             auto list = static_cast<StockTakesListView*>(d.open(new StockTakesListView));
             // The stock take is started only after the "all" tab has stopped loading.
             if (!d.until([&] { return !list->tab("all").loading; })) return Filled{};
             list->createStockTake();
             auto dialog = found<CreateStockTakeDialog>(d);
             if (!dialog) return Filled{};
             d.type(dialog->nameField(), "Shelf count");
             return Filled{dialog, click(button(dialog, "createButton"))};
         }},
        {"POST /api/v1/suppliers/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<AddEditSupplierView*>(d.open(new AddEditSupplierView));
             // The cast gives null if the input is not a line edit, and type() needs a real field,
             // so "name" and "phone" must remain line edits.
             d.type(qobject_cast<QLineEdit*>(form->input("name")), "Kikuubo Wholesalers");
             d.type(qobject_cast<QLineEdit*>(form->input("phone")), "0772123456");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/properties", kEstate,
         [](FormDrive& d) {
             auto form = d.open(new AddEditPropertyView(std::nullopt));
             d.type(form, "propertyName", "Sunset Apartments");
             auto type = form->findChild<QComboBox*>("propertyType");
             // Chosen by the item's stored data, not its visible label, so rewording the label
             // does no harm. Were "hostel" not among the data, findData would give -1 and leave
             // nothing selected.
             type->setCurrentIndex(type->findData("hostel"));
             return Filled{form, click(button(form, "savePropertyButton"))};
         }},
        {"POST /api/v1/property-units", kEstate,
         [](FormDrive& d) {
             auto form = d.open(new AddEditUnitView(1, std::nullopt));
             d.type(form, "unitName", "Room 5");
             d.type(form, "unitRent", "500000");
             return Filled{form, click(button(form, "saveUnitButton"))};
         }},
        {"POST /api/v1/tenancies", kEstate,
         [](FormDrive& d) {
             auto form = d.open(new AddTenancyView);
             d.type(form, "tenancyUnitId", "1");
             d.type(form, "tenancyTenantId", "903");
             d.type(form, "tenancyRent", "800000");
             d.type(form, "tenancyPaymentDay", "5");
             return Filled{form, click(button(form, "createTenancyButton"))};
         }},
        {"POST /api/v1/custom_orders/create", 0,
         [](FormDrive& d) {
             auto form = static_cast<CreateCustomOrderView*>(d.open(new CreateCustomOrderView(std::nullopt)));
             d.type(form->nameField(), "Wedding cake");
             d.type(form->descriptionField(), "Three tiers, white icing");
             d.type(form->worthField(), "450000");
             return Filled{form, click(form->submitButton())};
         }},
        {"POST /api/v1/procurement-customers", kSupplies,
         [](FormDrive& d) {
             auto form = static_cast<AddEditProcurementCustomerView*>(d.open(new AddEditProcurementCustomerView(std::nullopt)));
             d.type(qobject_cast<QLineEdit*>(form->input("name")), "Lake Victoria Hotels");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/library-items/create", kSupplies,
         [](FormDrive& d) {
             auto form = static_cast<AddEditLibraryItemView*>(d.open(new AddEditLibraryItemView));
             d.type(form->nameField(), "Office chairs");
             d.type(form->descriptionField(), "Mesh back, black");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/market-categories", kSupplies,
         [](FormDrive& d) {
             auto form = d.open(new AddEditMarketCategoryView(kSupplies));
             d.type(form, "marketCategoryName", "Stationery");
             return Filled{form, click(button(form, "saveMarketCategory"))};
         }},
        {"POST /api/v1/lead_engagements/create", 0,
         [](FormDrive& d) {
             const auto lead = SalesLead::fromJson({{"id", 1}, {"name", "Thames Imports"}});
             // This view takes the lead itself, not an optional one, so the sample must hold
             // enough for fromJson to succeed before it is dereferenced.
             auto form = static_cast<AddEngagementView*>(d.open(new AddEngagementView(*lead)));
             d.type(form->notesField(), "Called about the second order");
             return Filled{form, click(form->saveButton())};
         }},
        // Edits: the stored record opened, one field changed.
        {"POST /api/v1/expense_categories/update", 0,
         [](FormDrive& d) {
             const auto fuel = ExpenseCategory::fromJson({{"id", 4}, {"name", "Fuel"}, {"business_id", 1}});
             auto form = static_cast<AddEditCategoryView*>(d.open(new AddEditCategoryView(*fuel)));
             // The new text differs from the stored "Fuel" on purpose of the check: if the form
             // fell back to its stored record, lostTyping would report that "Generator fuel" now
             // reads "Fuel".
             d.type(form->nameField(), "Generator fuel");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/leads/update", 0,
         [](FormDrive& d) {
             const auto lead = SalesLead::fromJson({{"id", 1}, {"name", "Thames Imports"}, {"potential_money", 2500}});
             // The parsed lead is passed on undereferenced: the same constructor takes
             // std::nullopt for a new lead, so a sample that failed to parse would open the create
             // form instead.
             auto form = static_cast<AddEditLeadView*>(d.open(new AddEditLeadView(lead)));
             d.type(form->nameField(), "Thames Imports Ltd");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/warehouse_items/update", 0,
         [](FormDrive& d) {
             const auto ink = WarehouseItem::fromJson({{"id", 2}, {"name", "Ink"}, {"quantity", 3}, {"unit", "pcs"}});
             auto form = static_cast<AddEditWarehouseItemView*>(d.open(new AddEditWarehouseItemView(ink)));
             d.type(form->nameField(), "Printer ink");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/suppliers/update", 0,
         [](FormDrive& d) {
             const auto supplier = SupplierModel::fromJson({{"id", 1}, {"name", "Kikuubo Wholesalers"}, {"phone", "+256772123456"}});
             auto form = static_cast<AddEditSupplierView*>(d.open(new AddEditSupplierView(*supplier)));
             d.type(qobject_cast<QLineEdit*>(form->input("name")), "Kikuubo Wholesale Ltd");
             return Filled{form, click(form->saveButton())};
         }},
        {"POST /api/v1/custom_orders/update", 0,
         [](FormDrive& d) {
             const auto cake = CustomOrderModel::fromJson(
                 {{"id", 51}, {"name", "Wedding cake for the Kato family"}, {"status", "ongoing"}, {"business_id", 1}, {"total_worth", 850000}});
             auto form = static_cast<CreateCustomOrderView*>(d.open(new CreateCustomOrderView(cake)));
             d.type(form->nameField(), "Wedding cake, three tiers");
             return Filled{form, click(form->submitButton())};
         }},
        {"PUT /api/v1/properties/{id}", kEstate,
         [](FormDrive& d) {
             // The row's route says {id} because routeShape turns a path ending in "/1" into that
             // form; the id in the sample can change without renaming the row.
             const auto court = PropertyModel::fromJson({{"id", 1}, {"name", "Kololo Court"}, {"type", "apartment_building"}});
             auto form = d.open(new AddEditPropertyView(court));
             d.type(form, "propertyName", "Kololo Court East");
             return Filled{form, click(button(form, "savePropertyButton"))};
         }},
        {"PUT /api/v1/property-units/{id}", kEstate,
         [](FormDrive& d) {
             const auto flat = PropertyUnitModel::fromJson(
                 {{"id", 101}, {"property_id", 1}, {"name", "A1"}, {"default_rent", 1200000}, {"status", "vacant"}});
             auto form = d.open(new AddEditUnitView(1, flat));
             d.type(form, "unitName", "A1 (top floor)");
             return Filled{form, click(button(form, "saveUnitButton"))};
         }},
    };
    // The rows of the other areas follow the ones above, in this order.
    rows += procurementRows();
    rows += recordActionRows();
    rows += ownFormRows();
    rows += businessRows();
    return rows;
    }();
    return rows;
}

// Maps each write left out of the rows to the reason for it. Keys must match routeShape's spelling
// exactly, or a lookup by route will miss them.
const QHash<QString, QString>& writesNotDriven() {
    static const QHash<QString, QString> why = [] {
        QHash<QString, QString> out;
        auto list = [&out](const QString& reason, const QStringList& routes) {
            for (const QString& r : routes) out.insert(r, reason);
        };
        const QString api = QStringLiteral("/api/v1/");
        auto post = [&api](const QStringList& paths) {
            QStringList out;
            for (const QString& p : paths) out << "POST " + api + p;
            return out;
        };
        list("a sign-in step, sent before any business is open; its refusals are driven by test_login_page and "
             "test_auth_service",
             post({"auth/login", "auth/register-with-email", "auth/request-password-reset", "auth/reset-password-with-otp",
                   "login/check_this_email", "login/check_this_number", "login/check_this_otp"}));
        list("sent while signing out, which goes on whatever the answer: nothing is shown", post({"users/clear_fcm_token"}));
        list("the device heartbeat, sent on its timer: no form shows its answer", post({"connected-devices/heartbeat"}));
        // These three routes differ in method, so they are written out in full instead of going
        // through the POST helper.
        list("sent by the operator upload after the operator form saved on this computer, with no one waiting; its "
             "refusals are driven by test_operator_sync",
             {"POST " + api + "pos_operators/create", "PUT " + api + "pos_operators/update", "DELETE " + api + "pos_operators/delete"});
        list("the sale's submission, whose refusal keeps the cart and offers the offline road; driven by "
             "test_checkout_state and test_selling_screens",
             post({"orders/create"}));
        list("the upload of counts kept on this computer, sent by the count screen's sync; its refusals are driven by "
             "test_stock_take_service",
             post({"stock_take_items/sync"}));
        // Not yet driven: each area lists its own, with the screen that sends it.
        procurementNotDriven(out);
        // Each area adds to the same hash, so a route named here again would overwrite the reason
        // given above.
        recordActionNotDriven(out);
        ownFormNotDriven(out);
        businessNotDriven(out);
        return out;
    }();
    return why;
}

}  // namespace refusal_sweep
