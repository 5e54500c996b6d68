/*
 * Opens the customer picker as a page and turns its untyped result back into a customer before the
 * caller's callback runs.
 */
#include "procurement/widgets/customer_pick.h"

#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/listing_context.h"

#include <QPointer>

namespace app {

void pickProcurementCustomer(QWidget* context, std::function<void(const ProcurementCustomer&)> chosen) {
    const int64_t business = ListingContext::of(context).businessId().value_or(0);
    // The result comes later, when the context may already be destroyed; the guard then reads null
    // and the callback is skipped.
    QPointer<QWidget> guard(context);
    QWidget* picker = PageFactory::create(QString::fromLatin1(pages::kProcurementCustomerPickerView),
                                          {{QStringLiteral("businessId"), qlonglong(business)}});
    NavigationService::push(context, picker, [guard, chosen](const QVariant& r) {
        if (!guard || !chosen) return;
        if (const auto c = chosenProcurementCustomer(r)) chosen(*c);
    });
}

std::optional<ProcurementCustomer> chosenProcurementCustomer(const QVariant& result) {
    // The exact type is tested because value() would turn an unrelated result into a
    // default-constructed customer.
    if (!result.isValid() || result.metaType() != QMetaType::fromType<ProcurementCustomer>()) return std::nullopt;
    return result.value<ProcurementCustomer>();
}

}  // namespace app
