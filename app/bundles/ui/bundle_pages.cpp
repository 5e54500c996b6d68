/*
 * Registers a builder that turns page arguments into the bundle form, reading the listing id first
 * and then an optional bundle.
 */
#include "bundles/ui/bundle_pages.h"

#include "bundles/ui/add_edit_bundle_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerBundlePages() {
    // Arguments "businessPriceId", and "bundle" (the bundle's JSON text) to edit one.
    PageFactory::registerPage(pages::kAddEditBundleView, [](const PageArgs& args) -> QWidget* {
        bool ok = false;
        const qlonglong listing = args.value(QStringLiteral("businessPriceId")).toLongLong(&ok);
        // A missing or non-numeric listing id yields no page, since the form needs a listing to
        // post to.
        if (!ok) return nullptr;
        std::optional<BundleModel> bundle;
        const QString text = args.value(QStringLiteral("bundle")).toString();
        if (!text.isEmpty()) {
            // The final false makes the parser return a discarded value on malformed text instead
            // of throwing, hence the is_discarded() test before fromJson().
            const auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
            if (!j.is_discarded()) bundle = BundleModel::fromJson(j);
        }
        return new AddEditBundleView(listing, bundle);
    });
}

}  // namespace app
