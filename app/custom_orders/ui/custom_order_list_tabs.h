#pragma once
// Three tabs of an order's hub, each a paged list of its own: the expenses
// booked against the order (with "Add Expense"), the payments received (a
// tap opens the payment), and the files as a grid of pictures and icons
// (with "Add Files", which uploads pictures and records them).

#include "services_and_utils/support/action_key.h"
#include "custom_orders/ui/custom_order_info_tabs.h"
#include "images/image_value.h"

#include <functional>

class QPushButton;

namespace app {

class CloudStorage;

class CustomOrderListTabBase : public CustomOrderTabBase {
    Q_OBJECT
public:
    CustomOrderListTabBase(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener, QWidget* parent);
    void ensureList() override;
    PaginateLaravel* list() const { return list_; }

protected:
    struct ListSpec {
        QString path;
        int perPage = 16;
        bool grid = false;
        QString objectName;
    };
    virtual ListSpec listSetup() const = 0;
    virtual QWidget* buildItem(const nlohmann::ordered_json& item) = 0;
    virtual QWidget* _buildEmptyState() = 0;

    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
};

class CustomOrderExpensesTab : public CustomOrderListTabBase {
    Q_OBJECT
public:
    CustomOrderExpensesTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener,
                           std::function<void()> onRefresh, QWidget* parent = nullptr);
    QPushButton* addButton() const { return add_; }
    void _showAddExpenseSheet();

protected:
    ListSpec listSetup() const override;
    QWidget* buildItem(const nlohmann::ordered_json& item) override;
    QWidget* _buildEmptyState() override;

private:
    std::function<void()> onRefresh_;
    QPushButton* add_;
};

class CustomOrderPaymentsTab : public CustomOrderListTabBase {
    Q_OBJECT
public:
    CustomOrderPaymentsTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener, QWidget* parent = nullptr);

protected:
    ListSpec listSetup() const override;
    QWidget* buildItem(const nlohmann::ordered_json& item) override;
    QWidget* _buildEmptyState() override;
};

class CustomOrderFilesTab : public CustomOrderListTabBase {
    Q_OBJECT
public:
    CustomOrderFilesTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener, QWidget* parent = nullptr);
    static void setStorage(CloudStorage* storage);
    QPushButton* addButton() const { return add_; }
    bool isUploading() const { return uploading_; }
    void _uploadFiles();
    // Uploads chosen pictures and records them with the order.
    void uploadPicked(const QList<LocalFile>& files);
    QWidget* _buildFileCard(const CustomOrderFile& file);
    // The preview of an image file: the picture and its description.
    void openPreview(const CustomOrderFile& file);

Q_SIGNALS:
    void uploadEnded(bool ok);

protected:
    ListSpec listSetup() const override;
    QWidget* buildItem(const nlohmann::ordered_json& item) override;
    QWidget* _buildEmptyState() override;

private:
    void endUpload(bool ok);
    QPushButton* add_;
    bool uploading_ = false;
    ActionKey filesKey_ = ActionKey::creation();  // the record keeps its key by body
};

}  // namespace app
