#pragma once
// One held receipt as a card: total, a summary of its lines and its age;
// opened, who parked it, its note and lines; "Use Order" and, for its owner
// or a manager, "Delete".

#include "checkout/held_receipt.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;

namespace app {

class BusinessUser;

class HeldReceiptListItem : public QWidget {
    Q_OBJECT
public:
    HeldReceiptListItem(HeldReceipt receipt, bool canDelete, std::function<void()> onUse, std::function<void()> onDelete,
                        QWidget* parent = nullptr);
    // The owner of the receipt or a manager (asked of whoever acts).
    static bool canDelete(const HeldReceipt& receipt, std::optional<int64_t> memberId, bool isManager);
    static QString summary(const HeldReceipt& receipt);
    void toggle();
    bool isOpen() const { return open_; }
    QPushButton* useButton() const { return use_; }
    QPushButton* deleteButton() const { return delete_; }

private:
    HeldReceipt receipt_;
    bool open_ = false;
    QWidget* details_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace app
