#pragma once
// The business's stock transfers in four tabs (all, pending, approved,
// rejected), each a paged list of 16 a page, filtered by direction from the
// bar's menu; the add button (not for directors) starts a stock-in.
// Without the right to manage stock transfers it shows only the refusal.

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QStackedWidget;
class QTabBar;
class QToolButton;
class QMenu;

namespace app {

class APIPaginateRefreshChangeListener;
class FloatingHeader;
class PaginateLaravel;

class StockTransfersListView : public QWidget {
    Q_OBJECT
public:
    explicit StockTransfersListView(QWidget* parent = nullptr);
    bool refused() const { return refused_; }
    QTabBar* tabBar() const { return tabs_; }
    FloatingHeader* titleBar() const { return header_; }
    PaginateLaravel* list(int tab) const { return tab >= 0 && tab < lists_.size() ? lists_[tab] : nullptr; }
    QWidget* addButton() const { return add_; }
    QToolButton* directionButton() const { return filter_; }
    QMenu* directionMenu() const { return menu_; }
    const std::optional<QString>& direction() const { return direction_; }

    // None for all; "incoming" or "outgoing". Every tab starts again from page 1.
    void setDirection(const std::optional<QString>& direction);
    void reloadCurrentTab();
    void showCreateSheet();
    void openStockIn();
    void openTransfer(const QString& json);

private:
    nlohmann::ordered_json paramsFor(int tab) const;
    void drawFilter();
    FloatingHeader* header_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QList<PaginateLaravel*> lists_;
    QList<APIPaginateRefreshChangeListener*> refreshers_;
    QWidget* add_ = nullptr;
    QToolButton* filter_ = nullptr;
    QMenu* menu_ = nullptr;
    std::optional<QString> direction_;
    bool refused_ = false;
};

}  // namespace app
