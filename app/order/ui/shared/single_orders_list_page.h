#pragma once
// A paged list of the current business's orders with one status filter and
// optional filters (a customer, a product, an order source, a creator),
// ten orders a page, newest first as the back end sends them.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace app {

class APIPaginateFilterChangeListener;
class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class PaginateLaravel;

class SingleOrdersListPage : public QWidget {
    Q_OBJECT
public:
    struct Filters {
        QString status = QStringLiteral("all");
        std::optional<int64_t> customerUserId;
        std::optional<int64_t> productId;
        std::optional<QString> orderSource;
        std::optional<int64_t> creatorUserId;
        std::optional<QString> loadingText;
    };
    explicit SingleOrdersListPage(Filters filters, QWidget* parent = nullptr);

    const Filters& filters() const { return filters_; }
    PaginateLaravel* list() const { return list_; }
    void refresh();

private:
    Filters filters_;
    APIPaginateRefreshChangeListener* refresh_;
    APIPaginateResetChangeListener* reset_;
    APIPaginateFilterChangeListener* filter_;
    PaginateLaravel* list_ = nullptr;
};

// The list as the tabs of a member's or customer's page show it.
class SingleOrderHistoryPage : public SingleOrdersListPage {
    Q_OBJECT
public:
    SingleOrderHistoryPage(const QString& status, std::optional<int64_t> customerUserId,
                           std::optional<QString> orderSource, std::optional<int64_t> creatorUserId,
                           QWidget* parent = nullptr);
};

}  // namespace app
