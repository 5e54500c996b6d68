/*
 * Draws one search hit as a tappable tile and supplies the coloured band that heads a group of
 * hits. The constructor chooses the tile by result type: a price or a member is shown with its
 * shared card, an order or a payment gets a layout of its own, and the rest, along with cards that
 * can't be made, use the generic layout. Those builders read the hit's raw JSON through the
 * lenient helpers and add one row to the column the constructor has set up. Colours, labels and
 * money text come from static functions, so the band and the tiles share the same rules. A tap
 * runs the callback given at construction.
 */
#include "search_result_tile.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "business_user/ui/shared/single_business_user.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/payment_status.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace search_result_tile_parts {

using Json = nlohmann::ordered_json;

// Looks up a named colour, stored as alpha, red, green, blue. A name that is not in the table
// gives the same value as grey.
QColor material(const char* name) {
    static const QHash<QString, QRgb> colors{
        {"blue", 0xFF2196F3},   {"teal", 0xFF009688},        {"orange", 0xFFFF9800}, {"purple", 0xFF9C27B0},
        {"green", 0xFF4CAF50},  {"indigo", 0xFF3F51B5},      {"deepOrange", 0xFFFF5722}, {"cyan", 0xFF00BCD4},
        {"brown", 0xFF795548},  {"grey", 0xFF9E9E9E},        {"red", 0xFFF44336},
    };
    return QColor::fromRgba(colors.value(QString::fromLatin1(name), 0xFF9E9E9E));
}

// Icons for the section bands. They differ in places from the tile icons in hitGlyph: a product is
// a Package here and a Cart there.
icons::Glyph typeGlyph(const QString& type) {
    static const QHash<QString, icons::Glyph> glyphs{
        {"business_user", icons::Glyph::People},   {"business_price", icons::Glyph::Cart},
        {"product", icons::Glyph::Package},        {"order", icons::Glyph::Receipt},
        {"payment", icons::Glyph::Payments},       {"purchase_order", icons::Glyph::Cart},
        {"sales_order", icons::Glyph::Print},      {"invoice", icons::Glyph::Receipt},
        {"rfq", icons::Glyph::Help},               {"quotation", icons::Glyph::Document},
        {"grn", icons::Glyph::Box},                {"supplier", icons::Glyph::Card},
        {"library_item", icons::Glyph::Folder},
    };
    return glyphs.value(type, icons::Glyph::Category);
}

// The generic tile's icon (`getIcon`).
icons::Glyph hitGlyph(const QString& type) {
    // A member or price hit that falls back to the generic tile has no entry here, so it shows the
    // Search glyph.
    static const QHash<QString, icons::Glyph> glyphs{
        {"product", icons::Glyph::Cart},       {"parish", icons::Glyph::MapPin},     {"vendor", icons::Glyph::Business},
        {"user", icons::Glyph::Person},        {"purchase_order", icons::Glyph::Cart}, {"sales_order", icons::Glyph::Print},
        {"invoice", icons::Glyph::Receipt},    {"rfq", icons::Glyph::Help},          {"quotation", icons::Glyph::Document},
        {"supplier", icons::Glyph::Card},      {"library_item", icons::Glyph::Folder},
    };
    return glyphs.value(type, icons::Glyph::Search);
}

