#pragma once
// Parking the cart as a held receipt (from checkout's hold button and from
// "Save For Later"), on the back end or, without internet, on this computer;
// and loading a held receipt's lines back into the cart.

#include "checkout/held_receipt.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace app {

class CheckoutItems;
class EntityManagement;

class HeldReceiptService {
public:
    using Json = nlohmann::ordered_json;
    // The batch choice of checkout for a listing ({"inventory_batch_id", "quantity"} maps).
    using BatchesFor = std::function<Json(int64_t listingId)>;

    // One map per cart line, in cart order: "business_price_id", "quantity",
    // "price" (the line's unit price); from checkout also "bundle_id" and
    // the batches of listings that track batches.
    static Json parkedLines(const CheckoutItems& cart, bool fromCheckout, const BatchesFor& batchesFor = {});
    // The last line's listing currency, else the business's, else 1.
    static int64_t currencyIdOf(const CheckoutItems& cart, std::optional<int64_t> businessCurrencyId);

    struct Hold {
        int64_t businessId = 0;
        int64_t memberId = 0;
        std::optional<int64_t> businessCurrencyId;
        bool fromCheckout = false;
        std::optional<QString> note;  // checkout only; trimmed, none when blank
        BatchesFor batchesFor;
    };
    enum class Outcome { heldOnline, heldOffline, refused };
    struct Result {
        Outcome outcome = Outcome::refused;
        QString message;  // the back end's message of a refusal
    };
    // Parks the cart; the cart itself is left as it is. A hold is a creation:
    // its key is the record's, by the sale and lines it parks, so the same
    // hold sent again from any screen, also after a restart, parks once.
    static void hold(QObject* context, const CheckoutItems& cart, const Hold& hold, std::function<void(const Result&)> done);

    // Checkout's hold button: "No products detected" without a cart, business
    // or membership; toasts as checkout shows them; `done(true)` when the
    // receipt was parked and checkout closes with true.
    static void holdFromCheckout(QObject* context, CheckoutItems* cart, EntityManagement* entity,
                                 const QString& checkoutNote, const BatchesFor& batchesFor,
                                 std::function<void(bool parked)> done);

    // What loading a receipt added: cart key and quantity added, per line.
    using Added = QList<std::pair<QString, int>>;
    // Adds each line at its parked price (its pack again when the listing
    // still has it); two lines with one key add up. A listing that is gone
    // (a 404) skips its line; one that cannot be fetched stops the loading
    // with the text to show, so the receipt is kept whole.
    static void restoreLines(QObject* context, CheckoutItems* cart, const HeldReceipt& receipt, bool offline,
                             std::function<void(const Added&, const QString& failure)> done);
    // Takes what restoreLines added out of the cart again.
    static void takeBack(CheckoutItems* cart, const Added& added);
};

}  // namespace app
