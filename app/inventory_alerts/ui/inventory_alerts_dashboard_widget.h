#pragma once
// The manager home's inventory alerts card: how many listings are low on
// stock and how many batches expire soon, with a way into the alert list.
// Each refresh starts a new request; an older answer is dropped unseen.

#include "dashboard/ui/shared/home_card.h"

#include <QWidget>

class QVBoxLayout;

namespace app {

class RequestWatcher;

class InventoryAlertsDashboardWidget : public QWidget, public HomeCard {
    Q_OBJECT
public:
    explicit InventoryAlertsDashboardWidget(QWidget* parent = nullptr);
    void refresh();
    void reloadWithHome() override { refresh(); }
    RequestWatcher* watcher() const { return watcher_; }
    // Shown without a current business: nothing was asked.
    bool showsNoBusiness() const { return noBusiness_ != nullptr; }

    static QString summaryPath(int64_t businessId);

private:
    void openList(const QString& filter);
    QWidget* build(const class ApiResponse& response, QWidget* parent);
    QWidget* tile(const QColor& colour, int64_t count, int glyph, const QString& label, const QString& name,
                  const QString& filter, QWidget* parent);
    QVBoxLayout* column_;
    RequestWatcher* watcher_ = nullptr;
    QWidget* noBusiness_ = nullptr;
};

}  // namespace app
