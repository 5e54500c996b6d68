#pragma once
// Changes the role a member holds in the current business and the
// fine-grained permissions granted within it. Only a manager acting may do
// so, whoever opened the page; the back end stays the authority.

#include "services_and_utils/support/action_key.h"
#include "users/rules/customer_edit_rules.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace app {

class BusinessUser;
class ProceedButton;
class UserRole;

class EditUserRoleView : public QWidget {
    Q_OBJECT
public:
    explicit EditUserRoleView(std::shared_ptr<const BusinessUser> member, QWidget* parent = nullptr);

    bool isPermitted() const { return permitted_; }
    const role_edit::RoleGrant& grant() const { return grant_; }
    bool isBusy() const { return busy_; }
    ProceedButton* saveButton() const { return save_; }

    // Opens the role list (by page name); a chosen role replaces the grant.
    void showRoleSelectionScreen();
    void setRole(std::shared_ptr<const UserRole> role);
    void toggle(const BusinessUserPermission& permission);
    void handleSubmit();

private:
    void rebuild();

    std::shared_ptr<const BusinessUser> member_;
    bool permitted_ = false;
    role_edit::RoleGrant grant_;
    bool busy_ = false;
    // the save under way, its resends under one key
    ActionKey saveKey_;  // rules: allow form-key-made - a role change: a later change back must not be taken for it
    QVBoxLayout* sections_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
