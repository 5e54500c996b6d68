#pragma once
// The product and price form: a business's own price, unit and stock
// settings for a catalogue product, or a brand-new product with its
// details. Submit checks the input, uploads the photos and hands one save
// body to the category page, which saves it; the form then closes with true.

#include "business_price/product_price_form.h"
#include "images/image_services.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

namespace app {

class ProceedButton;

class AddNewProductOrBusinessPriceView : public QWidget {
    Q_OBJECT
public:
    AddNewProductOrBusinessPriceView(std::optional<int64_t> productId, std::optional<QString> barcode,
                                     QWidget* parent = nullptr);

    enum class Showing { loading, error, form };
    Showing showing() const { return showing_; }
    QString errorMessage() const { return errorMessage_; }
    QString title() const;
    bool isSubmitting() const { return isSubmitting_; }

    ProductPriceFormState& state() { return s_; }
    bool canEditProduct() const;
    bool isRestaurant() const;
    bool isProcurement() const;
    bool showsFullBody() const;
    QString currencyCode() const;

    // Draws the body again from the state.
    void redraw();
    void submitProduct();
    void scanBarcode();
    void selectCategories();
    void selectAllergens();
    void selectDietaryPreferences();
    void addNutrient();
    void showProductDetails();

    // The upload of the photos; the image toolkit's by default.
    using Uploader = std::function<void(const QList<ImageValue>& images, std::function<void()> onError,
                                        const QString& folder, ImageServices::Uploaded done, QObject* context)>;
    static void setUploader(Uploader uploader);

Q_SIGNALS:
    void loaded();

private:
    void fetchPrepareToEditData();
    void goToCategory(const nlohmann::ordered_json& body);
    void setSubmitting(bool on);

    QWidget* buildFullProductForm(QWidget* parent);
    QWidget* buildPriceOnlyForm(QWidget* parent);
    void buildPriceAndUnitSection(QVBoxLayout* into, QWidget* parent);
    void buildInventoryManagementSection(QVBoxLayout* into, QWidget* parent);
    void buildCategoriesSection(QVBoxLayout* into, QWidget* parent);
    void buildFeatureToggle(QVBoxLayout* into, QWidget* parent);
    void buildNutrientsSection(QVBoxLayout* into, QWidget* parent);
    void buildChosenItems(QVBoxLayout* into, QWidget* parent, bool allergens);
    QWidget* buildProductSummaryCard(QWidget* parent);

    QLineEdit* lineField(QString* target, const QString& name, const QString& hint, const QString& suffix,
                         bool numeric, QWidget* parent);
    QTextEdit* textField(QString* target, const QString& name, const QString& hint, int lines, QWidget* parent);
    void labelled(QVBoxLayout* into, const QString& label, QWidget* field, bool required, QWidget* parent);

    std::optional<int64_t> productId_;
    std::optional<QString> barcode_;
    ProductPriceFormState s_;
    Showing showing_ = Showing::loading;
    QString errorMessage_;
    bool isSubmitting_ = false;

    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ProceedButton* submit_ = nullptr;
};

}  // namespace app
