#pragma once
// The cart: the lines of the sale being built, in the order they were added.
// One instance lives at the root; every selling screen adds to it.

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class BusinessPrice;
class BundleModel;

struct CartLine {
    QString cartKey;
    int64_t products = 0;  // the listing id
    int quantity = 1;
    std::shared_ptr<const BusinessPrice> model;  // the listing as it was when added
    std::shared_ptr<const BundleModel> bundle;   // only when a pack size was chosen
    std::optional<double> customPrice;
};

class CheckoutItems : public QObject {
    Q_OBJECT
public:
    explicit CheckoutItems(QObject* parent = nullptr);
    ~CheckoutItems() override;

    // The product key, "_" and the whole part of the unit price (truncated
    // toward zero): listing 12 at 5,000.75 gives "12_5000".
    static QString generateCartKey(const QString& productKey, double unitPrice);
    // The key addProduct gives a line: a bundle line's key also names the
    // bundle ("12_24000_b7").
    static QString keyFor(const QString& productKey, double unitPrice, const BundleModel* bundle);

    // Adds one unit at `unitPrice`: a line with the same key has its quantity
    // raised (keeping its own bundle and custom price), else a new line is
    // appended. The caller works out the unit price (custom price, else the
    // bundle's, else the listing's) and asks for a customizable price first.
    void addLine(const QString& productKey, int64_t listingId, double unitPrice,
                 std::shared_ptr<const BusinessPrice> model, std::shared_ptr<const BundleModel> bundle = nullptr,
                 std::optional<double> customPrice = std::nullopt);

    // One unit of the listing at the unit price of its line (the custom
    // price, else the bundle's price, else the listing's selling price). A
    // listing whose price is customizable asks for it first: see
    // addProductToCart (checkout/ui), which every screen calls.
    void addProduct(const QString& productKey, std::shared_ptr<const BusinessPrice> listing,
                    std::shared_ptr<const BundleModel> bundle = nullptr, std::optional<double> customPrice = std::nullopt);
    static double unitPriceOf(const BusinessPrice& listing, const BundleModel* bundle, std::optional<double> customPrice);

    // The unit price of a line: its custom price, else its bundle's price,
    // else the listing's selling price.
    static double unitPriceOf(const CartLine& line);
    // Sum of unit price x quantity over the lines, in cart order.
    double total() const;
    // The first line's listing currency code; empty without one.
    QString currencyCode() const;

    void increaseQuantity(const QString& cartKey);
    // Sets a line's quantity (at least 1); notifies in any case.
    void setQuantity(const QString& cartKey, int quantity);
    // A line of quantity 1 (or a missing one) is removed.
    void reduceQuantity(const QString& cartKey);
    void remove(const QString& cartKey);
    // Every line of the listing, at any price or bundle.
    void removeByProductId(const QString& productKey);
    bool checkProduct(const QString& productKey) const;
    QList<CartLine> products() const { return lines_; }
    const CartLine* line(const QString& cartKey) const;
    bool isEmpty() const { return lines_.isEmpty(); }
    // Emptying is always allowed: it ends a sale, never edits one.
    void clear(bool notify);

    // The sale the cart holds: given with its first line (the business's
    // open sale, see OpenSales), kept while lines are added, changed or
    // removed, and ended when the cart is emptied. Empty while it is empty.
    QString saleId() const { return saleId_; }
    int64_t saleBusinessId() const { return saleBusiness_; }
    // The lines just brought back belong to this sale (a held receipt's).
    void adoptSale(const QString& saleId);

    // While a checkout sends this sale, adds, quantities and removals are
    // ignored, so the sale on screen stays the sale sent.
    void setFrozen(bool frozen) { frozen_ = frozen; }
    bool isFrozen() const { return frozen_; }

Q_SIGNALS:
    void changed();

private:
    bool frozen_ = false;
    QString saleId_;
    int64_t saleBusiness_ = 0;
    // Starts the sale at the first line and ends it when the last goes.
    void followSale(bool wasEmpty);
    int indexOf(const QString& cartKey) const;
    void addKeyedLine(const QString& key, int64_t listingId, std::shared_ptr<const BusinessPrice> model,
                      std::shared_ptr<const BundleModel> bundle, std::optional<double> customPrice);
    QList<CartLine> lines_;
};

}  // namespace app
