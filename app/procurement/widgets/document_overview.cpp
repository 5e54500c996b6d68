/*
 * Builds the scrolling overview page in one pass inside the constructor: the card of label and
 * value rows, then the rejection box and the totals footer where the content has them. Nothing is
 * rebuilt afterwards, so new content needs a new widget. While adding rows it also records what
 * went on screen, which the accessors in the header hand back.
 */
#include "procurement/widgets/document_overview.h"

#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/card.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

// A missing or invalid date gives an empty string, which makes the constructor drop the row that
// holds it. Conversion to local time comes before the date is taken, so 23:30 UTC shows as the
// following day in a UTC+2 zone.
QString DocumentOverview::dateOf(const std::optional<QDateTime>& d) {
    if (!d || !d->isValid()) return QString();
    return d->toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

DocumentOverview::DocumentOverview(Content content, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("documentOverview"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(this);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    auto card = look::plainCard(body);
    auto rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(8);
    auto labelOf = [card](const QString& text) {
        auto l = look::text(text, 10, 400, look::argb(look::kTextGrey), card);
        l->setFixedWidth(140);
        return l;
    };
    for (const Row& r : content.rows) {
        // The customer row takes its text from the content, not from its own value; a customer
        // without a name loses the row even when an id exists.
        const QString value = r.customer ? content.customerName : r.value;
        if (value.isEmpty()) continue;
        auto h = new QHBoxLayout;
        h->addWidget(labelOf(r.label), 0, Qt::AlignTop);
        // Without an id there is no detail to open, so the name falls through to plain text like
        // the other values.
        if (r.customer && content.customerId) {
            auto b = new QPushButton(value, card);
            b->setObjectName(QStringLiteral("customerLink"));
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; color: #00AD30; "
                                            "text-decoration: underline; font-weight: 600; padding: 0; }"));
            const int64_t id = *content.customerId;
            QPointer<QPushButton> self(b);
            connect(b, &QPushButton::clicked, b, [self, id] {
                if (self)
                    NavigationService::push(self, PageFactory::create(pages::kProcurementCustomerDetailView,
                                                                      {{QStringLiteral("id"), qlonglong(id)}}));
            });
            link_ = b;
            h->addWidget(b, 1);
        } else {
            auto t = look::text(value, 10, 600, QColor(), card);
            // Keeps a value that contains markup from being rendered as rich text.
            t->setTextFormat(Qt::PlainText);
            t->setWordWrap(true);
            h->addWidget(t, 1);
        }
        rows->addLayout(h);
        // Recorded only past the empty check, so shownRows() matches the card row for row.
        shown_.append({r.label, value});
    }
    v->addWidget(card);
    if (!content.rejectedReason.isEmpty()) {
        auto box = look::tintedCard(look::argb(look::kRed), 0.08, 0.4, body);
        box->setObjectName(QStringLiteral("rejectionReason"));
        auto bv = new QVBoxLayout(box);
        bv->setContentsMargins(14, 10, 14, 10);
        bv->addWidget(look::text(QStringLiteral("Rejection Reason"), 10, 700, look::argb(look::kRed), box));
        auto why = look::text(content.rejectedReason, 10, 400, QColor(), box);
        why->setTextFormat(Qt::PlainText);
        why->setWordWrap(true);
        bv->addWidget(why);
        v->addWidget(box);
    }
    if (content.totals) {
        footer_ = new DocumentTotalsFooter(*content.totals, body);
        v->addWidget(footer_);
    }
    v->addStretch(1);
    setWidget(body);
}

}  // namespace app
