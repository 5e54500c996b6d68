#pragma once
// One widget per cart line in a box layout, kept across cart changes: a change
// builds rows for the new lines, refreshes the kept ones and drops the gone,
// so adding one item costs one row, not a rebuild of the whole sale.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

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
    QWidget* row(const QString& cartKey) const { return rows_.value(cartKey); }

    // A line's white rounded card, and its text emphasis, drawn without
    // style sheets: a sheet on a row (or above it) styles every child through
    // the slow path, and a sale redraws its rows at each scan.
    static QWidget* lineCard(const QString& objectName);
    static void setWeight(QWidget* w, int weight);
    static void setGrey(QWidget* w, int pointSize = 0);
    int count() const { return int(rows_.size()); }

private:
    Build build_;
    Refresh refresh_;
    QHash<QString, QPointer<QWidget>> rows_;
};

}  // namespace app
