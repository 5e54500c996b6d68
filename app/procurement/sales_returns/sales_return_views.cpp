/*
 * Adapts the generic procurement form and detail screens to sales returns. The form differs by its
 * config alone, while the detail adds callbacks that cast the generic record to
 * ProcurementSalesReturn and build the overview and the list of returned lines. Tapping a line
 * that names a listing pushes that product's page, and the detail's form callback leads back to
 * the form in this same file with the record's id.
 */
#include "procurement/sales_returns/sales_return_views.h"

#include "procurement/models/procurement_sales_return.h"
#include "procurement/widgets/document_overview.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace sales_return_views_cpp {

// Starts from the shared sales return setup and adds the id; nullopt leaves the form without a
// document to edit.
GenericProcurementForm::Config formConfig(std::optional<int64_t> id) {
    auto c = GenericProcurementForm::salesReturn();
    c.documentId = id;
    return c;
}

// A returned line; a tap opens its listing when it names one.
class ReturnedLine : public QFrame {
public:
    ReturnedLine(std::optional<int64_t> listing, QWidget* parent) : QFrame(parent), listing_(listing) {
        // The hand cursor appears on the same condition that mouseReleaseEvent tests, so a row
        // without a listing does not look clickable.
        if (listing_) setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so the rect test lets the user cancel by dragging off the row.
        if (e->button() != Qt::LeftButton || !listing_ || !rect().contains(e->position().toPoint())) return;
        // The cast to qlonglong gives QVariant a type it has a constructor for on every platform;
        // int64_t may be a plain long, which it lacks.
        NavigationService::push(this, PageFactory::create(pages::kProductDetailsView,
                                                          {{QStringLiteral("businessPriceId"), qlonglong(*listing_)},
                                                           {QStringLiteral("title"), QStringLiteral("Product Details")}}));
    }

private:
    std::optional<int64_t> listing_;
};

QLabel* noItemsLabel(const QString& text) {
    auto l = new QLabel(text);
    l->setObjectName(QStringLiteral("noItems"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace sales_return_views_cpp

using namespace sales_return_views_cpp;

SalesReturnFormView::SalesReturnFormView(std::optional<int64_t> documentId, QWidget* parent, std::function<QDate()> today)
    : GenericProcurementFormView(formConfig(documentId), parent, std::move(today)) {
    setObjectName(QStringLiteral("salesReturnFormView"));
}

// Builds the grey text under a line's title. An absent or empty condition reads "N/A", and an
// absent or empty reason adds no second line.
QString SalesReturnDetailView::returnedText(const SalesReturnItem& item) {
    const double q = item.quantityReturned.value_or(0);
    // Whole quantities lose their decimals and others get two: 2.0 gives "2" and 2.5 gives "2.50".
    // The integer cast also avoids the short default format for doubles, which would turn 1234567
    // into "1.23457e+06".
    const QString quantity = std::floor(q) == q ? QString::number(qint64(q)) : QString::number(q, 'f', 2);
    QString text = QStringLiteral("Returned: ") + quantity + QLatin1Char(' ') + item.unit.value_or(QString()) +
                   QStringLiteral("  \u2022  Condition: ") +
                   (item.condition && !item.condition->isEmpty() ? *item.condition : QStringLiteral("N/A"));
    if (item.reason && !item.reason->isEmpty()) text += QLatin1Char('\n') + *item.reason;
    return text;
}

// Returns a widget without a parent, so the caller has to place it in a parent or delete it. An
// absent list and an empty one both give the "No items" label.
QWidget* SalesReturnDetailView::returnedLines(const ProcurementSalesReturn& r) {
    if (!r.items || r.items->isEmpty()) return noItemsLabel(QStringLiteral("No items"));
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(16, 8, 16, 8);
    v->setSpacing(0);
    bool first = true;
    for (const SalesReturnItem& item : *r.items) {
        // The separator goes before every line but the first, so three lines get two separators
        // and none trails at the end.
        if (!first) {
            auto line = new QFrame(body);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
            v->addWidget(line);
        }
        first = false;
        auto entry = new ReturnedLine(item.businessPriceId, body);
        entry->setObjectName(QStringLiteral("returnedLine"));
        auto h = new QHBoxLayout(entry);
        h->setContentsMargins(4, 10, 4, 10);
        auto texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto title = look::text(item.productName && !item.productName->isEmpty() ? *item.productName : QStringLiteral("Item"),
                                11, 600, QColor(), entry);
        title->setObjectName(QStringLiteral("returnedTitle"));
        // Plain text is forced because a QLabel otherwise guesses the format and would render a
        // product name containing HTML tags as markup. The text below needs the same, since it
        // carries the free-form reason.
        title->setTextFormat(Qt::PlainText);
        texts->addWidget(title);
        auto sub = look::text(returnedText(item), 10, 400, look::argb(look::kTextGrey), entry);
        sub->setObjectName(QStringLiteral("returnedText"));
        sub->setTextFormat(Qt::PlainText);
        sub->setWordWrap(true);
        texts->addWidget(sub);
        h->addLayout(texts, 1);
        // Tests the same id that was given to ReturnedLine, so the link and arrow appear exactly
        // on the rows that react to a tap.
        if (item.businessPriceId) {
            auto link = look::text(QStringLiteral("View details"), 10, 600, look::argb(look::kGreen), entry);
            link->setObjectName(QStringLiteral("viewDetails"));
            h->addWidget(link);
            h->addWidget(look::iconLabel(icons::Glyph::Chevron, look::argb(look::kGreen), 16, entry));
        }
        v->addWidget(entry);
    }
    // The scroll area stretches body to its own height, so this takes up the spare room and keeps
    // a short list at the top.
    v->addStretch(1);
    // Must follow the creation of body's layout: Qt does not show a scroll area's widget whose
    // layout is added later. The scroll area owns body from here on.
    scroll->setWidget(body);
    return scroll;
}

QWidget* SalesReturnDetailView::overviewOf(const ProcurementSalesReturn& c) {
    auto o = DocumentOverview::Content::of(c, {{QStringLiteral("Return Date"), DocumentOverview::dateOf(c.returnDate)},
                                               {QStringLiteral("Reason"), c.reason.value_or(QString())}});
    return new DocumentOverview(std::move(o));
}

// Static because the constructor needs the finished config for its base class, before the view
// itself exists. The advance label and target belong together: the button reads "Mark Completed"
// and its status is "completed".
GenericProcurementDetailView::Config SalesReturnDetailView::configFor(int64_t documentId) {
    auto c = Config::forRecord<ProcurementSalesReturn>(ProcurementDocType::salesReturn, documentId);
    c.title = QStringLiteral("Sales Return");
    c.advanceLabel = QStringLiteral("Mark Completed");
    c.advanceTarget = QStringLiteral("completed");
    c.overviewBuilder = [](const Record& r) { return overviewOf(static_cast<const ProcurementSalesReturn&>(*r)); };
    c.linesBuilder = [](const Record& r) { return returnedLines(static_cast<const ProcurementSalesReturn&>(*r)); };
    // Gives no form without a record or an id, because a form opened with no id would not be
    // editing this return.
    c.formBuilder = [](const Record& r) -> QWidget* {
        return r && r->id ? new SalesReturnFormView(*r->id) : nullptr;
    };
    return c;
}

SalesReturnDetailView::SalesReturnDetailView(int64_t documentId, QWidget* parent)
    : GenericProcurementDetailView(configFor(documentId), parent) {}

}  // namespace app
