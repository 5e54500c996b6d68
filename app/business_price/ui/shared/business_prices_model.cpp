/*
 * Feeds listings to Qt views as rows and keeps marks for them beside the records. Records and
 * unreadable reasons sit in two vectors that share row numbers, so both must grow together, while
 * cart and deletion marks are sets keyed by listing id. The map from id to row joins the two: a
 * mark changes by id, the map finds the row, and dataChanged names just the role that changed.
 * Loading rows goes through setListings, appendListings or appendRows, which keep that map in
 * step.
 */
#include "business_price/ui/shared/business_prices_model.h"

#include "checkout/models/checkout_items.h"
#include "products/product_model.h"

namespace app {

BusinessPricesModel::BusinessPricesModel(QObject* parent) : QAbstractListModel(parent) {}

// Only adds entries, so a full reload has to empty the map first. A row without an id gets no
// entry, and if an id occurs twice the later row wins.
void BusinessPricesModel::indexFrom(int first) {
    for (int row = first; row < int(rows_.size()); ++row)
        if (rows_[size_t(row)].id) rowById_.insert(QString::number(*rows_[size_t(row)].id), row);
}

void BusinessPricesModel::setListings(QList<BusinessPrice> listings) {
    beginResetModel();
    rows_.clear();
    unreadable_.clear();
    rowById_.clear();
    // Deletion marks go with the old rows, but inCart_ stays, so freshly loaded rows show their
    // cart marks at once.
    deleting_.clear();
    rows_.reserve(size_t(listings.size()));
    for (BusinessPrice& l : listings) rows_.push_back(std::move(l));
    unreadable_.resize(rows_.size());
    indexFrom(0);
    endResetModel();
}

void BusinessPricesModel::appendListings(QList<BusinessPrice> listings) {
    if (listings.isEmpty()) return;
    const int first = int(rows_.size());
    // Qt wants the last new row inclusive and wants this call before the vector grows: 20 rows
    // plus 5 announces 20 to 24.
    beginInsertRows({}, first, first + int(listings.size()) - 1);
    for (BusinessPrice& l : listings) rows_.push_back(std::move(l));
    unreadable_.resize(rows_.size());
    indexFrom(first);
    endInsertRows();
}

void BusinessPricesModel::appendRows(QList<ReadRow<BusinessPrice>> rows) {
    if (rows.isEmpty()) return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (ReadRow<BusinessPrice>& r : rows) {
        rows_.push_back(r.record ? std::move(*r.record) : BusinessPrice{});
        unreadable_.push_back(r.record ? QString() : r.unreadable);
    }
    indexFrom(first);
    endInsertRows();
}

void BusinessPricesModel::clear() { setListings({}); }

int BusinessPricesModel::rowOf(int64_t listingId) const { return rowById_.value(QString::number(listingId), -1); }

QSet<QString> BusinessPricesModel::cartListingIds(const CheckoutItems& cart) {
    QSet<QString> ids;
    for (const CartLine& line : cart.products()) {
        // Cuts at the last underscore, so "12_2000" gives "12"; a key with none, or with nothing
        // before it, adds no id.
        const int cut = int(line.cartKey.lastIndexOf(QLatin1Char('_')));
        if (cut > 0) ids.insert(line.cartKey.left(cut));
    }
    return ids;
}

void BusinessPricesModel::setInCart(const QSet<QString>& listingIds) {
    QList<int> changed;
    for (const QString& id : listingIds)
        if (!inCart_.contains(id)) changed << rowById_.value(id, -1);
    for (const QString& id : inCart_)
        if (!listingIds.contains(id)) changed << rowById_.value(id, -1);
    // Replaced before the signals go out, because views answer dataChanged by reading the mark
    // back. Going from {1, 2} to {2, 3} signals the rows of 3 and 1 only.
    inCart_ = listingIds;
    for (int row : changed)
        if (row >= 0) Q_EMIT dataChanged(index(row), index(row), {InCartRole});
}

bool BusinessPricesModel::isInCart(int row) const {
    const auto& id = rows_[size_t(row)].id;
    return id && inCart_.contains(QString::number(*id));
}

void BusinessPricesModel::followCart(CheckoutItems* cart) {
    // Without this the previous cart would go on overwriting the marks.
    disconnect(cartConnection_);
    if (!cart) {
        setInCart({});
        return;
    }
    setInCart(cartListingIds(*cart));
    cartConnection_ = connect(cart, &CheckoutItems::changed, this, [this, cart] { setInCart(cartListingIds(*cart)); });
}

void BusinessPricesModel::setDeleting(int64_t listingId, bool deleting) {
    // The mark is kept even for an id with no row yet, and shows if that listing is appended
    // later.
    if (deleting == deleting_.contains(listingId)) return;
    if (deleting) deleting_.insert(listingId);
    else deleting_.remove(listingId);
    const int row = rowOf(listingId);
    if (row >= 0) Q_EMIT dataChanged(index(row), index(row), {DeletingRole});
}

bool BusinessPricesModel::isDeleting(int row) const {
    const auto& id = rows_[size_t(row)].id;
    return id && deleting_.contains(*id);
}

int BusinessPricesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant BusinessPricesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const BusinessPrice& l = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return l.product ? l.product->name : QStringLiteral("Unknown Product");
    case InCartRole: return isInCart(index.row());
    case DeletingRole: return isDeleting(index.row());
    case ThumbnailRole: return l.thumbnail();
    case UnreadableRole: return unreadable_[size_t(index.row())];
    default: return {};
    }
}

}  // namespace app
