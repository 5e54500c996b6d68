/*
 * Turns requests, orders and received notes into card data and builds the widgets their screens
 * are put together from. overviewColumn hands out the column that addCard, addRejection, addLinked
 * and addDownload then append to in call order. They take their parent from that column, so it
 * must already be the layout of a widget. addDownload and pdfOutcome form a pair: the first
 * disables the button before the export starts, the second returns the callback that enables it
 * again.
 */
#include "procurement/widgets/purchasing_parts.h"

#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_rfq.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "suppliers/supplier_model.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app::purchasing {

// The day is taken after the change to local time, so 23:30 UTC on the 1st reads as the 2nd in a
// zone two hours ahead.
std::optional<QString> dayText(const std::optional<QDateTime>& when) {
    if (!when || !when->isValid()) return std::nullopt;
    return when->toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {
std::optional<QString> supplierName(const std::shared_ptr<const SupplierModel>& s) {
    if (!s) return std::nullopt;
    return s->name;
}
}  // namespace

// amount and currency stay unset here, unlike on the order's card.
ProcurementDocumentCard::Data rfqCardData(const ProcurementRfq& r) {
    ProcurementDocumentCard::Data d;
    d.referenceNumber = r.referenceNumber;
    d.status = r.status;
    d.partyName = supplierName(r.supplier);
    d.partyLabel = QStringLiteral("Supplier");
    d.date = r.requestDate;
    d.dateLabel = QStringLiteral("Request Date");
    return d;
}

ProcurementDocumentCard::Data purchaseOrderCardData(const ProcurementPurchaseOrder& p) {
    ProcurementDocumentCard::Data d;
    d.referenceNumber = p.referenceNumber;
    d.status = p.status;
    d.partyName = supplierName(p.supplier);
    d.partyLabel = QStringLiteral("Supplier");
    d.amount = p.grandTotal;
    d.currency = p.currency;
    d.date = p.orderDate;
    d.dateLabel = QStringLiteral("Order Date");
    return d;
}

ProcurementDocumentCard::Data grnCardData(const GoodsReceivedNote& g) {
    ProcurementDocumentCard::Data d;
    d.referenceNumber = g.referenceNumber;
    d.status = g.status;
    d.partyName = supplierName(g.supplier);
    d.partyLabel = QStringLiteral("Supplier");
    d.date = g.receivedDate;
    d.dateLabel = QStringLiteral("Received");
    return d;
}

nlohmann::ordered_json orderLinesFromRfq(const QList<RfqItem>& items) {
    auto out = nlohmann::ordered_json::array();
    for (const RfqItem& i : items) {
        nlohmann::ordered_json l = nlohmann::ordered_json::object();
        // Without a price id the key is left out, not written as null.
        if (i.businessPriceId) l["business_price_id"] = *i.businessPriceId;
        // The first non-empty text wins: an empty productName with the description "Bolts" gives
        // "Bolts", and two empty or absent texts give "Product".
        const QString name = i.productName && !i.productName->isEmpty() ? *i.productName
                             : i.description && !i.description->isEmpty() ? *i.description
                                                                          : QStringLiteral("Product");
        l["product_name"] = name.toStdString();
        l["description"] = i.description.value_or(QString()).toStdString();
        // Only an absent quantity becomes 1.0; a stored 0 stays 0.
        l["quantity"] = i.quantity.value_or(1.0);
        // Here an empty text is replaced just like an absent one.
        l["unit"] = (i.unit && !i.unit->isEmpty() ? *i.unit : QStringLiteral("pcs")).toStdString();
        l["unit_price"] = 0.0;
        l["tax_rate"] = 0.0;
        l["sort_order"] = i.sortOrder.value_or(0);
        l["is_section"] = i.isSection;
        l["is_note"] = i.isNote;
        out.push_back(std::move(l));
    }
    return out;
}

// Does nothing without a source widget or an id. The id is passed as qlonglong because int64_t is
// `long` on some platforms, a type QVariant has no constructor for.
void openDetail(QWidget* from, const char* page, std::optional<int64_t> id) {
    if (!from || !id) return;
    NavigationService::push(from, PageFactory::create(QLatin1String(page), {{QStringLiteral("id"), qlonglong(*id)}}));
}

// The scroll area comes back without a parent, so the caller must place it. `*column` is the
// layout of its inner widget and lives only as long as the scroll area does; `column` itself must
// not be null.
QWidget* overviewColumn(QVBoxLayout** column) {
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    scroll->setWidget(body);
    *column = v;
    return scroll;
}

// Filters before it builds anything, so a null return means the column was left untouched. Values
// "A", an empty string and none give a card with one row.
QWidget* addCard(QVBoxLayout* column, const Rows& rows) {
    Rows shown;
    for (const auto& r : rows)
        if (r.second && !r.second->isEmpty()) shown << r;
    if (shown.isEmpty()) return nullptr;
    QWidget* parent = column->parentWidget();
    auto card = look::plainCard(parent);
    auto grid = new QGridLayout(card);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int row = 0;
    // The filter above dropped the rows without a value, so `*value` needs no check here.
    for (const auto& [label, value] : shown) {
        auto l = look::text(label, 10, 400, look::argb(look::kTextGrey), card);
        l->setFixedWidth(140);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto t = look::text(*value, 10, 600, QColor(), card);
        t->setWordWrap(true);
        // The label is part of the object name, so the value beside "Supplier" is found as
        // "overview:Supplier". Changing a label changes that name too.
        t->setObjectName(QStringLiteral("overview:") + label);
        grid->addWidget(l, row, 0);
        grid->addWidget(t, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    column->addWidget(card);
    return card;
}

void addRejection(QVBoxLayout* column, const std::optional<QString>& reason) {
    if (!reason || reason->isEmpty()) return;
    QWidget* parent = column->parentWidget();
    auto box = look::tintedCard(look::argb(look::kRed), 0.08, 0.4, parent);
    box->setObjectName(QStringLiteral("rejectionPanel"));
    auto v = new QVBoxLayout(box);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(look::text(QStringLiteral("Rejection Reason"), 10, 700, look::argb(look::kRed), box));
    auto t = look::text(*reason, 10, 400, QColor(), box);
    t->setWordWrap(true);
    v->addWidget(t);
    column->addWidget(box);
}

// A tap handler travels inside `card`, so it has to be set before the call.
void addLinked(QVBoxLayout* column, const QString& caption, ProcurementDocumentCard::Data card) {
    QWidget* parent = column->parentWidget();
    column->addWidget(look::text(caption, 11, 700, QColor(), parent));
    auto c = new ProcurementDocumentCard(std::move(card), parent);
    c->setObjectName(QStringLiteral("linkedDocument"));
    column->addWidget(c);
}

QPushButton* addDownload(QVBoxLayout* column, const QString& text, std::function<void(QPushButton* button)> run) {
    QWidget* parent = column->parentWidget();
    auto b = look::filledButton(text, icons::Glyph::Download, look::argb(look::kBlue), parent);
    b->setObjectName(QStringLiteral("downloadDocument"));
    b->setIcon(icons::icon(icons::Glyph::Document, Qt::white));
    // One export at a time: the button waits for the writer's answer.
    QObject::connect(b, &QPushButton::clicked, b, [b, run = std::move(run)] {
        // Without a callback nothing would ever enable the button again, so it is left as it is.
        if (!run || !b->isEnabled()) return;
        // Disabled before `run`, not after: if the answer comes while `run` is still on the stack,
        // the enabling must be the last change.
        b->setEnabled(false);
        run(b);
    });
    column->addWidget(b);
    return b;
}

// `input` and the optional `below` become children of the returned widget and are deleted with it;
// that widget has no parent until the caller places it.
QWidget* labelled(const QString& label, QWidget* input, QWidget* below) {
    auto w = new QWidget;
    auto v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(look::text(label, 9, 500, look::argb(look::kTextGrey), w));
    input->setParent(w);
    v->addWidget(input);
    if (below) {
        below->setParent(w);
        v->addWidget(below);
    }
    return w;
}

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    auto l = look::text(text, 12, 700, QColor(), parent);
    l->setObjectName(QStringLiteral("purchasingSection"));
    return l;
}

void showDay(QPushButton* b, const std::optional<QDate>& d) {
    b->setText(d ? d->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("Select date"));
    // The empty sheet removes the grey left from an earlier "Select date". Either way the button's
    // whole own style sheet is replaced.
    b->setStyleSheet(d ? QString() : QStringLiteral("color: #9e9e9e;"));
}

// Uses the same local conversion as dayText, so a form and an overview show the same day for one
// stored time.
std::optional<QDate> dayOf(const std::optional<QDateTime>& t) {
    if (!t || !t->isValid()) return std::nullopt;
    return t->toLocalTime().date();
}

// Worked out from today's date on each call. Ten years after 29 February is 28 February, as that
// year has no leap day.
QDate lastPickableDay() { return QDate::currentDate().addYears(10); }

// The returned callback may run after the screen or the button is gone, so it holds both through
// QPointer and owns neither. A null button is allowed and simply skipped.
std::function<void(bool, const QString&)> pdfOutcome(QWidget* screen, const char* what, QPushButton* button) {
    QPointer<QWidget> self(screen);
    QPointer<QPushButton> pressed(button);
    const QString kind = QString::fromLatin1(what);
    return [self, pressed, kind](bool written, const QString& error) {
        // Comes first and does not depend on the result, so the button can be pressed again after
        // a success as well as a failure.
        if (pressed) pressed->setEnabled(true);
        // The log needs no screen: a failure with an error text is written even after the user has
        // left.
        if (!written && !error.isEmpty()) qDebug().noquote() << "Error exporting" << kind << "PDF:" << error;
        if (self && !written) CommunicationServices::showErrorToast(QStringLiteral("Failed to generate PDF"));
    };
}

}  // namespace app::purchasing
