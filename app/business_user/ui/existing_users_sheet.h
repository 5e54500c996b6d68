#pragma once
// The sheet of accounts that already use the typed e-mail or phone: one card
// per account with "Add this person as a ..." (its id), then Cancel (-1) and
// "None of these" (none). Opens at 70 % of the height, 50 to 95 % by drag.

#include "users/user_model.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class SheetDragHandle;

class ExistingUsersSheet : public QWidget {
    Q_OBJECT
public:
    ExistingUsersSheet(const QList<UserModel>& users, bool byEmail, const QString& roleName, const QString& businessName,
                       QWidget* parent = nullptr);
    // Shows it over `context`; `done` gets the id, -1 or none.
    static void show(QWidget* context, const QList<UserModel>& users, bool byEmail, const QString& roleName,
                     const QString& businessName, std::function<void(std::optional<int64_t>)> done);
    double heightFraction() const;
    void setHeightFraction(double fraction);
    static constexpr double kOpenFraction = 0.7;

private:
    SheetDragHandle* handle_;
};

}  // namespace app
