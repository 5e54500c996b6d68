#pragma once
// Everything the catalogue holds about a product the business prices but
// may not edit: swipeable pictures, description, storage, allergens,
// dietary preferences and nutrition, on a sheet the user drags between
// half and nearly all of the window's height.

#include <QWidget>

#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace app {

class ProductModel;
class SheetDragHandle;

class ProductDetailsSheet : public QWidget {
    Q_OBJECT
public:
    explicit ProductDetailsSheet(std::shared_ptr<const ProductModel> product, QWidget* parent = nullptr);

    // Opens the sheet over the page of `context` at 90 % of its height.
    static ProductDetailsSheet* show(QWidget* context, std::shared_ptr<const ProductModel> product);

    // The pictures: photos, then provided photos.
    static QStringList pictures(const ProductModel& product);
    // The titles of the information cards, in order.
    QStringList cardTitles() const { return cardTitles_; }
    int pictureCount() const;
    QStackedWidget* pages() const { return pages_; }

    // The share of the window the sheet takes, kept between 0.5 and 0.95.
    double heightFraction() const;
    void setHeightFraction(double fraction);
    static constexpr double kOpenFraction = 0.9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* card(const QString& title, const QString& text);
    QWidget* chipsCard(const QString& title, const QStringList& names, bool allergens);
    QWidget* nutritionCard();

    std::shared_ptr<const ProductModel> product_;
    QStringList cardTitles_;
    QStackedWidget* pages_ = nullptr;
    SheetDragHandle* handle_ = nullptr;
};

}  // namespace app
