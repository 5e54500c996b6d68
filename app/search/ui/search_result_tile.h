#pragma once
// The rows of the grouped search results: a section header per kind, and
// one tile per hit (the listing and member cards of their features, the
// compact order and payment tiles, a generic tile for every other kind).
// A tap anywhere on a hit runs the page's handler.

#include "search/search_result.h"

#include <QFrame>

#include <functional>

namespace app {

class SearchResultTile : public QFrame {
    Q_OBJECT
public:
    SearchResultTile(const SearchResult& hit, SearchMode mode, std::function<void()> onTap, QWidget* parent = nullptr);

    const SearchResult& hit() const { return hit_; }

    static QWidget* sectionHeader(const QString& type, int count, QWidget* parent = nullptr);
    // Section label, colour and icon name of a kind.
    static QString sectionLabel(const QString& type);
    static QColor typeColor(const QString& type);

    // The order tile's badge and colour, the payment tile's amount text.
    static QColor orderStatusColor(const QString& status);
    static QString paymentAmountText(const nlohmann::ordered_json& payment);
    static bool orderIsPaid(const nlohmann::ordered_json& order);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildOrder();
    void buildPayment();
    void buildGeneric();

    SearchResult hit_;
    std::function<void()> onTap_;
};

}  // namespace app
