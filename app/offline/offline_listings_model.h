#pragma once
// The cached price listings of a business as a list for the offline
// product screens, with the search over product name and barcode. The
// lower-cased keys are made once when the listings are set, so a keystroke
// only scans them.

#include "business_price/business_price.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

namespace app {

class OfflineListingsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // the product name, else "Unknown Product"
        PriceTextRole,                // "UGX 1,235": the listing's currency, else the business's
        BarcodeRole,                  // empty: none
        QuantityRole,                 // the rounded quantity as an int, invalid when unknown
        ThumbnailRole,                // the first photo, empty: none
    };

    explicit OfflineListingsModel(QObject* parent = nullptr);

    // Shows every listing; the search is applied again at its next change.
    void setListings(QList<BusinessPrice> listings);
    // Lower-cased, not trimmed: the name or the barcode contains it.
    void setFilter(const QString& text);
    // The business's currency, for listings cached without one of their own.
    void setBusinessCurrency(const QString& code);
    QString filter() const { return filter_; }

    int totalCount() const { return int(rows_.size()); }
    const BusinessPrice& listingAt(int row) const { return rows_[size_t(shown_[size_t(row)])].listing; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString priceText(const BusinessPrice& listing, const QString& businessCurrency = {});

private:
    struct Row {
        BusinessPrice listing;
        QString name;     // lower-cased
        QString barcode;  // lower-cased
    };
    void applyFilter();
    std::vector<Row> rows_;
    std::vector<int> shown_;
    QString filter_;
    QString businessCurrency_;
};

}  // namespace app
