#pragma once
// Which tabs and floating buttons the product details page shows, from the
// listing's tracking flags, the business type and the acting person's
// rights. Worked out on every drawing; kept apart from the widgets so every
// combination can be checked.

#include <QList>
#include <QString>
#include <QStringList>

namespace app {

struct ProductDetailsFacts {
    bool listed = false;
    bool trackInventory = false;
    bool useBatchTracking = false;
    QString businessTypeSlug;  // lower-case; empty without a business or type
    bool canViewOrderHistory = false;
    bool isDirector = false;
};

class ProductDetailsLayout {
public:
    enum class Tab { details, orders, batches, stockIn, stockOut, bundles, grns, pos, quotations, rfqs };
    enum class Fab { newDocument, sell, stockIn, bundles };

    explicit ProductDetailsLayout(ProductDetailsFacts facts) : f_(std::move(facts)) {}

    bool isProcurement() const { return f_.businessTypeSlug == QLatin1String("procurement"); }
    bool isRestaurant() const { return f_.businessTypeSlug == QLatin1String("restaurants"); }
    bool showOrdersTab() const { return f_.listed && !isProcurement() && f_.canViewOrderHistory; }
    bool hasStockFeature() const {
        return f_.listed && (f_.trackInventory || f_.useBatchTracking || isProcurement());
    }
    bool showBundlesTab() const { return f_.listed && !isRestaurant(); }
    bool showProcurementTabs() const { return f_.listed && isProcurement(); }
    bool hasTabs() const { return showOrdersTab() || hasStockFeature() || showBundlesTab() || showProcurementTabs(); }
    bool showInventorySection() const { return f_.listed && (f_.trackInventory || isProcurement()); }
    bool showBatchDashboard() const { return f_.listed && (f_.useBatchTracking || isProcurement()); }
    bool showSellButton() const { return !f_.isDirector && !isProcurement(); }

    // The outgoing transfers have their tab, but no button: nothing here sends
    // stock out, and the stock-in flow a button would open records stock
    // coming in.
    QList<Tab> tabs() const;
    QList<Fab> fabs() const;
    static QString title(Tab tab);
    static QString label(Fab fab);
    QStringList tabTitles() const;
    QStringList fabLabels() const;

private:
    ProductDetailsFacts f_;
};

}  // namespace app
