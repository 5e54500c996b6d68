#pragma once
// The listings of the current business as tiles in a grid or cards in a
// list: paged from "business_prices/list" while online, read from the local
// database (once per refresh or change of connectivity) while neither the
// internet nor the local network is up. Four screens use it with their own
// settings: the products screen, the selling screen, a category's products
// and the listing picker.

#include "business_price/ui/shared/listing_card_look.h"

#include <nlohmann/json_fwd.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class APIPaginationCubit;
class BusinessPrice;
class BusinessPricesModel;
class ListingGridView;
class ListingTileDelegate;

class SingleBusinessPricesPage : public QWidget {
    Q_OBJECT
public:
    using Listing = std::shared_ptr<const BusinessPrice>;
    struct Settings {
        APIPaginateRefreshChangeListener* refreshNotifier = nullptr;  // the caller's
        std::function<void()> refreshCallback;
        std::optional<int64_t> categoryId;
        bool sellingMode = false;
        bool managementMode = false;
        bool grid = false;
        int columns = 3;
        std::optional<QString> sortBy;
        std::optional<QString> sortDirection;
        std::function<void(const Listing&)> onTap;  // none: the details page
    };
    enum class Showing { loading, error, empty, items };

    explicit SingleBusinessPricesPage(Settings settings, QWidget* parent = nullptr);
    ~SingleBusinessPricesPage() override;

    // A new sort reloads the online list from page 1.
    void setSort(std::optional<QString> sortBy, std::optional<QString> sortDirection);
    void setGrid(bool grid, int columns);
    // Online: page 1 again; offline: the local database read again.
    void reload();

    bool isOffline() const { return offline_; }
    Showing showing() const { return showing_; }
    BusinessPricesModel* model() const { return model_; }
    ListingGridView* view() const { return view_; }
    ListingTileDelegate* delegate() const { return delegate_; }
    APIPaginationCubit* cubit() const { return cubit_; }
    const Settings& settings() const { return s_; }
    // The list request's body before paging.
    nlohmann::ordered_json listBody() const;
    // What a press on a row does.
    void trigger(int row, ListingAction action);
    // The look of a row (rights, marks and mode).
    ListingLook lookAt(int row) const;

private:
    void chooseSource();
    void startOnline();
    void loadOffline();
    // The error panel with the offer of the saved prices, when there are any.
    QWidget* withSavedPricesOffer(QWidget* display);
    void onCubitState();
    void show(Showing showing, QWidget* view = nullptr);
    void updateTrailing();
    void deleteListing(int row);
    void addFromEmptyState();
    QWidget* emptyState();
    ListingLook baseLook() const;

    Settings s_;
    bool offline_ = false;
    Showing showing_ = Showing::loading;
    BusinessPricesModel* model_;
    ListingGridView* view_;
    ListingTileDelegate* delegate_;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* listHost_;
    QPointer<QWidget> other_;  // the empty or error view now shown
    APIPaginationCubit* cubit_ = nullptr;
    int converted_ = 0;  // rows of the cubit's data already in the model
    // Offline, all of a business's listings are read a window at a time as
    // the list is scrolled: a large catalogue is never decoded at once.
    void loadOfflineWindow();
    static constexpr int kOfflineWindow = 200;
    int64_t offlineRead_ = 0;
    bool offlineMore_ = false;
    bool signOutAsked_ = false;
    bool askedAgain_ = false;  // Try Again asks a back end known to be silent
    mutable ListingLook base_;
    mutable bool baseReady_ = false;
};

}  // namespace app
