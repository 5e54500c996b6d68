#pragma once
// Picks one listing of the current business and closes with it (the
// procurement forms add a product line with it). Works offline through the
// listing grid.

#include <QWidget>

namespace app {

class APIPaginateRefreshChangeListener;
class ListingPickerTop;
class SingleBusinessPricesPage;

class SelectBusinessPrice : public QWidget {
    Q_OBJECT
public:
    explicit SelectBusinessPrice(QWidget* parent = nullptr);
    ListingPickerTop* top() const { return top_; }
    SingleBusinessPricesPage* listings() const { return page_; }
    QWidget* addButton() const { return add_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    APIPaginateRefreshChangeListener* refresh_;
    ListingPickerTop* top_;
    SingleBusinessPricesPage* page_;
    QWidget* add_;
};

}  // namespace app
