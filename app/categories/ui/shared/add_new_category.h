#pragma once
// The category editor: creates a top-level category, a subcategory under a
// parent, or edits a category with its images and the listings it holds.
// One request for all three, "categories/create"; closes with true.

#include "categories/category.h"
#include "images/image_value.h"
#include "services_and_utils/support/action_key.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QTextEdit;
class QVBoxLayout;

namespace app {

class BusinessPrice;
class ImagePickerWidget;
class ProceedButton;

class AddNewCategory : public QWidget {
    Q_OBJECT
public:
    using Listing = std::shared_ptr<const BusinessPrice>;
    struct Options {
        std::optional<Category> category;  // edit it
        std::optional<Category> parent;    // a new subcategory under it
        bool showProducts = false;
        QList<Listing> listings;  // what the edited category holds now
    };
    explicit AddNewCategory(Options options, QWidget* parent = nullptr);

    QString title() const;
    QLineEdit* nameField() const { return name_; }
    QTextEdit* descriptionField() const { return description_; }
    QList<ImageValue>& images() { return images_; }
    const QList<Listing>& products() const { return products_; }
    ProceedButton* saveButton() const { return save_; }
    bool isBusy() const { return busy_; }

    // Adds the listings not held yet, in the given order.
    void addListings(const QList<Listing>& picked);
    void removeListing(int index);
    void save();

private:
    void pickImages();
    void addProducts();
    void rebuildProducts();
    void post(const QStringList& links);
    void setBusy(bool busy);

    Options o_;
    QList<ImageValue> images_;
    QList<Listing> products_;
    bool busy_ = false;
    ActionKey saveKey_ = ActionKey::creation();  // the record keeps its key by body
    QLineEdit* name_;
    QTextEdit* description_;
    ImagePickerWidget* picker_;
    QWidget* productsBox_ = nullptr;
    QVBoxLayout* productRows_ = nullptr;
    ProceedButton* save_;
};

}  // namespace app
