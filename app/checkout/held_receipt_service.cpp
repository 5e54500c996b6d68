/*
 * Moves a cart into a held receipt and back. Parking turns the cart into JSON lines, a total and a
 * currency, then either saves them locally or posts them, depending on connectivity;
 * holdFromCheckout wraps this with checks and toasts. Restoring walks the receipt one line at a
 * time through a shared RestoreRun, since a listing may have to be fetched before the next line
 * can go in. It reports what it added as key and quantity pairs, which takeBack uses to undo a
 * restore.
 */
#include "checkout/held_receipt_service.h"

#include "bundles/models/bundle_model.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_items.h"
#include "currency/currency_model.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"

#include <QPointer>

#include <memory>

namespace app {

using Json = HeldReceiptService::Json;

Json HeldReceiptService::parkedLines(const CheckoutItems& cart, bool fromCheckout, const BatchesFor& batchesFor) {
    Json lines = Json::array();
    for (const CartLine& line : cart.products()) {
        Json l;
        // The line's products field holds the listing id, the same value batchesFor is asked with
        // below.
        l["business_price_id"] = line.products;
        l["quantity"] = line.quantity;
        l["price"] = double(CheckoutItems::unitPriceOf(line));
        if (fromCheckout && line.bundle && line.bundle->id) l["bundle_id"] = *line.bundle->id;
        if (fromCheckout && batchesFor && line.model && line.model->trackInventory && line.model->useBatchTracking) {
            const Json chosen = batchesFor(line.products);
            // No choice, or an empty one, leaves the "batches" key out altogether instead of
            // sending an empty list.
            if (chosen.is_array() && !chosen.empty()) {
                Json batches = Json::array();
                // Copies just these two fields, so anything else in the chosen maps is not sent; a
                // field missing from a map goes out as null.
                for (const Json& b : chosen)
                    if (b.is_object())
                        batches.push_back({{"inventory_batch_id", b.value("inventory_batch_id", Json())},
                                           {"quantity", b.value("quantity", Json())}});
                l["batches"] = batches;
            }
        }
        lines.push_back(l);
    }
    return lines;
}

int64_t HeldReceiptService::currencyIdOf(const CheckoutItems& cart, std::optional<int64_t> businessCurrencyId) {
    const QList<CartLine> lines = cart.products();
    // Only the last line is looked at. If it has no listing, or a listing without a currency id,
    // the business's currency is used even when earlier lines have one.
    if (!lines.isEmpty() && lines.last().model) {
        const BusinessPrice& l = *lines.last().model;
        if (l.currency && l.currency->id) return *l.currency->id;
    }
    return businessCurrencyId.value_or(1);
}

void HeldReceiptService::hold(QObject* context, const CheckoutItems& cart, const Hold& h,
                              std::function<void(const Result&)> done) {
    // Lines, total and currency are worked out before the connectivity check, so both ways park
    // the same figures.
    const Json products = parkedLines(cart, h.fromCheckout, h.batchesFor);
    const double total = cart.total();
    const int64_t currencyId = currencyIdOf(cart, h.businessCurrencyId);
    if (!ConnectivityService::instance().isOnline()) {
        Json body;
        body["business_id"] = h.businessId;
        body["business_user_id"] = h.memberId;
        body["products"] = products;
        body["grand_total"] = total;
        body["currency_id"] = currencyId;
        // A hold from outside checkout leaves the "note" key out of the local body; from checkout
        // it is present, as null when there is no note.
        if (h.fromCheckout) body["note"] = h.note ? Json(h.note->toStdString()) : Json(nullptr);
        if (!cart.saleId().isEmpty()) body["sale_id"] = cart.saleId().toStdString();
        // Offline, done runs before hold returns; online, it waits for the answer.
        const auto saved = OfflineService::instance().saveOfflineHeldReceipt(h.businessId, h.memberId, body);
        if (!saved) return done({Outcome::refused, saved.error});
        return done({Outcome::heldOffline, {}});
    }
    // Kept alive by its answer's callback.
    auto key = std::make_shared<ActionKey>(ActionKey::creation());
    HeldReceipt::create(context, h.businessId, h.memberId, currencyId, total, products, h.note, cart.saleId(), *key,
                        [done, key](const ApiResponse& r) {
                            // An accepted creation may answer 201.
                            if (r.created()) return done({Outcome::heldOnline, {}});
                            done({Outcome::refused, r.messageToShow(QString())});
                        });
}

void HeldReceiptService::holdFromCheckout(QObject* context, CheckoutItems* cart, EntityManagement* entity,
                                          const QString& checkoutNote, const BatchesFor& batchesFor,
                                          std::function<void(bool)> done) {
    const auto businessId = entity ? entity->getCurrentBusinessID() : std::nullopt;
    const auto member = entity ? entity->getCurrentBusinessUser() : nullptr;
    // Both ids are needed for the body, and they are dereferenced right after this check. The same
    // toast covers each missing piece, not just an empty cart.
    if (!cart || cart->isEmpty() || !businessId || !member || !member->id) {
        CommunicationServices::showErrorToast(QStringLiteral("No products detected"));
        return done(false);
    }
    Hold h;
    h.businessId = *businessId;
    h.memberId = *member->id;
    const auto business = entity->getCurrentBusiness();
    h.businessCurrencyId = business ? business->currencyId : std::nullopt;
    h.fromCheckout = true;
    const QString note = checkoutNote.trimmed();
    if (!note.isEmpty()) h.note = note;
    h.batchesFor = batchesFor;
    hold(context, *cart, h, [done](const Result& r) {
        switch (r.outcome) {
        case Outcome::heldOffline:
            CommunicationServices::showSuccessToast(QStringLiteral("Receipt held locally! Will sync when online."));
            return done(true);
        case Outcome::heldOnline:
            CommunicationServices::showSuccessToast(QStringLiteral("Receipt held successfully"));
            return done(true);
        case Outcome::refused:
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + r.message);
            return done(false);
        }
    });
}

