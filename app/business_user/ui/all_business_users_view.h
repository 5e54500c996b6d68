#pragma once
// "My People": a business's customers, members (sports clubs) and employees,
// each on a tab of its own, or one of those lists alone. In selection mode a
// tapped card closes the screen with that member.

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QTabWidget;
class QVBoxLayout;

namespace app {

class SingleBusinessUsersPage;

class AllBusinessUsersView : public QWidget {
    Q_OBJECT
public:
    struct Params {
        bool employeesOnly = false;
        bool selectionMode = false;
        int initialTabIndex = 0;
        bool customersOnly = false;
        std::optional<QString> membershipStatus;
        QStringList permittedRoles;
    };

    explicit AllBusinessUsersView(Params params, QWidget* parent = nullptr);

    // "employees", "customers", "members", in tab order.
    QStringList tabKinds() const { return kinds_; }
    QTabWidget* tabs() const { return tabs_; }
    int currentTab() const;
    QList<SingleBusinessUsersPage*> lists() const { return lists_; }

    static QStringList tabKindsFor(const Params& params, bool sportsBusiness);

private:
    // The tabs and lists for the business open now; again when it changes.
    void buildLists();

    Params p_;
    QWidget* body_ = nullptr;
    std::optional<int64_t> builtFor_;
    bool builtSports_ = false;
    QStringList kinds_;
    QTabWidget* tabs_ = nullptr;
    QList<SingleBusinessUsersPage*> lists_;
};

}  // namespace app
