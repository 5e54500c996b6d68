#pragma once
// The paged list of back-end records that list screens show: it asks a list
// URL for one page after another (APIPaginationCubit) and shows the items as
// a list, a grid, pages or a stack, with a first-page loader, an empty text,
// an error panel with "Try Again", and further pages loading near the end or
// on "Load More". Items are built only as they come into view.
//
// A 401 answer removes the list and signs the person out once, after the
// frame, keeping the work not yet uploaded.

#include "pagination/api_pagination_cubit.h"
#include "lazy_cell_view.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace app {

class APIPaginateChangeListener;
class APIPaginationModel;
class ScrollController;

enum class APIPaginateBuilderType { listView, gridView, pageView, stackView };
enum class LoadingBehavior { automatic, manual };
enum class ScrollPhysics { alwaysScrollable, neverScrollable };

class PaginateLaravel : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    // Builds the view of item `index` of the raw items received so far.
    using ItemBuilder = std::function<QWidget*(const PagedItems& items, int index)>;
    using ViewMaker = std::function<QWidget*()>;

    struct Options {
        ItemBuilder itemBuilder;
        QString url;  // absolute; see listUrl()
        APIPaginateBuilderType builderType = APIPaginateBuilderType::listView;
        HttpMethod httpMethod = HttpMethod::get;
        std::shared_ptr<const Json> extraParams;
        APIPaginationCubit::Headers headers;
        std::optional<QString> dataKey;
        std::optional<QString> metaKey;
        int perPage = 15;
        LoadingBehavior loadingBehavior = LoadingBehavior::automatic;
        LazyCellView::GridDelegate gridDelegate;
        QMargins insets;
        std::optional<ScrollPhysics> physics;
        bool shrinkWrap = false;
        Qt::Orientation scrollDirection = Qt::Vertical;
        ScrollController* scrollController = nullptr;
        ViewMaker initialLoader;  // default APIInitialLoader
        ViewMaker bottomLoader;   // default APIBottomLoader
        ViewMaker header;
        QString emptyText = QStringLiteral("No data found");
        ViewMaker emptyView;
        QList<APIPaginateChangeListener*> listeners;
        std::function<void(const APIPaginationLoaded&)> onLoaded;

        void setExtraParams(const Json& params);
    };

    // The API base followed by a list path ("orders/list").
    static QString listUrl(const QString& path);
    // The REST client's headers, bearer token included.
    static APIPaginationCubit::Headers apiHeaders();

    explicit PaginateLaravel(Options options, QWidget* parent = nullptr);
    ~PaginateLaravel() override;

    enum class Showing { initialLoader, signingOut, error, empty, items };
    Showing showing() const { return showing_; }
    QWidget* shownView() const { return shown_; }
    APIPaginationCubit* cubit() const { return cubit_; }
    // The cells of the list, grid or page view (0 otherwise).
    int cellCount() const;
    LazyCellView* cellView() const { return cells_; }
    bool isBusy() const { return busy_; }

    // New filters: the list starts over from page 1 and drops answers to
    // what was asked before.
    void setExtraParams(const Json& params);

    // A listener of the given kind that an enclosing list was given.
    template <typename T>
    static T* findListener(const QWidget* from) {
        for (const QWidget* w = from; w; w = w->parentWidget())
            if (auto list = qobject_cast<const PaginateLaravel*>(w))
                for (APIPaginateChangeListener* l : list->o_.listeners)
                    if (auto t = qobject_cast<T*>(l)) return t;
        return nullptr;
    }

private:
    void onState();
    void showView(QWidget* view, Showing showing);
    void showLoaded(const APIPaginationLoaded& state);
    QWidget* buildCell(int row);
    QWidget* buildTrailing();
    void loadMore();
    void signOutAfterFrame();

    Options o_;
    APIPaginationCubit* cubit_;
    QVBoxLayout* layout_;
    QPointer<ScrollController> scroll_;
    QPointer<QWidget> shown_;
    Showing showing_ = Showing::initialLoader;
    APIPaginationModel* model_ = nullptr;
    LazyCellView* cells_ = nullptr;
    QPointer<QWidget> trailing_;
    QString trailingError_;
    bool busy_ = false;
    bool signOutAsked_ = false;
};

}  // namespace app