namespace {

// State of one restore, shared by the callbacks that carry it from line to line. The guarded
// pointers turn null if the screen or the cart is destroyed during a fetch; next is the index of
// the line to take up next.
struct RestoreRun {
    QPointer<QObject> context;
    QPointer<CheckoutItems> cart;
    HeldReceipt receipt;
    bool offline = false;
    int next = 0;
    HeldReceiptService::Added added;
    std::function<void(const HeldReceiptService::Added&, const QString&)> done;
};

void restoreOne(std::shared_ptr<RestoreRun> run);

// Needs a line with businessPriceId set, which restoreOne checks first, and a non-null listing.
void addRestored(std::shared_ptr<RestoreRun> run, const HeldReceiptProduct& line,
                 std::shared_ptr<const BusinessPrice> listing) {
    if (!run->cart) return;
    // The parked price wins over the listing's current one, which is used only for a line without
    // a price.
    const double unit = line.price ? *line.price : listing->sellingPrice();
    std::shared_ptr<const BundleModel> bundle;
    // If the listing no longer has the pack, bundle stays null and the line goes in without it,
    // still at the parked price.
    if (line.bundleId && listing->bundles)
        for (const BundleModel& b : *listing->bundles)
            if (b.id == line.bundleId) bundle = std::make_shared<const BundleModel>(b);
    const QString productKey = QString::number(*line.businessPriceId);
    // Unit price and pack are part of the key, so the same listing parked at two prices is looked
    // up under two keys.
    const QString key = CheckoutItems::keyFor(productKey, unit, bundle.get());
    const CartLine* existing = run->cart->line(key);
    // Merging adds to what is there: 2 in the cart and 3 parked make 5, and the record below says
    // 3, the part takeBack may remove.
    const int before = existing ? existing->quantity : 0;
    const int quantity = line.wholeQuantity();
    if (existing) run->cart->setQuantity(key, before + quantity);
    else {
        run->cart->addProduct(productKey, listing, bundle, unit);
        if (quantity >= 2) run->cart->setQuantity(key, quantity);
    }
    run->added.append({key, quantity});
}

// Handles one line, then calls itself for the next, directly or from the fetch's answer, so lines
// go in one after another in receipt order. If the context or cart is gone it stops without
// calling done.
void restoreOne(std::shared_ptr<RestoreRun> run) {
    if (!run->context || !run->cart) return;
    if (run->next >= run->receipt.products.size()) return run->done(run->added, {});
    // next moves on before any work, so a skipped line is not taken up again. The line is copied
    // for the callback to hold.
    const HeldReceiptProduct line = run->receipt.products[run->next++];
    if (!line.businessPriceId) return restoreOne(run);
    if (line.businessPrice) {
        addRestored(run, line, line.businessPrice);
        return restoreOne(run);
    }
    if (run->offline) {
        // A listing missing from the local store skips its line, and the restore goes on.
        if (auto l = OfflineService::instance().getOfflineBusinessPrice(*line.businessPriceId))
            addRestored(run, line, std::make_shared<const BusinessPrice>(*l));
        return restoreOne(run);
    }
    ApiService(run->context).get(
        QStringLiteral("business_prices/fetch_this_one?id=") + QString::number(*line.businessPriceId),
        [run, line](const ApiResponse& r) {
            if (!run->context) return;
            const ReadRecord<BusinessPrice> read = readRecord<BusinessPrice>(r);
            // Not found falls through to the next line. Any other failure ends the run, passing
            // along what was added so far so the caller can hand it to takeBack.
            if (read.ok()) addRestored(run, line, std::make_shared<const BusinessPrice>(*read.record));
            else if (!read.notFound()) return run->done(run->added, read.error);
            restoreOne(run);
        });
}

}  // namespace

void HeldReceiptService::restoreLines(QObject* context, CheckoutItems* cart, const HeldReceipt& receipt, bool offline,
                                      std::function<void(const Added&, const QString&)> done) {
    auto run = std::make_shared<RestoreRun>();
    run->context = context;
    run->cart = cart;
    run->receipt = receipt;
    run->offline = offline;
    // Brought back into an empty cart, the receipt's lines are its sale again.
    const bool intoEmpty = cart && cart->isEmpty();
    // Whether the cart was empty is noted before restoreOne adds anything; by the time done runs
    // the cart may hold the restored lines.
    QPointer<CheckoutItems> into(cart);
    run->done = [into, intoEmpty, saleId = receipt.saleId, done = std::move(done)](const Added& added,
                                                                                    const QString& failure) {
        // The sale is adopted only after a full restore into an empty cart. A cart that already
        // had lines keeps its own sale, and a failed restore leaves it unchanged.
        if (into && intoEmpty && failure.isEmpty()) into->adoptSale(saleId);
        done(added, failure);
    };
    restoreOne(run);
}

void HeldReceiptService::takeBack(CheckoutItems* cart, const Added& added) {
    if (!cart) return;
    // Looks each key up afresh, as the cart may have changed since the restore; a line already
    // gone is skipped.
    for (const auto& [key, quantity] : added) {
        const CartLine* line = cart->line(key);
        if (!line) continue;
        // With 3 added, a line now at 5 goes back to 2, while one at 3 or fewer is removed.
        if (line->quantity <= quantity) cart->remove(key);
        else cart->setQuantity(key, line->quantity - quantity);
    }
}

}  // namespace app
