#pragma once
// The manager dashboard's end-of-day card: today's takings by payment
// method, total revenue and wallet movements, how today compares with
// yesterday and the best seller, with ways to the report settings and the
// full report. It never refreshes by itself.

#include "dashboard/ui/shared/home_card.h"

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace app {

class EODReportDashboardWidget : public QWidget, public HomeCard {
    Q_OBJECT
public:
    explicit EODReportDashboardWidget(QWidget* parent = nullptr);

    enum class Showing { loading, error, content };
    Showing showing() const { return showing_; }
    void _refresh();
    void reloadWithHome() override { _refresh(); }

    static double _parseDouble(const nlohmann::ordered_json& value);
    static int64_t _parseInt(const nlohmann::ordered_json& value);
    static QString _formatNumber(double value);

private:
    void redraw();
    QWidget* _buildPaymentMethodCard(const QString& label, double figure, const QColor& color, int glyph, const QString& key,
                                     const QString& code, QWidget* parent);
    QWidget* _buildPaymentCardRows(const QList<QWidget*>& cards, QWidget* parent);
    QWidget* _buildStatsSection(const nlohmann::ordered_json& s, const QString& code, bool wallets, QWidget* parent);
    QWidget* _buildStatRow(const QString& label, const QString& value, const QColor& color, int glyph, const char* name,
                           QWidget* parent);
    QWidget* _buildComparisonCard(double difference, bool ahead, const QString& code, QWidget* parent);
    QWidget* _buildBestSellerPreview(const nlohmann::ordered_json& best, const QString& code, QWidget* parent);
    QWidget* _buildCustomizationBanner(QWidget* parent);
    QWidget* _buildErrorState(QWidget* parent);

    std::shared_ptr<const nlohmann::ordered_json> summary_;
    Showing showing_ = Showing::loading;
    int generation_ = 0;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
};

}  // namespace app
