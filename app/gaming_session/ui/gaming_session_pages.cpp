/*
 * Registers the functions that build the check-in pages by name from a bag of arguments. They
 * unpack the arguments into constructor parameters, and a missing key gives the default of its
 * type, such as false, 0 or a null pointer. Sessions go through sessionOf(), since they may come
 * as a record or as text. Registration has to happen before one of these pages is created by name.
 */
#include "gaming_session/ui/gaming_session_pages.h"

#include "gaming_session/new_gaming_session/gaming_session_payment_flow_page.h"

#include "business_user/business_user.h"
#include "gaming_session/new_gaming_session/gaming_step1_identity.h"
#include "gaming_session/new_gaming_session/gaming_step2_fees.h"
#include "gaming_session/ui/gaming_session_details_page.h"
#include "gaming_session/ui/gaming_sessions_list_page.h"
#include "gaming_session/ui/scan_result_page.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

namespace gaming_pages_impl {

// A session handed over as a record or as JSON text; none when unreadable.
std::shared_ptr<const GamingSessionModel> sessionOf(const QVariant& value) {
    // A variant that holds a null record doesn't return here; it falls through, yields no text and
    // ends as null.
    if (value.canConvert<std::shared_ptr<const GamingSessionModel>>())
        if (auto s = value.value<std::shared_ptr<const GamingSessionModel>>()) return s;
    const QString text = value.toString();
    if (text.isEmpty()) return nullptr;
    // The last argument turns exceptions off, so broken text such as "{" comes back as a discarded
    // value and leads to null instead of a throw.
    const auto parsed = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (parsed.is_discarded()) return nullptr;
    auto s = GamingSessionModel::fromJson(parsed);
    return s ? std::make_shared<const GamingSessionModel>(std::move(*s)) : nullptr;
}

}  // namespace gaming_pages_impl

using namespace gaming_pages_impl;

void registerGamingSessionPages() {
    PageFactory::registerPage(pages::kGamingSessionsListPage, [](const PageArgs& args) -> QWidget* {
        return new GamingSessionsListPage(args.value(QStringLiteral("showBackButton")).toBool(),
                                          args.value(QStringLiteral("plainHeader")).toBool(),
                                          args.value(QStringLiteral("initialTabIndex")).toInt());
    });
    PageFactory::registerPage(pages::kGamingStep1Identity, [](const PageArgs&) -> QWidget* { return new GamingStep1Identity; });
    PageFactory::registerPage(pages::kGamingStep2Fees, [](const PageArgs& args) -> QWidget* {
        std::optional<QString> phone;
        // Testing for the key keeps "no phone given" apart from a phone that is given but empty.
        if (args.contains(QStringLiteral("guestPhone"))) phone = args.value(QStringLiteral("guestPhone")).toString();
        return new GamingStep2Fees(args.value(QStringLiteral("member")).value<std::shared_ptr<const BusinessUser>>(),
                                   args.value(QStringLiteral("isMember")).toBool(), args.value(QStringLiteral("minorRate")).toBool(),
                                   phone);
    });
    PageFactory::registerPage(pages::kScanResultPage, [](const PageArgs& args) -> QWidget* {
        const int type = args.value(QStringLiteral("resultType")).toInt();
        std::optional<QString> message;
        // Here a key that holds a null value counts as absent too.
        if (args.contains(QStringLiteral("message")) && !args.value(QStringLiteral("message")).isNull())
            message = args.value(QStringLiteral("message")).toString();
        const PageAction again = args.value(QStringLiteral("onScanAgain")).value<PageAction>();
        // Only 0 to 3 are cast; -1 or 7 becomes the error result. An enumerator added beyond 3
        // needs this limit raised, or it will show as an error.
        return new ScanResultPage(type >= 0 && type <= 3 ? ScanResultType(type) : ScanResultType::error,
                                  args.value(QStringLiteral("member")).value<std::shared_ptr<const BusinessUser>>(),
                                  sessionOf(args.value(QStringLiteral("session"))), args.value(QStringLiteral("isToday")).toBool(),
                                  message, again);
    });
    PageFactory::registerPage(QStringLiteral("GamingSessionDetailsPage"), [](const PageArgs& args) -> QWidget* {
        // When no readable session is passed, the page gets null and fetches the record by this
        // id.
        return new GamingSessionDetailsPage(args.value(QStringLiteral("sessionId")).toLongLong(),
                                            sessionOf(args.value(QStringLiteral("session"))));
    });
    registerGamingSessionPaymentPages();
}

}  // namespace app
