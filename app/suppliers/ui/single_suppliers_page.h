#pragma once
// The paged list of the business's suppliers ("suppliers/list", 15 a page,
// loaded on "Load More"), with its empty state.

#include <QWidget>

#include <functional>

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class SingleSuppliersPage : public QWidget {
    Q_OBJECT
public:
    SingleSuppliersPage(APIPaginateRefreshChangeListener* refresh, std::function<void()> onRefresh,
                        QWidget* parent = nullptr);
    PaginateLaravel* list() const { return list_; }

private:
    PaginateLaravel* list_;
};

// The empty state: why suppliers matter and, unless a director acts, the
// button that adds the first one.
class NoSuppliersYet : public QWidget {
    Q_OBJECT
public:
    explicit NoSuppliersYet(std::function<void()> onAdded, QWidget* parent = nullptr);
};

}  // namespace app
