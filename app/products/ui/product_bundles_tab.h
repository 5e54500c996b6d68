#pragma once
// The bundles tab of the product details page: the listing's bundles with
// edit and delete.

#include "bundles/models/bundle_model.h"
#include "services_and_utils/support/answer_reader.h"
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
    // The bundles read, in order; unreadableCount() those that could not be.
    QList<BundleModel> bundles() const;
    int unreadableCount() const;
    bool isLoading() const { return loading_; }
    static QWidget* bundleCard(const BundleModel& bundle, const QString& currency, std::function<void()> onEdit,
                               std::function<void()> onDelete, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    SharedBusinessPrice listing_;
    QList<ReadRow<BundleModel>> bundles_;
    QString error_;
    bool loading_ = true;
    bool started_ = false;
    int generation_ = 0;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
};

}  // namespace app