// Makes a label for text that may come from a record. Plain-text format shows markup such as <b>
// as typed instead of applying it. A size of 0 keeps the default point size, and an invalid colour
// keeps the inherited one.
QLabel* text(const QString& value, QWidget* parent, qreal size = 0, bool bold = false, QColor color = {}) {
    auto l = new QLabel(value, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    if (size > 0) f.setPointSizeF(size);
    f.setBold(bold);
    l->setFont(f);
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

QLabel* badge(const QString& value, const QColor& color, QWidget* parent) {
    auto l = text(value, parent, 8, true, Qt::white);
    // This sheet replaces the one set by text, so the white colour has to be stated again.
    l->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 1px 6px;").arg(color.name()));
    return l;
}

QLabel* glyphLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setPixmap(icons::pixmap(glyph, color, size));
    return l;
}

// Gives an empty string for missing, empty or unreadable time text, and the callers then leave the
// line out.
QString relativeTime(const Json& value) {
    const auto textValue = lenient::optText(value);
    if (!textValue || textValue->isEmpty()) return {};
    // ISO text is tried first, then the plain form with a space, such as 2024-03-05 14:30:00.
    QDateTime t = QDateTime::fromString(*textValue, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(*textValue, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) return {};
    return DateService().timeAgo(t);
}

// The leading avatar of the generic tile: the hit's picture, else its icon.
QLabel* leading(const SearchResult& hit, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setFixedSize(40, 40);
    l->setAlignment(Qt::AlignCenter);
    QColor tint = widgets::brandGreen();
    tint.setAlphaF(0.2);
    l->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(tint.name(QColor::HexArgb)));
    // The icon goes in first and stays if there is no picture, if the fetch yields a null pixmap,
    // or until the picture arrives.
    l->setPixmap(icons::pixmap(hitGlyph(hit.resultType), widgets::brandGreen(), 22));
    if (const auto link = hit.getImage()) {
        // The picture may arrive after the tile has scrolled away and been deleted, so the
        // callback holds a guarded pointer.
        QPointer<QLabel> target(l);
        UIServices::getImageProvider(*link).fetch(l, [target](const QPixmap& pm) {
            if (!target || pm.isNull()) return;
            // The canvas is 80 pixels for a 40 pixel label, to stay sharp on dense screens.
            QPixmap round(40 * 2, 40 * 2);
            round.fill(Qt::transparent);
            QPainter p(&round);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addEllipse(0, 0, 80, 80);
            p.setClipPath(clip);
            // Scaling by expanding fills the circle without distortion. A 200 by 100 picture
            // becomes 160 by 80, and the part beyond the first 80 columns falls off the canvas.
            p.drawPixmap(0, 0, pm.scaled(80, 80, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            p.end();
            // The ratio is set after painting. Set earlier, it would make the painter work in
            // logical units, and the 0 to 80 coordinates above would run past the canvas.
            round.setDevicePixelRatio(2);
            target->setPixmap(round);
        });
    }
    return l;
}

}  // namespace search_result_tile_parts

QString SearchResultTile::sectionLabel(const QString& type) {
    static const QHash<QString, QString> labels{
        {"business_user", "People (Matched by name, phone or email)"},
        {"business_price", "Products"},
        {"product", "Products (Catalog)"},
        {"order", "Orders"},
        {"payment", "Payments"},
        {"purchase_order", "Purchase Orders"},
        {"sales_order", "Sales Orders"},
        {"invoice", "Invoices"},
        {"rfq", "RFQs"},
        {"quotation", "Quotations"},
        {"grn", "GRNs"},
        {"supplier", "Suppliers"},
        {"library_item", "Library Items"},
    };
    // A type without an entry takes the general label from searchTypeLabel.
    return labels.value(type, searchTypeLabel(type));
}

// Several types share a colour, so colour alone does not identify a type; the band also carries a
// glyph and a label. Unlisted types are grey.
QColor SearchResultTile::typeColor(const QString& type) {
    using search_result_tile_parts::material;
    if (type == u"business_user" || type == u"purchase_order") return material("blue");
    if (type == u"business_price") return widgets::brandGreen();
    if (type == u"product" || type == u"supplier") return material("teal");
    if (type == u"order" || type == u"sales_order") return material("orange");
    if (type == u"payment") return material("purple");
    if (type == u"invoice") return material("green");
    if (type == u"rfq") return material("indigo");
    if (type == u"quotation") return material("deepOrange");
    if (type == u"grn") return material("cyan");
    if (type == u"library_item") return material("brown");
    return material("grey");
}

QColor SearchResultTile::orderStatusColor(const QString& rawStatus) {
    using search_result_tile_parts::material;
    // Lower-casing makes the match ignore case, so Pending and PENDING both give orange. Statuses
    // not listed below, including the placeholder buildOrder uses for a missing one, end up grey.
    const QString s = rawStatus.toLower();
    if (s == u"pending") return material("orange");
    if (s == u"accepted") return material("blue");
    if (s == u"processing") return material("purple");
    if (s == u"delivery_assigned") return material("teal");
    if (s == u"delivering") return material("deepOrange");
    if (s == u"completed") return material("green");
    if (s == u"cancelled" || s == u"rejected") return material("red");
    return material("grey");
}

// An order counts as paid when its payments with a paid status add up to the grand total. For a
// total of 100, paid amounts of 60 and 40 are enough, while 60 paid and 40 pending are not.
bool SearchResultTile::orderIsPaid(const nlohmann::ordered_json& order) {
    const double total = lenient::doubleAt(order, "grand_total");
    // A zero or negative total is reported as unpaid, even though no payment would be needed to
    // reach it.
    if (total <= 0) return false;
    double paid = 0;
    const auto& payments = lenient::at(order, "payments");
    if (payments.is_array())
        for (const auto& p : payments)
            if (PaymentStatus::isPaid(lenient::textAt(p, "status"))) paid += lenient::doubleAt(p, "amount");
    // The margin of 0.01 absorbs rounding from adding doubles, so a sum a hair under the total
    // still passes.
    return paid >= total - 0.01;
}

namespace {
// The open business's currency code, for hits that carry none.
QString searchCurrency() {
    // No widget is at hand in this static path, so the entities are looked up without one. If
    // there are none, a null business is handed on to MoneyText.
    EntityManagement* e = entitiesOf(nullptr);
    const auto business = e ? e->getCurrentBusiness() : nullptr;
    return MoneyText::currencyOf(business.get());
}
}  // namespace

// The sign comes from the is_deduction flag and is put in front of the formatted amount. A payment
// without an amount gives + 0.00 or - 0.00 with no currency.
QString SearchResultTile::paymentAmountText(const nlohmann::ordered_json& payment) {
    const bool deduction = lenient::boolAt(payment, "is_deduction");
    const QString sign = deduction ? QStringLiteral("- ") : QStringLiteral("+ ");
    const auto amount = lenient::optDoubleAt(payment, "amount");
    if (!amount) return sign + QStringLiteral("0.00");
    const auto& currency = lenient::at(payment, "currency");
    // A currency stored as an object supplies its own symbol. Any other form, or none, uses the
    // open business's currency.
    if (currency.is_object()) {
        const QString symbol = lenient::textAt(currency, "symbol");
        return sign + MoneyText::of(*amount, symbol, MoneyText::Format{2, false, false, false});
    }
    return sign + MoneyText::of(*amount, searchCurrency(), MoneyText::cents());
}

// Builds the band above a group. One base colour gives the text, the icon and the count badge,
// with a 10 percent tint as fill and a 30 percent tint for the bottom rule.
QWidget* SearchResultTile::sectionHeader(const QString& type, int count, QWidget* parent) {
    using namespace search_result_tile_parts;
    auto band = new QFrame(parent);
    band->setObjectName(QStringLiteral("searchSectionHeader"));
    band->setProperty("resultType", type);
    const QColor c = typeColor(type);
    QColor fill = c, rule = c;
    fill.setAlphaF(0.1);
    rule.setAlphaF(0.3);
    // The selector names the band, so the fill and the border do not spread to the labels inside
    // it.
    band->setStyleSheet(QStringLiteral("#searchSectionHeader { background: %1; border-bottom: 1px solid %2; }")
                            .arg(fill.name(QColor::HexArgb), rule.name(QColor::HexArgb)));
    auto row = new QHBoxLayout(band);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    row->addWidget(glyphLabel(typeGlyph(type), c, 18, band));
    auto label = text(sectionLabel(type), band, 0, true, c);
    label->setObjectName(QStringLiteral("searchSectionLabel"));
    row->addWidget(label, 1);
    auto n = badge(QString::number(count), c, band);
    n->setObjectName(QStringLiteral("searchSectionCount"));
    row->addWidget(n);
    return band;
}

// The column made here must be a QVBoxLayout and exist before any builder runs, because the
// builders cast layout() to that type and add their row to it.
SearchResultTile::SearchResultTile(const SearchResult& hit, SearchMode mode, std::function<void()> onTap,
                                   QWidget* parent)
    : QFrame(parent), hit_(hit), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("searchResultTile"));
    setProperty("resultType", hit.resultType);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (hit.resultType == u"business_price") {
        // The callback is passed on as onTap_, since the onTap parameter has already been moved
        // from. The manage flag is true in navigate mode and false in select mode.
        PageArgs args{{QStringLiteral("json"), QString::fromStdString(hit.raw().dump())},
                      {QStringLiteral("manage"), mode == SearchMode::navigate},
                      {QStringLiteral("onTap"), QVariant::fromValue(PageAction(onTap_))}};
        // The factory may return no widget for this page name, and the generic tile then takes its
        // place.
        if (QWidget* card = PageFactory::createOptional(pages::kSingleBusinessPrice, args)) {
            column->addWidget(card);
            return;
        }
        buildGeneric();
    } else if (hit.resultType == u"business_user") {
        // Raw data that does not parse as a member also ends in the generic tile.
        if (auto member = BusinessUser::fromJson(hit.raw())) {
            // An offline hit's stored form holds only ids: the card shows the hit's name.
            if (!hit.raw().contains("name") && !hit.name.isEmpty()) member->name = hit.name;
            column->addWidget(new SingleBusinessUser(std::make_shared<const BusinessUser>(std::move(*member)), false,
                                                     onTap_, this));
            return;
        }
        buildGeneric();
    } else if (hit.resultType == u"order") {
        buildOrder();
    } else if (hit.resultType == u"payment") {
        buildPayment();
    } else {
        buildGeneric();
    }
}

