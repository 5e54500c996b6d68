#pragma once
// The shared steps of finding a product by its barcode on the catalogue
// screens: the identification request, and what a code that the back end
// does not know leads to (a manager adds the product; anyone else names it
// for the back end).

#include "services_and_utils/support/answer_reader.h"
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace app {

class ProductLookup {
public:
    // POST "products/identify_barcode" {"barcode", "business_id"}; `done`
    // gets the answer read as a record, skipped once `context` is gone.
    static void identify(QWidget* context, const QString& barcode, std::function<void(const AnswerReader& answer)> done);
    // A manager: "Product not found. Let's add it!" and the product form with
    // the code, `saved` when it closes with true. Anyone else: the dialog that
    // names the missing product for the back end.
    static void notFound(QWidget* from, const QString& barcode, std::function<void()> saved);
    // The product and price form for a product id or a new product's barcode;
    // `closed` gets the form's answer.
    static void openPriceForm(QWidget* from, std::optional<int64_t> productId, std::optional<QString> barcode,
                              std::function<void(bool saved)> closed);
};

}  // namespace app
