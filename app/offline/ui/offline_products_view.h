#pragma once
// "Offline Products": every cached price listing of the current business,
// with a search over product name and barcode. Reads only the local
// database.

#include "offline/ui/offline_list_parts.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class QToolButton;

namespace app {

class OfflineListingsModel;

class OfflineProductsView : public QWidget {
    Q_OBJECT
public:
    explicit OfflineProductsView(QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    OfflineListingsModel* model() const { return model_; }
    QLineEdit* searchField() const { return search_; }
    QListView* list() const { return list_; }
    QString countText() const;

    void loadProducts(std::function<void()> done = {});
    void filterProducts(const QString& text);

private:
    void showBody();

    bool loading_ = true;
    int unreadable_ = 0;
    OfflineListingsModel* model_;
    QToolButton* refresh_;
    QLineEdit* search_;
    QLabel* count_;
    QStackedLayout* body_;
    QWidget* spinner_;
    QWidget* listHost_;
    QListView* list_;
    EmptyState empty_;
};

}  // namespace app
