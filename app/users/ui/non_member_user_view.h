#pragma once
// What the person page shows of someone who is not a member of the current
// business (their public account and an offer to add them), and the
// customer's sessions and payments tabs.

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QStackedLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class BusinessUser;
class PaginateLaravel;
class ScrollController;

class NonMemberUserView : public QWidget {
    Q_OBJECT
public:
    NonMemberUserView(int64_t userId, std::function<void()> reload, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    const std::shared_ptr<const nlohmann::ordered_json>& account() const { return data_; }
    // "Add Grace to Kampala Golf Club"; null without the right.
    QPushButton* addButton() const { return add_; }
    QString shownName() const;
    void addPerson();

Q_SIGNALS:
    void loaded();

private:
    void load();
    void build();
    void showFailure(const QString& text);
    std::optional<QString> field(const char* key) const;

    int64_t userId_;
    std::function<void()> reload_;
    bool loading_ = true;
    std::shared_ptr<const nlohmann::ordered_json> data_;
    QStackedLayout* stack_;
    QPushButton* add_ = nullptr;
};

class CustomerGamingSessionsTab : public QWidget {
    Q_OBJECT
public:
    // `initiated`: the sessions the person started instead of their own.
    CustomerGamingSessionsTab(int64_t userId, bool initiated, QWidget* parent = nullptr);
    PaginateLaravel* list() const { return list_; }
    void refresh();
    static nlohmann::ordered_json requestParams(std::optional<int64_t> businessId, int64_t userId, bool initiated);

private:
    APIPaginateRefreshChangeListener* refresh_;
    ScrollController* scroll_;
    PaginateLaravel* list_;
};

class CustomerPaymentHistory : public QWidget {
    Q_OBJECT
public:
    CustomerPaymentHistory(std::shared_ptr<const BusinessUser> member, int64_t userId, QWidget* parent = nullptr);
};

}  // namespace app
