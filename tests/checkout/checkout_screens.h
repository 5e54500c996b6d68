#pragma once
// What the checkout screens' tests share: the set-up made once before them,
// and a signed-in till on the interface root that opens the checkout.

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/ui/checkout_pages.h"
#include "checkout/ui/finish_order_view.h"
#include "checkout/ui/selling_support.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace checkouttest {

// The built pictures, no animations, the checkout's pages, and online;
// false when the connection could not be set.
inline bool prepareScreens() {
    app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
    app::ModalOverlay::setAnimationMs(0);
    app::registerCheckoutPages();
    return testsupport::FakeConnectivity::instance().set(true, false);
}

// Signed in as a manager of `shop` with an empty cart and no customers; no
// confirmation asked before a sale and nothing printed after it.
struct Till {
    offlinetest::Fixture f;
    app::MyApp root;
    std::optional<bool> closed;  // how the opened checkout ended: sold or not
    explicit Till(std::shared_ptr<const app::Business> shop) {
        offlinetest::Fixture::signIn(42);
        app::PrefsService::setBool("show_order_confirmation_dialog", false);
        app::PrefsService::setBool("disable_printing_on_device", true);
        root.holder<app::EntityManagement>()->editBusinessModel(std::move(shop), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
        cart()->clear(false);
        customers()->clear();
        root.resize(1200, 800);
        root.show();
    }
    app::CheckoutItems* cart() { return root.holder<app::CheckoutItems>(); }
    app::CheckoutCustomer* customers() { return root.holder<app::CheckoutCustomer>(); }
    QWidget* home() { return root.pageStack()->at(0); }
    // The checkout opened from home, or null.
    app::FinishOrderView* openCheckout(bool walkIn) {
        app::openCheckout(home(), walkIn, false, [this](bool sold) { closed = sold; });
        QCoreApplication::processEvents();
        return qobject_cast<app::FinishOrderView*>(root.pageStack()->top());
    }
};

}  // namespace checkouttest
