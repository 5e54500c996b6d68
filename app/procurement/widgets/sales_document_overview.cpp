/*
 * Builds a scrolling column of cards, one call at a time, and hands it over through take(). Label
 * and value rows gather in one open card, which column() creates when the first row needs it. A
 * note, rejection box, totals footer or added widget goes in below and closes that card by
 * clearing rows_. The order of calls is therefore the order on screen, and a null rows_ means that
 * the next row opens a fresh card.
 */
#include "procurement/widgets/sales_document_overview.h"

#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/card.h"
#include "theming/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace sales_document_overview_cpp {

constexpr const char* kCustomerDetailPage = "ProcurementCustomerDetailView";

// Gives a layout holding just the label; the caller adds the value beside it and puts the layout
// into a card. The fixed width lines the values up from row to row, and the top alignment keeps
// the label level with the first line of a wrapped value.
QHBoxLayout* labelled(const QString& label, QWidget* parent) {
    auto h = new QHBoxLayout;
    h->setSpacing(12);
    auto l = look::text(label, 10, 400, look::argb(look::kTextGrey), parent);
    l->setFixedWidth(120);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h->addWidget(l);
    return h;
}

}  // namespace sales_document_overview_cpp

using namespace sales_document_overview_cpp;

SalesDocumentOverview::SalesDocumentOverview() {
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("documentOverview"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // As a child of the scroll area from the start, the body and its cards share its lifetime even
    // before take() installs them.
    body_ = new QWidget(scroll_);
    outer_ = new QVBoxLayout(body_);
    outer_->setContentsMargins(16, 16, 16, 80);  // clear of a floating button
    outer_->setSpacing(12);
}

// The day can differ from the one sent: 22:30 UTC on 1 March reads as 2 March where local time is
// three hours ahead.
QString SalesDocumentOverview::isoDate(const QDateTime& when) { return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")); }

// card_ changes together with rows_, so callers fetch the column first and only then use card_ as
// a parent; before that it may be null or an earlier, closed card.
QVBoxLayout* SalesDocumentOverview::column() {
    if (!rows_) {
        auto card = look::plainCard(body_);
        card->setObjectName(QStringLiteral("overviewRows"));
        rows_ = new QVBoxLayout(card);
        rows_->setContentsMargins(16, 12, 16, 12);
        rows_->setSpacing(8);
        card_ = card;
        outer_->addWidget(card);
    }
    return rows_;
}

void SalesDocumentOverview::row(const QString& label, const std::optional<QString>& value) {
    // Tested before column() runs, so that a run of missing values leaves no empty card behind.
    if (!value || value->isEmpty()) return;
    auto v = column();
    auto h = labelled(label, card_);
    auto t = look::text(*value, 10, 600, QColor(), card_);
    t->setObjectName(QStringLiteral("overview:") + label);
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(t, 1);
    v->addLayout(h);
}

void SalesDocumentOverview::dateRow(const QString& label, const std::optional<QDateTime>& when) {
    // An absent or invalid date becomes nullopt, which row() leaves out.
    row(label, when && when->isValid() ? std::optional<QString>(isoDate(*when)) : std::nullopt);
}

void SalesDocumentOverview::customerRow(const QString& name, std::optional<int64_t> customerId) {
    if (name.isEmpty()) return;
    if (!customerId) return row(QStringLiteral("Customer"), name);
    auto v = column();
    auto h = labelled(QStringLiteral("Customer"), card_);
    auto link = look::text(QString(), 10, 600, QColor(), card_);
    link->setObjectName(QStringLiteral("customerLink"));
    link->setTextFormat(Qt::RichText);
    // The href is only a marker that makes the label emit linkActivated; the handler uses the
    // captured id. The name must be escaped because the label reads rich text: "A & B <Ltd>" would
    // otherwise lose its last word as a tag.
    link->setText(QStringLiteral("<a href=\"customer\" style=\"color:%1\">%2</a>")
                      .arg(look::argb(look::kGreen).name(), name.toHtmlEscaped()));
    link->setCursor(Qt::PointingHandCursor);
    link->setProperty("customerId", qlonglong(*customerId));
    QObject::connect(link, &QLabel::linkActivated, link, [link, id = *customerId] {
        NavigationService::push(link, PageFactory::create(QString::fromLatin1(kCustomerDetailPage), {{QStringLiteral("id"), qlonglong(id)}}));
    });
    h->addWidget(link, 1);
    v->addLayout(h);
}

void SalesDocumentOverview::noteCard(const QString& label, const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return;
    auto card = look::plainCard(body_);
    card->setObjectName(QStringLiteral("note:") + label);
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(16, 12, 16, 12);
    auto h = labelled(label, card);
    auto t = look::text(*text, 10, 400, QColor(), card);
    t->setWordWrap(true);
    h->addWidget(t, 1);
    v->addLayout(h);
    outer_->addWidget(card);
    rows_ = nullptr;  // rows after a note start a card of their own
}

void SalesDocumentOverview::rejection(const std::optional<QString>& reason) {
    if (!reason || reason->isEmpty()) return;
    auto box = new Card(body_);
    box->setObjectName(QStringLiteral("rejectionReason"));
    box->setFill(QColor(0xFF, 0xEB, 0xEE));
    box->setBorder(look::argb(look::kRed));
    auto v = new QVBoxLayout(box);
    v->setContentsMargins(14, 10, 14, 10);
    v->addWidget(look::text(QStringLiteral("Rejection Reason"), 10, 700, look::argb(look::kRed), box));
    auto t = look::text(*reason, 10, 400, palette::fromArgb(0xFF212121), box);
    t->setWordWrap(true);
    v->addWidget(t);
    outer_->addWidget(box);
    rows_ = nullptr;
}

void SalesDocumentOverview::totals(const DocumentTotalsFooter::Values& values) {
    outer_->addWidget(new DocumentTotalsFooter(values, body_));
    rows_ = nullptr;
}

void SalesDocumentOverview::add(QWidget* w) {
    // Reparenting makes the body the owner, so the widget is destroyed with the tab.
    w->setParent(body_);
    outer_->addWidget(w);
    rows_ = nullptr;
}

// Call this once, after the last card: the stretch holds the cards at the top, and anything added
// later would land below it. The scroll area has no parent, so the caller takes ownership.
QWidget* SalesDocumentOverview::take() {
    outer_->addStretch(1);
    scroll_->setWidget(body_);
    return scroll_;
}

}  // namespace app
