#pragma once
// Adds a listing to the cart from a screen: a listing whose price is
// customizable first asks for the price ("Enter Price"), and nothing is
// added when that question is cancelled.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace app {

class BundleModel;
class BusinessPrice;
class CheckoutItems;

// `done` runs once the cart is changed, or the price question cancelled.
void addProductToCart(QWidget* context, CheckoutItems* cart, const QString& productKey,
                      std::shared_ptr<const BusinessPrice> listing, std::shared_ptr<const BundleModel> bundle = nullptr,
                      std::optional<double> customPrice = std::nullopt, std::function<void(bool added)> done = {});

}  // namespace app
