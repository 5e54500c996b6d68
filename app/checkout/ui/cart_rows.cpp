#include "checkout/ui/cart_rows.h"

#include "checkout/models/checkout_items.h"
#include "widgets/card.h"
#include "widgets/retire_widget.h"

#include <QBoxLayout>
#include <QSet>

namespace app {

QWidget* CartRows::lineCard(const QString& objectName) {
    auto card = new Card;
    card->setObjectName(objectName);
    card->setFill(Qt::white);
    card->setBorder(QColor(0xE0, 0xE0, 0xE0));
    card->setRadius(8);
    // Never squeezed below its own height: a scroll area lays its content out
    // at the minimum size, and squeezed rows all move when one is added.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return card;
}

void CartRows::setWeight(QWidget* w, int weight) {
    QFont f = w->font();
    f.setWeight(QFont::Weight(weight));
    w->setFont(f);
}

void CartRows::setGrey(QWidget* w, int pointSize) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::gray);
    w->setPalette(p);
    if (pointSize > 0) {
        QFont f = w->font();
        f.setPointSize(pointSize);
        w->setFont(f);
    }
}

bool CartRows::Row::shows(const CartLine& line) const {
    return model == line.model.get() && bundle == line.bundle.get() && quantity == line.quantity && customPrice == line.customPrice;
}

void CartRows::Row::remember(const CartLine& line) {
    model = line.model.get();
    bundle = line.bundle.get();
    quantity = line.quantity;
    customPrice = line.customPrice;
}

void CartRows::sync(QBoxLayout* layout, int firstIndex, const QList<CartLine>& lines) {
    QSet<QString> keep;
    for (const CartLine& l : lines) keep.insert(l.cartKey);
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (keep.contains(it.key()) && it.value().widget) {
            ++it;
            continue;
        }
        if (QWidget* w = it.value().widget) {
            layout->removeWidget(w);
            widgets::retire(w);
        }
        it = rows_.erase(it);
    }
    // New rows are shown before any of them is placed: a row the layout
    // meets hidden is laid out without it, and then once more, up to the
    // window, when it shows.
    QWidget* host = layout->parentWidget();
    const bool shown = host && host->isVisible();
    for (const CartLine& line : lines) {
        if (rows_.contains(line.cartKey)) continue;
        Row row;
        row.widget = build_(line);
        row.remember(line);
        // Shown with no size, so nothing is drawn before the layout places it.
        if (shown && row.widget->parentWidget() == host) {
            row.widget->setGeometry(0, 0, 0, 0);
            row.widget->show();
        }
        rows_.insert(line.cartKey, row);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const CartLine& line = lines[i];
        Row& row = rows_[line.cartKey];
        QWidget* w = row.widget;
        if (!row.shows(line)) {
            refresh_(w, line);
            row.remember(line);
        }
        if (QLayoutItem* at = layout->itemAt(firstIndex + i); at && at->widget() == w) continue;
        layout->removeWidget(w);
        layout->insertWidget(firstIndex + i, w);
    }
}

}  // namespace app
