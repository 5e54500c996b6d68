#pragma once
// The one form of custom orders. Without an order it creates one: name,
// description, worth and pictures; the pictures upload first, and only when
// every one of them arrived is the order created; the form then gives way to
// the new order's hub. With an order it edits its name, description and
// worth, sends only what changed (an emptied field as null) and closes with
// true.

#include "services_and_utils/support/action_key.h"
#include "custom_orders/models/custom_order_model.h"
#include "images/image_value.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class CloudStorage;
class ImageThumbnailStrip;

class CreateCustomOrderView : public QWidget {
    Q_OBJECT
public:
    explicit CreateCustomOrderView(std::optional<CustomOrderModel> order, QWidget* parent = nullptr);

    // Tests upload to their own storage.
    static void setStorage(CloudStorage* storage);

    bool isEditMode() const { return order_.has_value(); }
    bool isBusy() const { return busy_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* worthField() const { return worth_; }
    QLabel* currencyPrefix() const { return prefix_; }
    QLabel* nameError() const { return nameError_; }
    QPushButton* submitButton() const { return submit_; }
    QPushButton* addFilesButton() const { return addFiles_; }
    ImageThumbnailStrip* strip() const { return strip_; }
    const QList<LocalFile>& picked() const { return picked_; }

    void _pickFiles();
    void addPicked(const QList<LocalFile>& files);
    void removePicked(int index);
    void _submit();

    // "1500" for 1500.0, "1500.50" for 1500.5.
    static QString worthText(double worth);
    // Digits and "." only.
    static QString filterWorth(const QString& text);

Q_SIGNALS:
    // The order was created; the form is about to give way to its hub.
    void created(const app::CustomOrderModel& order);

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    void setBusy(bool busy);
    void showPicked();
    void createOrder(int64_t businessId, const QStringList& links);
    void updateOrder(int64_t businessId);

    std::optional<CustomOrderModel> order_;
    QLineEdit* name_ = nullptr;
    QLabel* nameError_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* worth_ = nullptr;
    QLabel* prefix_ = nullptr;
    ImageThumbnailStrip* strip_ = nullptr;
    QPushButton* addFiles_ = nullptr;
    QPushButton* submit_ = nullptr;
    QList<LocalFile> picked_;
    bool busy_ = false;
};

}  // namespace app
