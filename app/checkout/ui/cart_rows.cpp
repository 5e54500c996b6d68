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

void CartRows::sync(QBoxLayout* layout, int firstIndex, const QList<CartLine>& lines) {
    QSet<QString> keep;
    for (const CartLine& l : lines) keep.insert(l.cartKey);
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (keep.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        if (it.value()) {
            layout->removeWidget(it.value());
            widgets::retire(it.value());
        }
        it = rows_.erase(it);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const CartLine& line = lines[i];
        QWidget* w = rows_.value(line.cartKey);
        if (w) {
            refresh_(w, line);
            if (layout->indexOf(w) == firstIndex + i) continue;
            layout->removeWidget(w);
        } else {
            w = build_(line);
            rows_.insert(line.cartKey, w);
        }
        layout->insertWidget(firstIndex + i, w);
    }
}

}  // namespace app
