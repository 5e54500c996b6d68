#pragma once
// The manager's side of pairing a terminal: name it, choose its businesses,
// register it with the back end and write the approval into the terminal's
// pairing document (sealed to the terminal's key when its code has one).

#include "business_user/business_user.h"
#include "services_and_utils/support/action_key.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class DevicePairingConfirmView : public QWidget {
    Q_OBJECT
public:
    struct Code {
        QString deviceId;
        std::optional<QString> platform, mode, publicKey;
    };
    DevicePairingConfirmView(Code code, std::optional<int64_t> currentBusinessId, QWidget* parent = nullptr);

    // Pushes the screen; `done` gets true when the pairing was confirmed.
    static void show(QWidget* context, const Code& code, std::function<void(bool)> done);

    QLineEdit* nameField() const { return name_; }
    QPushButton* pairButton() const { return pair_; }
    const std::vector<int64_t>& selectedIds() const { return selected_; }
    void setSelected(int64_t businessId, bool on);
    bool isLoading() const { return loading_; }
    bool isPairing() const { return pairing_; }
    std::optional<QString> errorText() const { return error_; }
    // Why the person's businesses could not be read; shown with Retry.
    std::optional<QString> loadError() const { return loadError_; }

    void _loadUserBusinesses();
    void _confirmPairing();

private:
    void rebuildList();
    void refreshControls();
    void failWith(const QString& text);

    Code code_;
    std::optional<int64_t> currentBusinessId_;
    QList<BusinessUser> memberships_;
    std::vector<int64_t> selected_;  // in the order ticked
    bool loading_ = true, pairing_ = false;
    ActionKey pairKey_ = ActionKey::creation();  // the record keeps its key by body
    std::optional<QString> error_;
    std::optional<QString> loadError_;
    QLineEdit* name_ = nullptr;
    QPushButton* pair_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    QWidget* listBox_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
};

}  // namespace app
