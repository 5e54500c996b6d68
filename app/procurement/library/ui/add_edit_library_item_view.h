#pragma once
// The library item form: a name, a description, one file (a picture or a
// document, at most 20 MB) uploaded to the cloud storage, and an optional
// link to one procurement document. Creates an item or edits one; closes
// with true after a save or a delete.

#include "procurement/library/library_item_rules.h"
#include "services_and_utils/support/action_key.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace app {

class CloudStorage;
class ProceedButton;

class AddEditLibraryItemView : public QWidget {
    Q_OBJECT
public:
    // With `item` an edit form; else `link` (from a document's attachments)
    // is the document the new file belongs to.
    explicit AddEditLibraryItemView(std::optional<ProcurementLibraryItem> item = std::nullopt,
                                    library_item::Link link = {}, QWidget* parent = nullptr);

    // The result after a delete; it reads as true.
    static constexpr const char* kDeleted = "deleted";

    // Tests upload to their own storage.
    static void setStorage(CloudStorage* storage);

    bool isEditing() const { return item_.has_value(); }
    bool isBusy() const { return busy_; }
    const std::optional<library_item::PickedFile>& picked() const { return picked_; }
    const library_item::Link& link() const { return link_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLabel* nameError() const { return nameError_; }
    QComboBox* kindBox() const { return kind_; }
    QPushButton* documentField() const { return documentField_; }
    QPushButton* clearLinkButton() const { return clearLink_; }
    QToolButton* clearKindButton() const { return clearKind_; }
    QPushButton* imageButton() const { return image_; }
    QPushButton* documentButton() const { return document_; }
    QToolButton* forgetFileButton() const { return forgetFile_; }
    QPushButton* deleteButton() const { return delete_; }
    ProceedButton* saveButton() const { return save_; }
    QWidget* fileCard() const { return fileCard_; }

    // The file at `path` becomes the form's file when it is within the limit;
    // otherwise "File exceeds 20 MB limit" and the earlier file stays.
    bool takeFile(const QString& path);
    void forgetFile();
    void chooseKind(std::optional<ProcurementDocType> kind);
    void clearLink();
    // A picker's answer {"id", "reference"}.
    void takePicked(const QVariantMap& picked);
    void save();
    void askDelete();

private:
    void pickImage();
    void pickDocument();
    void openPicker();
    void showFile();
    void showLink();
    void send(std::optional<library_item::StoredFile> file);
    void setBusy(bool busy);

    std::optional<ProcurementLibraryItem> item_;
    library_item::Link link_;
    std::optional<library_item::PickedFile> picked_;
    bool busy_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body

    QLineEdit* name_ = nullptr;
    QLabel* nameError_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QVBoxLayout* fileSlot_ = nullptr;
    QWidget* fileCard_ = nullptr;
    QPushButton* image_ = nullptr;
    QPushButton* document_ = nullptr;
    QToolButton* forgetFile_ = nullptr;
    QComboBox* kind_ = nullptr;
    QToolButton* clearKind_ = nullptr;
    QPushButton* documentField_ = nullptr;
    QPushButton* clearLink_ = nullptr;
    QPushButton* delete_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
