#pragma once
// A list that follows a document-store query live, ten documents at a time
// (PaginationCubit): a centred loader until the first window arrives, the
// empty view for an empty first window, else the rows with an empty
// separator between them and, while more may follow, a bottom loader whose
// building asks for the next window. Setting `refreshed` on one of the
// screen's refresh listeners starts the list again. Every watch closes with
// the view.

#include "pagination/pagination_cubit.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedLayout;

namespace app {

class APIPaginationModel;
class LazyCellView;
class PaginateChangeListener;

enum class PaginateBuilderType { listView };

class PaginateFirestore : public QWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget*(const std::vector<nlohmann::ordered_json>& documents, int index)>;
    struct Options {
        ItemBuilder itemBuilder;
        nlohmann::ordered_json query;
        PaginateBuilderType builderType = PaginateBuilderType::listView;
        std::function<QWidget*()> emptyView;
        std::vector<PaginateChangeListener*> listeners;  // may be empty
        CloudDocuments* documents = nullptr;              // the application's store when none
        int watchIntervalMs = 0;                          // the store's interval when 0
    };

    explicit PaginateFirestore(Options options, QWidget* parent = nullptr);
    ~PaginateFirestore() override;

    PaginationCubit* cubit() const { return cubit_; }
    // "loader", "empty" or "list".
    QString showing() const { return showing_; }
    LazyCellView* cells() const { return cells_; }
    // Cells of the list: 2n - 1 at the end, 2n + 1 while more may follow.
    int cellCount() const;

private:
    void onState();
    QWidget* buildCell(int row);
    void showView(QWidget* view, const QString& name);

    Options o_;
    PaginationCubit* cubit_;
    QStackedLayout* stack_;
    QPointer<QWidget> current_;
    LazyCellView* cells_ = nullptr;
    APIPaginationModel* model_ = nullptr;
    std::vector<nlohmann::ordered_json> shown_;
    QString showing_;
};

}  // namespace app
