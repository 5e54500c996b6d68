/*
 * Registers builders for three wallet pages with the page factory. Opening a page by name runs its
 * lambda, which unpacks the loosely typed PageArgs and returns a new widget. The two management
 * pages read the same "wallet" and "mode" arguments through shared helpers.
 */
#include "wallet/ui/wallet_pages.h"

#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "wallet/ui/business_wallet_management_view.h"
#include "wallet/ui/single_wallet_widget.h"
#include "wallet/ui/wallet_management_view.h"

namespace app {

namespace {

// An absent "wallet" argument, or one of a type that does not convert, gives a null pointer here.
std::shared_ptr<const Wallet> walletArg(const PageArgs& args) {
    return args.value(QStringLiteral("wallet")).value<std::shared_ptr<const Wallet>>();
}

WalletManagementMode modeArg(const PageArgs& args) {
    return wallet_rules::modeFromText(args.value(QStringLiteral("mode")).toString());
}

}  // namespace

void registerWalletPages() {
    // "businessId", "userId", "member" (the viewer's membership).
    PageFactory::registerPage(pages::kSingleWalletWidget, [](const PageArgs& args) -> QWidget* {
        // An id that is absent from the arguments arrives as 0, the default of toLongLong().
        return new SingleWalletWidget(args.value(QStringLiteral("userId")).toLongLong(), args.value(QStringLiteral("businessId")).toLongLong(),
                                      args.value(QStringLiteral("member")).value<std::shared_ptr<const BusinessUser>>());
    });
    // "wallet", "mode" ("deposit" or "reduce").
    PageFactory::registerPage(pages::kWalletManagementView, [](const PageArgs& args) -> QWidget* {
        return new WalletManagementView(walletArg(args), modeArg(args));
    });
    PageFactory::registerPage(pages::kBusinessWalletManagementView, [](const PageArgs& args) -> QWidget* {
        return new BusinessWalletManagementView(walletArg(args), modeArg(args));
    });
}

}  // namespace app
