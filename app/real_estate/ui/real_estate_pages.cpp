/*
 * Ties page names to functions that build the landlord screens, so that a screen can be opened by
 * name with a set of arguments. The builders for the detail screens read an id from those
 * arguments, while the one for the property form reads JSON text and may decline to build
 * anything.
 */
#include "real_estate/ui/real_estate_pages.h"

#include "real_estate/ui/add_edit_property_view.h"
#include "real_estate/ui/add_tenancy_view.h"
#include "real_estate/ui/invoice_detail_view.h"
#include "real_estate/ui/property_detail_view.h"
#include "real_estate/ui/real_estate_management_view.h"
#include "real_estate/ui/tenancy_detail_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerRealEstatePages() {
    PageFactory::registerPage(pages::kRealEstateManagementView, [](const PageArgs&) { return new RealEstateManagementView; });
    PageFactory::registerPage(pages::kPropertyDetailView, [](const PageArgs& a) {
        return new PropertyDetailView(a.value(QStringLiteral("propertyId")).toLongLong());
    });
    PageFactory::registerPage(pages::kTenancyDetailView, [](const PageArgs& a) {
        return new TenancyDetailView(a.value(QStringLiteral("tenancyId")).toLongLong());
    });
    PageFactory::registerPage(pages::kInvoiceDetailView, [](const PageArgs& a) {
        return new InvoiceDetailView(a.value(QStringLiteral("invoiceId")).toLongLong());
    });
    // Three cases are kept apart. Without a "property" argument the optional stays empty and the
    // form opens without one; with text that parses and converts, it opens on that property; with
    // anything else the builder returns null.
    PageFactory::registerPage(pages::kAddEditPropertyView, [](const PageArgs& a) -> QWidget* {
        std::optional<PropertyModel> property;
        if (a.contains(QStringLiteral("property"))) {
            // The false argument makes bad JSON come back as a discarded value instead of an
            // exception.
            const auto j = nlohmann::ordered_json::parse(a.value(QStringLiteral("property")).toString().toStdString(), nullptr, false);
            if (j.is_discarded()) return nullptr;
            property = PropertyModel::fromJson(j);
            if (!property) return nullptr;
        }
        return new AddEditPropertyView(property);
    });
    PageFactory::registerPage(pages::kAddTenancyView, [](const PageArgs&) { return new AddTenancyView; });
}

}  // namespace app
