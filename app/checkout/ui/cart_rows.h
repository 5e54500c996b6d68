#pragma once
// One widget per cart line in a box layout, kept across cart changes: a change
// builds rows for the new lines, refreshes the kept ones whose line changed
// and drops the gone, so adding one item costs one row, not a pass over the
// whole sale.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace app {

struct CartLine;

class CartRows {
public:
    using Build = std::function<QWidget*(const CartLine&)>;
    using Refresh = std::function<void(QWidget*, const CartLine&)>;

    CartRows(Build build, Refresh refresh) : build_(std::move(build)), refresh_(std::move(refresh)) {}

    // Places the rows of `lines`, in that order, from `firstIndex` of `layout`.
    void sync(QBoxLayout* layout, int firstIndex, const QList<CartLine>& lines);
    QWidget* row(const QString& cartKey) const { return rows_.value(cartKey).widget; }

    // A line's white rounded card, and its text emphasis, drawn without
    // style sheets: a sheet on a row (or above it) styles every child through
    // the slow path, and a sale redraws its rows at each scan.
    static QWidget* lineCard(const QString& objectName);
    static void setWeight(QWidget* w, int weight);
    static void setGrey(QWidget* w, int pointSize = 0);
    int count() const { return int(rows_.size()); }

private:
    // A row and what it shows: a line's records are shared and never edited,
    // so the same records, quantity and price show the same.
    struct Row {
        QPointer<QWidget> widget;
        const void* model = nullptr;
        const void* bundle = nullptr;
        int quantity = 0;
        std::optional<double> customPrice;
        bool shows(const CartLine& line) const;
        void remember(const CartLine& line);
    };
    Build build_;
    Refresh refresh_;
    QHash<QString, Row> rows_;
};

}  // namespace app
