#pragma once
// "Add Operator" / "Edit Operator": the four steps (name, role, permissions,
// PIN) in which a manager keeps one till operator of a business. The roles
// and their permissions are the back end's, for the business's type.

#include "pos_mode/models/pos_operator.h"
#include "users/user_role.h"

#include <QList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace app {

class ApiResponse;
struct OperatorSyncResult;

class AddEditOperatorView : public QWidget {
    Q_OBJECT
public:
    AddEditOperatorView(int64_t businessId, std::optional<PosOperator> op, QWidget* parent = nullptr);

    // The roles a till operator may have, in the answer's order.
    static QList<UserRole> tillRoles(const QList<UserRole>& all);
    // The first failing PIN test's message.
    static std::optional<QString> pinProblem(const QString& pin, const QString& confirmation);

    int step() const { return step_; }
    bool isEditMode() const { return original_.has_value(); }
    bool isSaving() const { return saving_; }
    bool rolesLoading() const { return rolesLoading_; }
    const std::optional<QString>& roleError() const { return roleError_; }
    const QList<UserRole>& roles() const { return roles_; }
    const std::optional<UserRole>& selectedRole() const { return selectedRole_; }
    const QList<BusinessUserPermission>& selectedPermissions() const { return selectedPermissions_; }
    // A rename needs the PIN again: the stored hash covers the name.
    bool pinRequired() const;

    QLineEdit* nameField() const { return name_; }
    QLineEdit* pinField() const { return pin_; }
    QLineEdit* confirmField() const { return confirm_; }
    QCheckBox* changePinSwitch() const { return changePin_; }

    void loadRoles();
    void nextStep();
    void previousStep();
    void save();
    void selectRole(int index);
    void togglePermission(const BusinessUserPermission& permission);
    void selectAllPermissions();
    void clearPermissions();

private:
    void rolesArrived(const ApiResponse& r);
    void refresh();
    void rebuildRoleStep();
    void rebuildPermissionStep();
    void refreshPinStep();
    void finishSave(bool edit, const OperatorSyncResult& r);

    int64_t businessId_;
    std::optional<PosOperator> original_;
    int step_ = 0;
    bool focusPlaced_ = false;
    bool saving_ = false;
    bool rolesLoading_ = true;
    std::optional<QString> roleError_;
    QList<UserRole> roles_;
    std::optional<UserRole> selectedRole_;
    QList<BusinessUserPermission> selectedPermissions_;

    QList<QLabel*> circles_;
    QList<QWidget*> lines_;
    QStackedWidget* steps_ = nullptr;
    QLineEdit* name_ = nullptr;
    QVBoxLayout* roleBox_ = nullptr;
    QVBoxLayout* permissionBox_ = nullptr;
    QLabel* pinTitle_ = nullptr;
    QLabel* summaryName_ = nullptr;
    QLabel* summaryRole_ = nullptr;
    QLabel* summaryPermissions_ = nullptr;
    QCheckBox* changePin_ = nullptr;
    QLabel* renameNote_ = nullptr;
    QWidget* pinFields_ = nullptr;
    QLineEdit* pin_ = nullptr;
    QLineEdit* confirm_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* main_ = nullptr;
};

}  // namespace app
