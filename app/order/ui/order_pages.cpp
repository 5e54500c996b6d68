#include "order/ui/order_pages.h"

#include "auth/ui/shared/auth_ui.h"
#include "bluetooth/ui/usb_printer_dialogs.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "order/ui/order_details_page.h"
#include "order/ui/orders_view.h"
#include "order/ui/single_orders_list_page.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/screen_context.h"

namespace app {

namespace {

std::optional<int64_t> orderPagesInt(const PageArgs& args, const char* key) {
    const QVariant v = args.value(QString::fromLatin1(key));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

std::optional<QString> orderPagesText(const PageArgs& args, const char* key) {
    const QVariant v = args.value(QString::fromLatin1(key));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

}  // namespace

void registerOrderPages() {
    UsbPrinterDialogs::installPrinterChooser();
    // "embedded" (a home-shell tab) and "showBackButton".
    PageFactory::registerPage(pages::kOrdersView, [](const PageArgs& args) {
        return new OrdersView(args.value(QStringLiteral("embedded")).toBool(), args.value(QStringLiteral("showBackButton")).toBool());
    });
    // "orderId": the order's id as text.
    PageFactory::registerPage(pages::kOrderDetailsPage, [](const PageArgs& args) {
        return new OrderDetailsPage(args.value(QStringLiteral("orderId")).toString());
    });
    // "status" with the optional "userId", "productId", "orderSource", "createdByUserId".
    PageFactory::registerPage(pages::kSingleOrdersListPage, [](const PageArgs& args) {
        SingleOrdersListPage::Filters f;
        f.status = args.value(QStringLiteral("status"), QStringLiteral("all")).toString();
        f.customerUserId = orderPagesInt(args, "userId");
        f.productId = orderPagesInt(args, "productId");
        f.orderSource = orderPagesText(args, "orderSource");
        f.creatorUserId = orderPagesInt(args, "createdByUserId");
        f.loadingText = orderPagesText(args, "loadingText");
        return new SingleOrdersListPage(f);
    });
    PageFactory::registerPage(pages::kSingleOrderHistoryPage, [](const PageArgs& args) {
        return new SingleOrderHistoryPage(args.value(QStringLiteral("status"), QStringLiteral("all")).toString(),
                                          orderPagesInt(args, "userId"), orderPagesText(args, "orderSource"),
                                          orderPagesInt(args, "createdByUserId"));
    });
}

}  // namespace app
