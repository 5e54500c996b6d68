#pragma once
// Where adding a product starts: the product and price form for a business
// that manages its own products, else the shared catalogue to pick from.

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace app {

class ProductService {
public:
    // `done` gets the opened page's answer (true when something was saved).
    void addNewProduct(QWidget* from, std::optional<int64_t> productId, std::function<void(std::optional<bool>)> done) const;
};

}  // namespace app
