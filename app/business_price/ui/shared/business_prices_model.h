#pragma once
// The listings a grid or list shows, read once per load (never per paint),
// with the set of listings now in the cart. A change of the cart touches
// only the rows whose mark changed, so a cart change repaints marks only.

#include "business_price/business_price.h"
#include "services_and_utils/support/answer_reader.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace app {

class CheckoutItems;

class BusinessPricesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // the product's name, else "Unknown Product"
        InCartRole,                   // bool
        DeletingRole,                 // bool
        ThumbnailRole,                // the product's first photo, else its first provided photo
        UnreadableRole,               // why the row could not be read; empty for a listing
    };

    explicit BusinessPricesModel(QObject* parent = nullptr);

    void setListings(QList<BusinessPrice> listings);
    void appendListings(QList<BusinessPrice> listings);
    // Rows of a page as read: one that could not be read keeps its place,
    // drawn as unreadable and answering no press.
    void appendRows(QList<ReadRow<BusinessPrice>> rows);
    bool isUnreadable(int row) const { return !unreadable_[size_t(row)].isEmpty(); }
    void clear();
    const BusinessPrice& listingAt(int row) const { return rows_[size_t(row)]; }
    // The row of a listing id, else -1.
    int rowOf(int64_t listingId) const;

    // The listing ids (as text) of the cart's lines: a line's key is the
    // listing id, "_" and the whole unit price.
    static QSet<QString> cartListingIds(const CheckoutItems& cart);
    void setInCart(const QSet<QString>& listingIds);
    bool isInCart(int row) const;
    // Follows the cart from now on (nullptr: no marks).
    void followCart(CheckoutItems* cart);

    void setDeleting(int64_t listingId, bool deleting);
    bool isDeleting(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void indexFrom(int first);
    std::vector<BusinessPrice> rows_;
    std::vector<QString> unreadable_;  // per row: why it could not be read, empty when read
    QHash<QString, int> rowById_;  // listing id text to row
    QSet<QString> inCart_;
    QSet<int64_t> deleting_;
    QMetaObject::Connection cartConnection_;
};

}  // namespace app
