#pragma once
// The roles the back end offers for the current business's main type, as a
// paged list; a tapped role closes the page with it (a
// std::shared_ptr<const UserRole>), going back closes it with nothing.

#include "users/user_role.h"

#include <QWidget>

#include <memory>

namespace app {

class PaginateLaravel;

class UserRoleSelectionView : public QWidget {
    Q_OBJECT
public:
    explicit UserRoleSelectionView(QWidget* parent = nullptr);
    PaginateLaravel* list() const { return list_; }

private:
    PaginateLaravel* list_ = nullptr;
};

}  // namespace app

