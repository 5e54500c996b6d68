#pragma once
// The question which pack is sold when a listing with bundles goes into the
// cart: the individual item, one of the bundles, or nothing (the sheet
// dismissed), so no caller adds a line the cashier did not choose.

#include "bundles/models/bundle_model.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class BusinessPrice;

struct BundleChoice {
    enum class Kind { individualItem, bundle, cancelled };
    Kind kind = Kind::cancelled;
    std::optional<BundleModel> bundle;  // only for Kind::bundle
};

class BundleSelectionBottomSheet : public QWidget {
    Q_OBJECT
public:
    using Done = std::function<void(const BundleChoice& choice)>;

    // A listing without bundles answers the individual item at once, showing
    // nothing. `done` is skipped once `context` is gone.
    static void show(QWidget* context, const BusinessPrice& listing, Done done);

    explicit BundleSelectionBottomSheet(const BusinessPrice& listing, QWidget* parent = nullptr);
    // The row buttons: the individual item first, then one per bundle.
    QList<QWidget*> rows() const { return rows_; }

private:
    QList<QWidget*> rows_;
};

}  // namespace app
