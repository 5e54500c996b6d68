#pragma once
// The stock takes of the current business in five tabs by status, 20 a page,
// and the creation of a new one.

#include "stock_take/stock_take_model.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace app {

class StockTakesListView : public QWidget {
    Q_OBJECT
public:
    explicit StockTakesListView(QWidget* parent = nullptr);

    struct Tab {
        QList<ReadRow<StockTake>> items;  // a row that does not read keeps its place
        bool loading = false;
        bool hasMore = true;
        int page = 1;
        std::optional<QString> error;  // the last load failed
        int generation = 0;
    };
    static QStringList statusKeys();
    static QString tabLabel(const QString& key);
    static constexpr int kPageSize = 20;

    void loadStockTakes(const QString& key, bool refresh = false);
    void createStockTake();
    const Tab& tab(const QString& key) const { return *tabs_.constFind(key); }
    QTabBar* tabBar() const { return tabBar_; }
    QWidget* body(const QString& key) const;

private:
    void onTabChanged(int index);
    void rebuildTab(const QString& key);
    void openDetails(const StockTake& st);

    QHash<QString, Tab> tabs_;
    QTabBar* tabBar_;
    QStackedWidget* stack_;
    QHash<QString, QWidget*> bodies_;
};

}  // namespace app
