#pragma once
// Two tabs of an order's hub: the overview (the order read afresh, the
// financial summary, the collection bar and the counts) and the timeline
// (20 entries a page, loaded as the person scrolls). The tab base holds the
// order the hub shows; a changed order starts no new read.

#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_records.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class CustomOrderTabBase : public QWidget {
    Q_OBJECT
public:
    CustomOrderTabBase(const CustomOrderModel& order, QWidget* parent) : QWidget(parent), order_(order) {}
    void setCustomOrder(const CustomOrderModel& order) { order_ = order; }
    const CustomOrderModel& customOrder() const { return order_; }
    // Builds the tab's list once, when the tab is first shown.
    virtual void ensureList() {}
    virtual void ensureLoaded() { ensureList(); }

protected:
    CustomOrderModel order_;
};

class CustomOrderOverviewTab : public CustomOrderTabBase {
    Q_OBJECT
public:
    explicit CustomOrderOverviewTab(const CustomOrderModel& order, QWidget* parent = nullptr);
    void ensureLoaded() override;
    void refresh(std::function<void()> finished = {});
    bool isLoading() const { return loading_; }
    // The order the overview last showed.
    const std::optional<CustomOrderModel>& shown() const { return shown_; }

    // "25.0% collected" of payments over the worth, limited to 0..100.
    static QString collectedText(double payments, double worth);

Q_SIGNALS:
    void shownChanged();

private:
    void present(const CustomOrderModel& order);
    QWidget* _buildStatCard(const QString& objectName, const QString& icon, const QColor& colour, int64_t count, const QString& text);
    QWidget* _buildFinancialRow(const QString& objectName, const QString& icon, const QString& text, const QString& value,
                                const QColor& colour, bool isBold = false);
    QWidget* _buildInfoRow(const QString& objectName, const QString& icon, const QString& text, const QString& value);

    QVBoxLayout* layout_;
    QPointer<QWidget> body_;
    std::optional<CustomOrderModel> shown_;
    int generation_ = 0;
    bool started_ = false;
    bool loading_ = false;
};

// One row of the timeline: the coloured circle with its connector down to
// the next row (none under the last loaded one), and the card.
class CustomOrderTimelineEntry : public QWidget {
    Q_OBJECT
public:
    CustomOrderTimelineEntry(const CustomOrderUpdate& update, bool isLast, const QString& currencyCode, QWidget* parent = nullptr);
    bool isLast() const { return isLast_; }
    void setLast(bool last);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    bool isLast_;
};

class CustomOrderTimelineTab : public CustomOrderTabBase {
    Q_OBJECT
public:
    CustomOrderTimelineTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener, QWidget* parent = nullptr);
    void ensureList() override;
    PaginateLaravel* list() const { return list_; }
    QWidget* _buildEmptyState();
    // "dd MMM yyyy, HH:mm" in English, "-" without a time.
    static QString timeText(const std::optional<QDateTime>& at);

private:
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
    int loaded_ = 0;
};

}  // namespace app
