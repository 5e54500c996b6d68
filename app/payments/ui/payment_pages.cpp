/*
 * Binds two page names to functions that turn a loosely typed argument map into constructor
 * arguments, each returning a new widget without a parent. Absent arguments fall back to false, an
 * empty payment or an empty id.
 */
#include "payments/ui/payment_pages.h"

#include "payments/ui/payment_details_page.h"
#include "payments/ui/payments_history_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerPaymentPages() {
    PageFactory::registerPage(pages::kPaymentsHistoryView, [](const PageArgs& args) -> QWidget* {
        return new PaymentsHistoryView(args.value(QStringLiteral("showBackButton")).toBool());
    });
    // "json" (the payment's JSON text) or "paymentId" (text).
    PageFactory::registerPage(pages::kPaymentDetailsPage, [](const PageArgs& args) -> QWidget* {
        std::optional<PaymentModel> payment;
        const QString json = args.value(QStringLiteral("json")).toString();
        if (!json.isEmpty()) {
            // With exceptions off, malformed text comes back as a discarded value. That, or valid
            // JSON such as "[]" that is no object, leaves the payment empty, and the page is still
            // made with whatever id was given.
            const auto parsed = nlohmann::ordered_json::parse(json.toStdString(), nullptr, false);
            if (!parsed.is_discarded() && parsed.is_object()) payment = PaymentModel::fromJson(parsed);
        }
        std::optional<QString> id;
        const QVariant v = args.value(QStringLiteral("paymentId"));
        if (v.isValid() && !v.isNull() && !v.toString().isEmpty()) id = v.toString();
        return new PaymentDetailsPage(std::move(payment), std::move(id));
    });
}

}  // namespace app
