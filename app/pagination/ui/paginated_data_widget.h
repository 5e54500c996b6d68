#pragma once
// A paged list over any page source of a screen: a function that delivers
// the items of page n (pages count from 1). A page of at least `pageSize`
// items means more may follow; the next page loads near the end of the
// scroll (80 %) or from "Load More". One page request at a time.
//
// A failing first page shows "Error loading data" with "Retry"; a failing
// later page keeps the items on screen and offers the same at the end. Retry
// asks for the same page again.

#include "lazy_cell_view.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace app {

class APIPaginationModel;

enum class PaginatedViewType { grid, list, pageView };

class PaginatedDataWidgetBase : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        PaginatedViewType viewType = PaginatedViewType::list;
        int pageSize = 15;
        int crossAxisCount = 2;
        int mainAxisSpacing = 8;
        int crossAxisSpacing = 8;
    };
    enum class Showing { error, spinner, empty, items };

    ~PaginatedDataWidgetBase() override;

    Showing showing() const { return showing_; }
    bool isLoading() const { return isLoading_; }
    bool hasError() const { return hasError_; }
    bool hasMore() const { return hasMore_; }
    int page() const { return page_; }
    int itemCount() const { return count_; }
    // Items plus the trailing cell while more may follow.
    int cellCount() const;
    LazyCellView* cellView() const { return cells_; }
    QWidget* shownView() const { return shown_; }

    // The next page, unless one is loading or none is left.
    void loadData();

protected:
    PaginatedDataWidgetBase(const Layout& layout, QWidget* parent);
    // Asks the source for `page`; `done` gets the number of items the page
    // added, or the failure's text.
    virtual void requestPage(int page, std::function<void(std::optional<int> added, const QString& error)> done) = 0;
    virtual QWidget* buildItem(int index) = 0;

private:
    void redraw();
    void showView(QWidget* view, Showing showing);
    QWidget* buildCell(int row);

    Layout layout_;
    QVBoxLayout* column_;
    QPointer<QWidget> shown_;
    Showing showing_ = Showing::spinner;
    APIPaginationModel* model_ = nullptr;
    LazyCellView* cells_ = nullptr;
    bool isLoading_ = false;
    bool hasError_ = false;
    bool hasMore_ = true;
    int page_ = 1;
    int count_ = 0;
    int trailingLook_ = -1;  // what the trailing cell shows, to rebuild it on change
};

template <typename T>
class PaginatedDataWidget : public PaginatedDataWidgetBase {
public:
    struct PageResult {
        QList<T> items;
        std::optional<QString> error;  // the page could not be had
    };
    using FetchData = std::function<void(int page, std::function<void(const PageResult& result)> done)>;
    using ItemBuilder = std::function<QWidget*(const T& item)>;

    PaginatedDataWidget(FetchData fetchData, ItemBuilder itemBuilder, const Layout& layout = {}, QWidget* parent = nullptr)
        : PaginatedDataWidgetBase(layout, parent), fetch_(std::move(fetchData)), build_(std::move(itemBuilder)) {
        loadData();
    }

    const QList<T>& items() const { return items_; }

protected:
    void requestPage(int page, std::function<void(std::optional<int>, const QString&)> done) override {
        QPointer<QWidget> self(this);
        fetch_(page, [self, this, done](const PageResult& result) {
            if (!self) return;
            if (result.error) return done(std::nullopt, *result.error);
            items_.append(result.items);
            done(int(result.items.size()), QString());
        });
    }
    QWidget* buildItem(int index) override { return build_ ? build_(items_.at(index)) : new QWidget; }

private:
    FetchData fetch_;
    ItemBuilder build_;
    QList<T> items_;
};

}  // namespace app
