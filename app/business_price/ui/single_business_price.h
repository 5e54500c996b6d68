#pragma once
// The list card of one listing. Management view: the review chip and the
// action bar (Sell, Stock In, Edit, Delete; none for a director). Selling
// view: a tick that follows the cart. A tap runs the owner's action, else
// opens the product's details page.

#include "business_price/ui/shared/listing_card_look.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace app {

class BusinessPrice;
class CircularSpinner;

class SingleBusinessPrice : public QWidget {
    Q_OBJECT
public:
    using Listing = std::shared_ptr<const BusinessPrice>;
    struct Options {
        Listing businessPrice;
        std::function<void()> onRefresh;
        std::function<void(const Listing&)> onTap;  // none: the details page
        bool isSelected = false;
        bool isManagementView = true;
    };

    explicit SingleBusinessPrice(Options options, QWidget* parent = nullptr);

    bool isDeleting() const { return deleting_; }
    // What the card now draws, worked out from the listing and whoever acts.
    ListingLook look() const;
    // Runs what a press on the action would do (tests press through here too).
    void trigger(ListingAction action);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void deletePrice();
    void setDeleting(bool deleting);

    Options o_;
    bool deleting_ = false;
    CircularSpinner* spinner_ = nullptr;
};

}  // namespace app
