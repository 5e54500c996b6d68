#pragma once
// One paged list of a business's people (customers, members or employees),
// ten a page with "load more", under a sort row with wallet chips and the
// membership filter badge; with the add button, removal and role changes for
// those allowed to make them.

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QPushButton;
class QToolButton;

namespace app {

class APIPaginateFilterChangeListener;
class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class BusinessUser;
class PaginateLaravel;
class PermissionChecker;

class SingleBusinessUsersPage : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Params {
        std::optional<bool> employeeMode;
        std::optional<QString> roleSlug;
        QStringList permittedRoles;
        bool selectionMode = false;
        bool isSportsBusiness = false;
        std::optional<QString> membershipStatus;
    };

    explicit SingleBusinessUsersPage(Params params, QWidget* parent = nullptr);

    const Params& params() const { return p_; }
    QString sortBy() const { return sortBy_; }
    QString sortDirection() const { return sortDirection_; }
    std::optional<QString> walletBalanceFilter() const { return walletFilter_; }
    PaginateLaravel* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    // "add_new_business_user_" + the role slug, else the employee flag.
    QString heroTag() const;
    QString entityLabel() const;
    QString entityLabelPlural() const;

    // Choosing a sort other than the wallet's drops the wallet filter.
    void setSortBy(const QString& sortBy);
    void toggleDirection();
    void setWalletBalanceFilter(const std::optional<QString>& filter);
    // The list again from page 1.
    void doIt();
    void deleteUserFromBusiness(const BusinessUser& member);
    void changeRole(std::shared_ptr<const BusinessUser> member);

    // The body of a page request, besides "page" and "per_page".
    static Json listBody(const Params& params, const QString& sortBy, const QString& sortDirection,
                         const std::optional<QString>& walletFilter, std::optional<int64_t> businessId);
    // Adding people needs "can_create_members", never for a director.
    static bool canCreateMembers(const PermissionChecker& acting);
    // The texts of the sort row's menu and direction button.
    static QString sortByLabel(const QString& sortBy);
    static QString directionLabel(const QString& sortBy, const QString& direction);

Q_SIGNALS:
    void memberPicked(std::shared_ptr<const app::BusinessUser> member);

private:
    void buildSortRow();
    void reload();
    void openWizard();

    Params p_;
    QString sortBy_ = QStringLiteral("created_at");
    QString sortDirection_ = QStringLiteral("desc");
    std::optional<QString> walletFilter_;
    APIPaginateRefreshChangeListener* refresh_;
    APIPaginateResetChangeListener* reset_;
    APIPaginateFilterChangeListener* filter_;
    PaginateLaravel* list_ = nullptr;
    QWidget* sortRow_ = nullptr;
    QPushButton* add_ = nullptr;
};

}  // namespace app