// The layout that needs nothing type-specific: picture or icon, name, and a subtitle given to
// ElidedLabel with a limit of 3.
void SearchResultTile::buildGeneric() {
    using namespace search_result_tile_parts;
    auto row = new QHBoxLayout;
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(14);
    row->addWidget(leading(hit_, this), 0, Qt::AlignTop);
    auto column = new QVBoxLayout;
    column->setSpacing(2);
    auto title = text(hit_.name, this, 0, true);
    title->setObjectName(QStringLiteral("searchTileTitle"));
    column->addWidget(title);
    auto sub = new ElidedLabel(hit_.getSubtitle(), 3, this);
    sub->setObjectName(QStringLiteral("searchTileSubtitle"));
    column->addWidget(sub);
    row->addLayout(column, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void SearchResultTile::buildOrder() {
    using namespace search_result_tile_parts;
    const Json& o = hit_.raw();
    // A missing status reads as unknown, which gives a grey square and an UNKNOWN badge.
    const QString status = lenient::optTextAt(o, "status").value_or(QStringLiteral("unknown"));
    const QColor c = orderStatusColor(status);
    auto row = new QHBoxLayout;
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto square = new QLabel(this);
    square->setFixedSize(40, 40);
    square->setAlignment(Qt::AlignCenter);
    QColor tint = c;
    tint.setAlphaF(0.15);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
    square->setPixmap(icons::pixmap(icons::Glyph::Receipt, c, 22));
    row->addWidget(square);
    auto column = new QVBoxLayout;
    column->setSpacing(2);
    auto top = new QHBoxLayout;
    top->setSpacing(8);
    const QString number = lenient::optTextAt(o, "order_number").value_or(QStringLiteral("N/A"));
    auto title = text(u'#' + number, this, 0, true);
    title->setObjectName(QStringLiteral("searchTileTitle"));
    top->addWidget(title);
    // The badge text is made from a copy, because replace changes the string in place and status
    // is const. For example, delivery_assigned becomes DELIVERY ASSIGNED.
    top->addWidget(badge(QString(status).replace(u'_', u' ').toUpper(), c, this));
    top->addStretch(1);
    column->addLayout(top);
    const QString when = relativeTime(lenient::at(o, "created_at"));
    if (!when.isEmpty()) column->addWidget(text(when, this, 9, false, QColor(0x75, 0x75, 0x75)));
    const double total = lenient::doubleAt(o, "grand_total");
    // The order's own currency, else the open business's.
    const QString code = MoneyText::currency(lenient::textAt(lenient::at(o, "currency"), "code"), searchCurrency());
    column->addWidget(text(MoneyText::of(total, code), this, 0, true, widgets::brandGreen()));
    row->addLayout(column, 1);
    // The tick or clock reflects the payments and is independent of the order status, so a
    // completed order can still show the clock.
    const bool paid = orderIsPaid(o);
    row->addWidget(glyphLabel(paid ? icons::Glyph::SuccessCircle : icons::Glyph::Clock,
                             paid ? material("green") : material("orange"), 22, this));
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void SearchResultTile::buildPayment() {
    using namespace search_result_tile_parts;
    const Json& p = hit_.raw();
    // A payment without a status is treated as pending, for both the colour and the text of its
    // badge.
    const QString status = lenient::optTextAt(p, "status").value_or(QStringLiteral("pending")).toLower();
    const bool deduction = lenient::boolAt(p, "is_deduction");
    QColor statusColor = material("grey");
    switch (PaymentStatus::of(status)) {
    case PaymentStatus::State::paid: statusColor = material("green"); break;
    case PaymentStatus::State::pending: statusColor = material("orange"); break;
    case PaymentStatus::State::failed: statusColor = material("red"); break;
    case PaymentStatus::State::other: break;
    }
    // Two colours are in play: this one follows the direction of the money and tints the icon and
    // amount, while statusColor tints the badge. A paid deduction has a red amount and a green
    // badge reading DEDUCTION.
    const QColor c = deduction ? material("red") : material("green");
    auto row = new QHBoxLayout;
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(glyphLabel(deduction ? icons::Glyph::Minus : icons::Glyph::Plus, c, 24, this));
    auto column = new QVBoxLayout;
    column->setSpacing(2);
    const QString reason = lenient::textAt(p, "reason");
    auto title = text(reason.isEmpty() ? QStringLiteral("Payment") : reason, this, 0, true);
    title->setObjectName(QStringLiteral("searchTileTitle"));
    column->addWidget(title);
    // The second line prefers the payer's name, falls back to the payment reference, and is left
    // out when both are empty.
    QString second = lenient::textAt(p, "payer_name");
    if (second.isEmpty()) second = lenient::textAt(p, "payment_reference");
    if (!second.isEmpty()) column->addWidget(text(second, this, 9));
    const QString when = relativeTime(lenient::at(p, "created_at"));
    if (!when.isEmpty()) column->addWidget(text(when, this, 9, false, QColor(0x75, 0x75, 0x75)));
    row->addLayout(column, 1);
    auto right = new QVBoxLayout;
    right->setSpacing(4);
    auto amount = text(paymentAmountText(p), this, 0, true, c);
    amount->setObjectName(QStringLiteral("searchPaymentAmount"));
    right->addWidget(amount, 0, Qt::AlignRight);
    right->addWidget(badge(deduction ? QStringLiteral("DEDUCTION") : status.toUpper(), statusColor, this), 0,
                     Qt::AlignRight);
    row->addLayout(right);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void SearchResultTile::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // the bounds test lets a user cancel by dragging away. The callback comes last because it may
    // close the page this tile belongs to.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace app
