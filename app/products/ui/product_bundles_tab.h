#pragma once
// The bundles tab of the product details page: the listing's bundles with
// edit and delete.

#include "bundles/models/bundle_model.h"
#include "widgets/listing_context.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace app {

class ProductBundlesTab : public QWidget {
    Q_OBJECT
public:
    explicit ProductBundlesTab(SharedBusinessPrice listing, QWidget* parent = nullptr);
    void fetchBundles();
    void editBundle(const BundleModel& bundle);
    void deleteBundle(const BundleModel& bundle);
    const QList<BundleModel>& bundles() const { return bundles_; }
    bool isLoading() const { return loading_; }
    static QWidget* bundleCard(const BundleModel& bundle, const QString& currency, std::function<void()> onEdit,
                               std::function<void()> onDelete, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    SharedBusinessPrice listing_;
    QList<BundleModel> bundles_;
    QString error_;
    bool loading_ = true;
    bool started_ = false;
    int generation_ = 0;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
};

}  // namespace app
