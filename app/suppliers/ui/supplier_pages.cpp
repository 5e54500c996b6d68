/*
 * Ties three page names to functions that build the supplier screens from keyed arguments. The
 * registration has to run before a page is requested by one of these names, as the add and edit
 * actions do through PageFactory::create().
 */
#include "suppliers/ui/supplier_pages.h"

#include "widgets/listing_context.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/ui/add_edit_supplier_view.h"
#include "suppliers/ui/all_suppliers_view.h"
#include "suppliers/ui/select_supplier_view.h"

#include <nlohmann/json.hpp>

namespace app {

void registerSupplierPages() {
    PageFactory::registerPage(pages::kAllSuppliersView, [](const PageArgs&) { return new AllSuppliersView; });
    // Argument "json": the supplier to edit (its JSON text); none adds one.
    PageFactory::registerPage(pages::kAddEditSupplierView, [](const PageArgs& args) -> QWidget* {
        const QString text = args.value(QStringLiteral("json")).toString();
        if (text.isEmpty()) return new AddEditSupplierView;
        // Parsed with exceptions off: malformed text gives a discarded value and then a null page,
        // as does a record the model rejects.
        const auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
        if (j.is_discarded()) return nullptr;
        auto supplier = SupplierModel::fromJson(j);
        if (!supplier) return nullptr;
        return new AddEditSupplierView(std::move(*supplier));
    });
    // Argument "businessId"; the current business without one.
    PageFactory::registerPage(pages::kSelectSupplierView, [](const PageArgs& args) -> QWidget* {
        bool ok = false;
        qlonglong id = args.value(QStringLiteral("businessId")).toLongLong(&ok);
        // A missing id and one that is not a number both clear ok. Without a current business the
        // id becomes 0.
        if (!ok) id = ListingContext::of(nullptr).businessId().value_or(0);
        return new SelectSupplierView(id);
    });
}

}  // namespace app
