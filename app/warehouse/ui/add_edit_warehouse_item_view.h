#pragma once
// Creates a warehouse item, or edits one: picture (uploaded when chosen),
// name, unit, the initial quantity on create, description. Closes with true
// after a save; the save button stays off until the answer, and off while a
// picture uploads, so one press sends one save and never a missing picture.

#include "services_and_utils/support/action_key.h"
#include "images/image_value.h"
#include "warehouse/warehouse_item.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class CloudStorage;
class UnitSelectorWidget;

class AddEditWarehouseItemView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditWarehouseItemView(std::optional<WarehouseItem> item, QWidget* parent = nullptr);
    bool isEditing() const { return item_.has_value(); }
    bool refused() const { return refused_; }

    void pickImage();
    // Uploads the picked files into "warehouse_items"; the first link becomes the picture.
    void uploadPicked(const QList<LocalFile>& files);
    void submit();

    std::optional<QString> pictureLink() const { return picture_; }
    std::optional<QString> unit() const { return unit_; }
    void setUnit(const QString& unit);
    bool isSaving() const { return saving_; }
    bool isUploading() const { return uploading_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* quantityField() const { return quantity_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLabel* nameProblem() const { return nameProblem_; }
    QPushButton* saveButton() const { return save_; }

    // The file storage uploads go to (the application's own when unset).
    static void setStorage(CloudStorage* storage);

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    void showPicture();
    void updateButton();
    std::optional<WarehouseItem> item_;
    std::optional<QString> picture_;
    bool pictureChanged_ = false;  // a new picture was uploaded
    QString picked_;               // that picture as picked: its link is new with each upload
    std::optional<QString> unit_;
    QWidget* pictureHolder_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* nameProblem_ = nullptr;
    UnitSelectorWidget* unitField_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLabel* suffix_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QPushButton* save_ = nullptr;
    bool saving_ = false;
    bool uploading_ = false;
    bool refused_ = false;
};

}  // namespace app
