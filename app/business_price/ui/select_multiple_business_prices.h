#pragma once
// Picks several listings and closes with the whole selection, in the order
// chosen (the listings given at the start first). The category editor opens
// it with the category's listings already chosen.

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class BusinessPrice;
class ListingPickerTop;
class PaginateLaravel;

class SelectMultipleBusinessPrices : public QWidget {
    Q_OBJECT
public:
    using Listing = std::shared_ptr<const BusinessPrice>;
    explicit SelectMultipleBusinessPrices(QList<Listing> given = {}, QWidget* parent = nullptr);

    // A listing without an id is never chosen; a chosen one is taken out.
    void toggle(const Listing& listing);
    void clearSelection();
    bool isChosen(int64_t listingId) const;
    QList<Listing> selection() const { return chosen_; }
    // "Done", or "Add 1 product" / "Add 3 products" for what this visit added.
    QString confirmLabel() const;
    QString countText() const;  // "2 selected"
    void confirm();

    ListingPickerTop* top() const { return top_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* confirmButton() const { return confirm_; }
    QWidget* band() const { return band_; }
    QList<QWidget*> chips() const;
    PaginateLaravel* list() const { return list_; }

Q_SIGNALS:
    void selectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshSelection();

    int given_ = 0;
    QList<Listing> chosen_;  // ids and records in selection order
    APIPaginateRefreshChangeListener* refresh_;
    ListingPickerTop* top_;
    QPushButton* clear_;
    QWidget* band_;
    QLabel* count_;
    QHBoxLayout* chipRow_;
    PaginateLaravel* list_;
    QPushButton* confirm_;
};

}  // namespace app
