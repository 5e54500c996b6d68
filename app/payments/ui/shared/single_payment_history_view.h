#pragma once
// A paged payment list from "payments/list": ten a page with "Load More",
// filtered by business, user, status and the owner's further filters. The
// payments screen's tabs and the person page use it.

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class APIPaginateFilterChangeListener;
class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class PaginateLaravel;
class ScrollController;

class SinglePaymentHistoryView : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    SinglePaymentHistoryView(std::optional<int64_t> userId, std::optional<int64_t> businessId,
                             std::optional<QString> status, std::shared_ptr<const Json> extraFilters,
                             QWidget* parent = nullptr);

    // The request parameters after "page" and "per_page".
    static Json requestParams(std::optional<int64_t> userId, std::optional<int64_t> businessId,
                              const std::optional<QString>& status, const Json* extraFilters);

    PaginateLaravel* list() const { return list_; }
    void refresh();

private:
    APIPaginateRefreshChangeListener* refresh_;
    APIPaginateResetChangeListener* reset_;
    APIPaginateFilterChangeListener* filter_;
    ScrollController* scroll_;
    PaginateLaravel* list_;
};

}  // namespace app
