/*
 * Registers a factory under one page name that builds the checkout view from two boolean
 * arguments, an absent one reading as false.
 */
#include "checkout/ui/checkout_pages.h"

#include "checkout/ui/finish_order_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerCheckoutPages() {
    PageFactory::registerPage(pages::kFinishOrderView, [](const PageArgs& args) -> QWidget* {
        return new FinishOrderView(args.value(QStringLiteral("walkIn")).toBool(), args.value(QStringLiteral("kiosk")).toBool());
    });
}

}  // namespace app
