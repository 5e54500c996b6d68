/*
 * Measures, hit-tests and paints a listing in two shapes, a wide card and a grid tile. Each shape
 * has a layout function that turns a rectangle and a ListingLook into named rectangles, and the
 * height, button, press and paint functions call it afresh instead of storing anything. A press
 * therefore lands on what was drawn as long as both get the same rectangle, look and font. The
 * card works out its own height from its texts and width, while the tile fits its parts into the
 * height it is given. Both painters share the colours, glyphs and font helpers.
 */
#include "business_price/ui/shared/listing_card_look.h"

#include "business_price/business_price.h"
#include "business_price/listing_texts.h"
#include "language/locale_controller.h"
#include "products/product_model.h"
#include "services_and_utils/support/text_service.h"
#include "theming/icons.h"
#include "widgets/thumbnail.h"
#include "theming/widget_colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace app {
namespace listing_card_geometry {

constexpr qreal kPad = 12;
constexpr qreal kThumb = 80;
constexpr qreal kGap = 10;  // below each card
// Width set aside at the right edge for the tick: the box takes 24 of it and 8 stay free between
// box and texts.
constexpr qreal kTick = 32;
// A card being deleted has this fixed height whatever its texts, so its row changes height when
// the deletion starts or ends.
constexpr qreal kDeletingHeight = 120;
const QColor kRed(0xF4, 0x43, 0x36);

QFont bold(const QFont& f) {
    QFont b = f;
    b.setBold(true);
    return b;
}
QFont scaled(const QFont& f, qreal factor, QFont::Weight weight = QFont::Normal, bool italic = false) {
    QFont s = f;
    // Never goes below 6 points: 10 at 0.85 gives 8.5, but 7 at 0.7 would give 4.9 and becomes 6.
    s.setPointSizeF(std::max<qreal>(6, f.pointSizeF() * factor));
    s.setWeight(weight);
    s.setItalic(italic);
    return s;
}

QString titleOf(const BusinessPrice& l) {
    return l.product ? CapExtension::capitalizeFirstOfEach(l.product->name) : QStringLiteral("Unknown Product");
}

// The faded line under the title: the product's description, else its barcode.
QString subtitleOf(const BusinessPrice& l) {
    if (!l.product) return {};
    // A description of blanks only counts as missing and the barcode takes its place. simplified()
    // also turns line breaks into spaces, which keeps the text on the single line reserved for it.
    if (l.product->description && !l.product->description->trimmed().isEmpty())
        return l.product->description->simplified();
    return l.product->barcode.value_or(QString());
}

icons::Glyph glyphOf(ListingAction a) {
    switch (a) {
    case ListingAction::sell: return icons::Glyph::PointOfSale;
    case ListingAction::stockIn: return icons::Glyph::ArrowDown;
    case ListingAction::edit: return icons::Glyph::Edit;
    case ListingAction::remove: return icons::Glyph::Delete;
    // Reached by actions that have no button of their own, such as tap and tick.
    default: return icons::Glyph::Info;
    }
}

QColor colorOf(ListingAction a) {
    switch (a) {
    case ListingAction::sell: return widgets::brandGreen();
    case ListingAction::stockIn: return QColor(0x00, 0x96, 0x88);
    case ListingAction::edit: return QColor(0x21, 0x96, 0xF3);
    case ListingAction::remove: return kRed;
    default: return Qt::gray;
    }
}

icons::Glyph chipGlyph(ListingChip::Kind k) {
    switch (k) {
    case ListingChip::Kind::approved: return icons::Glyph::Check;
    case ListingChip::Kind::rejected: return icons::Glyph::Close;
    case ListingChip::Kind::pendingReview: return icons::Glyph::Hourglass;
    case ListingChip::Kind::bundles: return icons::Glyph::Package;
    default: return icons::Glyph::Box;
    }
}

// The order here is the order of the buttons from left to right, and the card's layout, painting
// and press test all inherit it.
QList<ListingAction> barActions(const ListingLook& look) {
    QList<ListingAction> out;
    if (look.sell) out << ListingAction::sell;
    if (look.stockIn) out << ListingAction::stockIn;
    if (look.edit) out << ListingAction::edit;
    if (look.remove) out << ListingAction::remove;
    return out;
}

struct Chip {
    QRectF rect;
    ListingChip chip;
};

// The measured card. Rectangles are in the same coordinates as the rectangle passed to layout, not
// relative to the card. Parts that are not shown stay null or empty (subtitleText, unitText,
// chips, tick, bar, buttons), and the painter can test for that. `height` is the card plus the gap
// below it, so it is larger than card.height().
struct Card {
    QRectF card, body, thumb;
    qreal left = 0, right = 0;
    QRectF title, subtitle, priceTop, priceMain, unit;
    QString titleText, subtitleText, unitText;
    int titleLines = 1;
    QList<Chip> chips;
    QRectF tick, bar;
    QList<std::pair<ListingAction, QRectF>> buttons;
    qreal height = 0;
};

// Runs y down the text column, each part starting where the one before ended. look.listing is
// dereferenced without a check, so callers must rule out null first. Only the left, top and width
// of `rect` count; its height is ignored, which lets cardHeight pass 0.
Card layout(const QRectF& rect, const ListingLook& look, const QFont& font) {
    Card g;
    const BusinessPrice& l = *look.listing;
    const qreal width = rect.width();
    g.card = QRectF(rect.left(), rect.top(), width, 0);
    // Leaves before any text is measured, so a card being deleted has no chips, tick or buttons to
    // draw or press.
    if (look.deleting) {
        g.body = QRectF(rect.left(), rect.top(), width, kDeletingHeight);
        g.height = kDeletingHeight + kGap;
        g.card.setHeight(kDeletingHeight);
        return g;
    }
    g.thumb = QRectF(rect.left() + kPad, rect.top() + kPad, kThumb, kThumb);
    g.left = g.thumb.right() + kPad;
    // A card 360 wide at x 0 has its texts from 104 (12 + 80 + 12) to 316 with a tick, or to 348
    // without one.
    g.right = rect.right() - kPad - (look.showTick ? kTick : 0);
    // The floor keeps widths positive for eliding and wrapping on a very narrow card; the texts
    // may then reach past g.right.
    const qreal w = std::max<qreal>(40, g.right - g.left);
    qreal y = rect.top() + kPad;

    const QFontMetricsF tm(bold(font));
    g.titleText = titleOf(l);
    g.titleLines = tm.horizontalAdvance(g.titleText) > w ? 2 : 1;
    // A title wider than one line gets two, and is elided to a little less than two widths,
    // because word wrapping leaves part of the first line unused. With w 212 and an average
    // character of 7, that is 424 - 21 = 403.
    if (g.titleLines == 2) g.titleText = tm.elidedText(g.titleText, Qt::ElideRight, w * 2 - tm.averageCharWidth() * 3);
    g.title = QRectF(g.left, y, w, tm.lineSpacing() * g.titleLines);
    y = g.title.bottom() + 2;

    const QFont small = scaled(font, 0.85);
    const QFontMetricsF sm(small);
    g.subtitleText = subtitleOf(l);
    if (!g.subtitleText.isEmpty()) {
        // Measured in the italic font it is painted with, since the upright one has other widths
        // and the elided text could be cut off.
        g.subtitleText = QFontMetricsF(scaled(font, 0.85, QFont::Normal, true)).elidedText(g.subtitleText, Qt::ElideRight, w);
        g.subtitle = QRectF(g.left, y, w, sm.lineSpacing());
        y = g.subtitle.bottom() + 2;
    }
    const QFontMetricsF pm(bold(font));
    // A discount adds a row for the old price above the main one, making the card one small line
    // taller.
    if (l.isDiscounted) {
        g.priceTop = QRectF(g.left, y, w, sm.lineSpacing());
        y = g.priceTop.bottom();
    }
    g.priceMain = QRectF(g.left, y, w, pm.lineSpacing() + 2);
    y = g.priceMain.bottom() + 2;
    g.unitText = ListingTexts::perUnit(l);
    if (!g.unitText.isEmpty()) {
        g.unit = QRectF(g.left, y, w, sm.lineSpacing());
        y = g.unit.bottom() + 2;
    }
    const QFont chipFont = scaled(font, 0.8, QFont::DemiBold);
    const QFontMetricsF cm(chipFont);
    const qreal chipH = cm.height() + 6;
    qreal x = g.left;
    bool any = false;
    for (const ListingChip& c : ListingTexts::chips(l, look.management, look.restaurant)) {
        // Icon, gaps and margins take 30 beside the text. The width stops at the column width w,
        // and paintChip elides whatever no longer fits.
        const qreal cw = std::min(w, 12 + 4 + cm.horizontalAdvance(c.text) + 14);
        // The first chip never wraps, even if it fills the column. With w 212 and chips of 100, 90
        // and 60, the second ends at 196, the third would end at 262 and so starts a new row.
        if (any && x + cw > g.left + w) {
            x = g.left;
            y += chipH + 6;
        }
        if (!any) y += 4;
        g.chips.append({QRectF(x, y, cw, chipH), c});
        x += cw + 6;
        any = true;
    }
    // Inside the loop y is the top of the current chip row, so the last row's height is added only
    // here, and not at all without chips.
    if (any) y += chipH;
    // The body is never shorter than the picture with its padding, 12 + 80 + 12 = 104, however few
    // texts there are.
    const qreal bodyBottom = std::max(g.thumb.bottom(), y) + kPad;
    g.body = QRectF(rect.left(), rect.top(), width, bodyBottom - rect.top());
    if (look.showTick) g.tick = QRectF(rect.right() - kPad - 24, g.body.center().y() - 12, 24, 24);

    qreal bottom = bodyBottom;
    const QList<ListingAction> actions = barActions(look);
    // Without an action bar g.bar stays null and g.buttons empty, and the card ends with its body.
    if (look.actionBar && !actions.isEmpty()) {
        const QFontMetricsF bm(scaled(font, 0.9, QFont::DemiBold));
        // Buttons aligned to the end, 8 apart, wrapping with 4 between rows.
        QList<QList<std::pair<ListingAction, qreal>>> rows(1);
        qreal rowWidth = 0;
        const qreal avail = width - 2 * kPad;
        for (ListingAction a : actions) {
            const qreal bw = 18 + 6 + bm.horizontalAdvance(ListingCardLook::actionLabel(a)) + 16;
            // The gap of 8 counts only between buttons. With 336 available, widths 90, 110 and 80
            // fill 296; another 90 would need 394 and starts a new row.
            if (!rows.last().isEmpty() && rowWidth + 8 + bw > avail) {
                rows.append(QList<std::pair<ListingAction, qreal>>());
                rowWidth = 0;
            }
            rowWidth += (rows.last().isEmpty() ? 0 : 8) + bw;
            rows.last().append(std::make_pair(a, bw));
        }
        const qreal bh = 32;
        qreal by = bodyBottom + 6;
        for (const auto& row : rows) {
            qreal total = 0;
            for (const auto& [a, bw] : row) total += bw;
            total += 8 * (row.size() - 1);
            // Each row is placed from its own total, so rows of different width share the same
            // right edge. The row of 296 above starts at 360 - 12 - 296 = 52 on a card 360 wide.
            qreal bx = rect.right() - kPad - total;
            for (const auto& [a, bw] : row) {
                g.buttons.append({a, QRectF(bx, by, bw, bh)});
                bx += bw + 8;
            }
            by += bh + 4;
        }
        // Takes back the gap added after the last row and puts 6 below it: one row gives 6 + 32 +
        // 6 = 44, two give 80.
        g.bar = QRectF(rect.left(), bodyBottom, width, by - 4 + 6 - bodyBottom);
        bottom = g.bar.bottom();
    }
    g.card.setHeight(bottom - rect.top());
    g.height = g.card.height() + kGap;
    return g;
}

void paintChip(QPainter& p, const Chip& c, const QFont& font) {
    QColor color = QColor::fromRgba(c.chip.argb);
    QColor fill = color;
    fill.setAlphaF(0.15);
    QColor border = color;
    border.setAlphaF(0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(c.rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.drawPixmap(QPointF(c.rect.left() + 6, c.rect.center().y() - 6), icons::pixmap(chipGlyph(c.chip.kind), color, 12));
    p.setFont(font);
    p.setPen(color);
    // Text starts after the icon (6 + 12 and a gap of 4) and stops 6 before the edge. That uses 28
    // of the 30 that layout allowed, so a chip with its full width is not elided.
    const QRectF text = c.rect.adjusted(22, 0, -6, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(font).elidedText(c.chip.text, Qt::ElideRight, text.width()));
}

// "2,000.0" then " UGX" in a smaller font, from x; returns the end.
qreal paintAmount(QPainter& p, qreal x, const QRectF& row, const QString& amount, const QString& code,
                  const QFont& amountFont, const QFont& codeFont, const QColor& color, bool struck) {
    QFont af = amountFont;
    af.setStrikeOut(struck);
    QFont cf = codeFont;
    cf.setStrikeOut(struck);
    p.setPen(color);
    p.setFont(af);
    // Advances by the measured width, while the rectangle drawn into is 2 wider so that rounding
    // does not clip the last digit.
    const qreal aw = QFontMetricsF(af).horizontalAdvance(amount);
    p.drawText(QRectF(x, row.top(), aw + 2, row.height()), Qt::AlignLeft | Qt::AlignVCenter, amount);
    x += aw;
    if (!code.isEmpty()) {
        p.setFont(cf);
        // The space belongs to the code's text, so it is measured, and struck through, in the
        // code's smaller font.
        const QString text = QLatin1Char(' ') + code;
        const qreal cw = QFontMetricsF(cf).horizontalAdvance(text);
        p.drawText(QRectF(x, row.top(), cw + 2, row.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += cw;
    }
    return x;
}

void paintCheck(QPainter& p, const QRectF& box, bool checked, const QPalette& pal) {
    p.setPen(QPen(checked ? widgets::brandGreen() : pal.color(QPalette::Mid), 2));
    p.setBrush(checked ? widgets::brandGreen() : Qt::transparent);
    p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 4, 4);
    if (checked) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The check mark is placed for a box of 24: its points fall at (7, 12), (10.5, 16) and
        // (17, 8), inside the inset square.
        p.drawPolyline(QPolygonF({QPointF(box.left() + 7, box.center().y()), QPointF(box.left() + 10.5, box.bottom() - 8),
                                  QPointF(box.right() - 7, box.top() + 8)}));
    }
}

}  // namespace listing_card_geometry

// The card's layout measures these texts and its painter draws them, so button widths follow the
// current language. Actions without a button give an empty text.
QString ListingCardLook::actionLabel(ListingAction a) {
    const auto& t = translation();
    switch (a) {
    case ListingAction::sell: return t.sell();
    case ListingAction::stockIn: return t.stockIn();
    case ListingAction::edit: return t.edit();
    case ListingAction::remove: return t.delete_();
    default: return {};
    }
}

// Rounded up so that a fractional line height does not cut the card, and the gap below is
// included: a card being deleted gives 130. The result depends on the width, the font and the
// look, so a stored height is stale once one of them changes.
int ListingCardLook::cardHeight(const ListingLook& look, int width, const QFont& font) {
    if (!look.listing) return 0;
    return int(std::ceil(listing_card_geometry::layout(QRectF(0, 0, width, 0), look, font).height));
}

QList<std::pair<ListingAction, QRect>> ListingCardLook::cardButtons(const QRect& rect, const ListingLook& look,
                                                                    const QFont& font) {
    QList<std::pair<ListingAction, QRect>> out;
    if (!look.listing) return out;
    // toAlignedRect grows to whole pixels, so these rectangles can be slightly larger than the
    // ones cardActionAt tests.
    for (const auto& [a, r] : listing_card_geometry::layout(rect, look, font).buttons) out.append({a, r.toAlignedRect()});
    return out;
}

ListingAction ListingCardLook::cardActionAt(const QRect& rect, const ListingLook& look, const QFont& font, const QPoint& pos) {
    if (!look.listing || look.deleting) return ListingAction::none;
    const auto g = listing_card_geometry::layout(rect, look, font);
    // Buttons and tick come before the tap because they lie inside the card, which would otherwise
    // claim the press.
    for (const auto& [a, r] : g.buttons)
        if (r.contains(pos)) return a;
    if (look.showTick && g.tick.contains(pos)) return ListingAction::tick;
    // The space between the buttons answers nothing, so a near miss does not open the card. The
    // gap below the card lies outside g.card and gives none as well.
    if (g.card.contains(pos) && !g.bar.contains(pos)) return ListingAction::tap;
    return ListingAction::none;
}

QString ListingCardLook::tilePriceText(const BusinessPrice& l, const QString& businessCurrency) {
    // What the cart charges for one unit.
    return ListingTexts::amountWithCode(l.sellingPrice(), ListingTexts::currency(l, businessCurrency));
}

// Gives the texts in the order they are painted, with the title in full where the painter may
// elide it. The faded line under the title is not among them.
QStringList ListingCardLook::cardTexts(const ListingLook& look) {
    QStringList out;
    if (!look.listing) return out;
    const BusinessPrice& l = *look.listing;
    out << listing_card_geometry::titleOf(l);
    const QString code = ListingTexts::currency(l, look.businessCurrency);
    auto withCode = [&](double v) { return ListingTexts::amountWithCode(v, code); };
    if (l.isDiscounted) out << withCode(l.price) << withCode(l.discountedPrice) << translation().sale();
    else out << withCode(l.price);
    if (const QString unit = ListingTexts::perUnit(l); !unit.isEmpty()) out << unit;
    for (const ListingChip& c : ListingTexts::chips(l, look.management, look.restaurant)) out << c.text;
    return out;
}

void ListingCardLook::paintCard(QPainter& p, const QRect& rect, const ListingLook& look, const QPalette& pal,
                                const QFont& font, QWidget* repaintTarget) {
    using namespace listing_card_geometry;
    if (!look.listing) return;
    const BusinessPrice& l = *look.listing;
    // The painter positions by this layout alone; moving a part here but not in layout would part
    // the drawing from the press areas.
    const listing_card_geometry::Card g = layout(rect, look, font);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow, then the card.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 14));
    p.drawRoundedRect(g.card.translated(0, 2), 16, 16);
    QColor fill = pal.color(QPalette::Base);
    if (look.selected) {
        QColor tint = widgets::brandGreen();
        tint.setAlphaF(0.12);
        // The tint is mostly transparent, so the plain base goes under it; otherwise the shadow
        // would show through a selected card.
        p.setBrush(fill);
        p.drawRoundedRect(g.card, 16, 16);
        fill = tint;
    }
    p.setPen(look.selected ? QPen(widgets::brandGreen(), 2) : QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.setBrush(fill);
    p.drawRoundedRect(g.card.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    if (look.deleting) {
        p.setPen(QPen(widgets::brandGreen(), 3, Qt::SolidLine, Qt::RoundCap));
        const QRectF arc(g.card.center().x() - 14, g.card.center().y() - 14, 28, 28);
        // Qt counts sixteenths of a degree, with negative spans clockwise: three quarters of a
        // circle starting from the top.
        p.drawArc(arc, 90 * 16, -270 * 16);
        p.restore();
        return;
    }
    // The picture on a tinted tile, else a shopping bag.
    QColor tile = widgets::brandGreen();
    tile.setAlphaF(0.10);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(g.thumb, 12, 12);
    const QString picture = l.thumbnail();
    if (!picture.isEmpty()) {
        paintThumbnail(p, g.thumb, picture, icons::Glyph::ShoppingBag, 12, repaintTarget);
    } else {
        QColor bag = widgets::brandGreen();
        bag.setAlphaF(0.5);
        p.drawPixmap(QPointF(g.thumb.center().x() - 18, g.thumb.center().y() - 18), icons::pixmap(icons::Glyph::ShoppingBag, bag, 36));
    }
    const QColor text = pal.color(QPalette::Text);
    QColor faded = text;
    faded.setAlphaF(0.6);
    p.setFont(bold(font));
    p.setPen(text);
    p.drawText(g.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, g.titleText);
    if (!g.subtitleText.isEmpty()) {
        p.setFont(scaled(font, 0.85, QFont::Normal, true));
        p.setPen(faded);
        p.drawText(g.subtitle, Qt::AlignLeft | Qt::AlignVCenter, g.subtitleText);
    }
    const QString code = ListingTexts::currency(l, look.businessCurrency);
    const QFont small = scaled(font, 0.85);
    if (l.isDiscounted) {
        paintAmount(p, g.left, g.priceTop, ListingTexts::amount(l.price), code, small, small, faded, true);
        // The end of the amount is kept because the sale badge follows it 8 further on, wherever a
        // longer or shorter price stops.
        const qreal end = paintAmount(p, g.left, g.priceMain, ListingTexts::amount(l.discountedPrice), code, bold(font),
                                      scaled(font, 0.9, QFont::DemiBold), kRed, false);
        QFont badgeFont = scaled(font, 0.7, QFont::Bold);
        const QString sale = translation().sale();
        const QFontMetricsF bm(badgeFont);
        // Leaves 6 at each side of the word and 2 above and below, centred on the price row.
        const QRectF badge(end + 8, g.priceMain.center().y() - bm.height() / 2 - 2, bm.horizontalAdvance(sale) + 12, bm.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRoundedRect(badge, 6, 6);
        p.setFont(badgeFont);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, sale);
    } else {
        paintAmount(p, g.left, g.priceMain, ListingTexts::amount(l.price), code, bold(font),
                    scaled(font, 0.9, QFont::DemiBold), widgets::brandGreen(), false);
    }
    if (!g.unitText.isEmpty()) {
        p.setFont(small);
        p.setPen(faded);
        p.drawText(g.unit, Qt::AlignLeft | Qt::AlignVCenter, g.unitText);
    }
    const QFont chipFont = scaled(font, 0.8, QFont::DemiBold);
    for (const Chip& c : g.chips) paintChip(p, c, chipFont);
    // The tick shows inCart, while the border and tint of the card show `selected`; the two are
    // independent.
    if (look.showTick) paintCheck(p, g.tick, look.inCart, pal);
    if (!g.bar.isNull() && !g.buttons.isEmpty()) {
        QPainterPath bar;
        bar.addRoundedRect(g.card.adjusted(1, 1, -1, -1), 15, 15);
        QPainterPath band;
        band.addRect(g.bar);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF5, 0xF5, 0xF5));
        // Intersecting with the card's rounded shape gives the band the card's lower corners; the
        // inset of 1 leaves the border visible.
        p.drawPath(bar.intersected(band));
        const QFont bf = scaled(font, 0.9, QFont::DemiBold);
        p.setFont(bf);
        for (const auto& [a, r] : g.buttons) {
            const QColor c = colorOf(a);
            p.drawPixmap(QPointF(r.left() + 8, r.center().y() - 9), icons::pixmap(glyphOf(a), c, 18));
            p.setPen(c);
            // Starts 6 after the icon, which covers 8 to 26. Layout allowed 40 beside the label
            // and 36 are used here.
            p.drawText(r.adjusted(32, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, actionLabel(a));
        }
    }
    p.restore();
}

// ---- tiles ----

namespace listing_tile_geometry {

// The measured tile; `unit`, `bar` and `strip` stay null when they are not shown.
struct Tile {
    QRectF tile, image, name, price, unit, bar, strip;
    QList<std::pair<ListingAction, QRectF>> buttons;
};

// Unlike the card, works down from a given height: the texts and bars take what they need and the
// picture gets the rest. Accepts a null listing, which only means no unit line.
Tile layout(const QRectF& rect, const ListingLook& look) {
    Tile t;
    t.tile = rect.adjusted(4, 4, -4, -4);
    const qreal line = 20;
    // Two lines with margins take 56, and a unit line makes it 72. This sum has to match the steps
    // of y below, or the texts run into the bar or strip.
    qreal textArea = 8 + line + line + (look.listing && !ListingTexts::perUnit(*look.listing).isEmpty() ? line - 4 : 0) + 8;
    QList<ListingAction> actions;
    if (look.management) {
        if (look.sell) actions << ListingAction::sell;
        if (look.stockIn) actions << ListingAction::stockIn;
        if (look.edit) actions << ListingAction::edit;
        if (look.remove) actions << ListingAction::remove;
        textArea += 34;
    }
    // The cart strip appears only outside management, where the button bar takes the bottom
    // instead.
    const bool strip = !look.management && look.inCart;
    if (strip) textArea += 24;
    // A rectangle 220 high gives a tile of 212. With a unit line the picture gets 140, or 106 with
    // the button bar, or 116 with the cart strip. It never drops below 24, so on a very short tile
    // the texts run past the bottom.
    const qreal imageH = std::max<qreal>(24, t.tile.height() - textArea);
    t.image = QRectF(t.tile.left(), t.tile.top(), t.tile.width(), imageH);
    qreal y = t.image.bottom() + 8;
    t.name = QRectF(t.tile.left() + 8, y, t.tile.width() - 16, line);
    y += line;
    t.price = QRectF(t.tile.left() + 8, y, t.tile.width() - 16, line);
    y += line;
    if (look.listing && !ListingTexts::perUnit(*look.listing).isEmpty()) {
        t.unit = QRectF(t.tile.left() + 8, y - 2, t.tile.width() - 16, line - 4);
        y += line - 4;
    }
    if (look.management) {
        t.bar = QRectF(t.tile.left(), t.tile.bottom() - 34 - (strip ? 24 : 0), t.tile.width(), 34);
        const qreal bw = 30;
        // Four buttons take 4 * 30 + 3 * 4 = 132, centred in the bar. The lower bound of 0 covers
        // a bar without actions, which would otherwise count a gap of -4.
        const qreal total = actions.size() * bw + std::max<qsizetype>(0, actions.size() - 1) * 4;
        qreal x = t.bar.center().x() - total / 2;
        for (ListingAction a : actions) {
            t.buttons.append({a, QRectF(x, t.bar.top() + 2, bw, 30)});
            x += bw + 4;
        }
    }
    if (strip) t.strip = QRectF(t.tile.left(), t.tile.bottom() - 24, t.tile.width(), 24);
    return t;
}

}  // namespace listing_tile_geometry

QList<std::pair<ListingAction, QRect>> ListingCardLook::tileButtons(const QRect& rect, const ListingLook& look) {
    QList<std::pair<ListingAction, QRect>> out;
    for (const auto& [a, r] : listing_tile_geometry::layout(rect, look).buttons) out.append({a, r.toAlignedRect()});
    return out;
}

ListingAction ListingCardLook::tileActionAt(const QRect& rect, const ListingLook& look, const QPoint& pos) {
    if (!look.listing || look.deleting) return ListingAction::none;
    const auto t = listing_tile_geometry::layout(rect, look);
    for (const auto& [a, r] : t.buttons)
        if (r.contains(pos)) return a;
    // As on the card, the bar around the buttons takes no press; the cart strip does count as part
    // of the tile.
    if (t.tile.contains(pos) && !t.bar.contains(pos)) return ListingAction::tap;
    return ListingAction::none;
}

void ListingCardLook::paintTile(QPainter& p, const QRect& rect, const ListingLook& look, const QPalette& pal,
                                const QFont& font, QWidget* repaintTarget) {
    using namespace listing_card_geometry;
    if (!look.listing) return;
    const BusinessPrice& l = *look.listing;
    const auto t = listing_tile_geometry::layout(rect, look);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = pal.color(QPalette::Base);
    // As on a selected card, the opaque base goes under the translucent tint.
    if (look.inCart) {
        QColor tint = widgets::brandGreen();
        tint.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(t.tile, 12, 12);
        fill = tint;
    }
    p.setPen(look.inCart ? QPen(widgets::brandGreen(), 2) : QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.setBrush(fill);
    p.drawRoundedRect(t.tile.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (look.deleting) {
        p.setPen(QPen(widgets::brandGreen(), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(t.tile.center().x() - 14, t.tile.center().y() - 14, 28, 28), 90 * 16, -270 * 16);
        p.restore();
        return;
    }
    // The picture fills the top, its upper corners rounded with the tile.
    QPainterPath clip;
    clip.addRoundedRect(t.tile.adjusted(1, 1, -1, -1), 11, 11);
    QPainterPath top;
    top.addRect(t.image.adjusted(1, 1, -1, 0));
    p.save();
    // The clip joins the tile's rounded shape with the picture's area, so only the upper corners
    // are rounded. The inner save and restore keep it from cutting off the texts drawn afterwards.
    p.setClipPath(clip.intersected(top));
    const QString picture = l.thumbnail();
    const QPixmap pm = picture.isEmpty() ? QPixmap() : loadRecordPicture(picture, repaintTarget);
    if (!pm.isNull()) {
        // Scales until the area is covered and centres the result, leaving the overflow to the
        // clip: a picture of 400 x 200 in an area of 100 x 100 becomes 200 x 100 and loses 50 at
        // each side.
        const QSizeF scaledSize = QSizeF(pm.size()).scaled(t.image.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(t.image.center().x() - scaledSize.width() / 2, t.image.center().y() - scaledSize.height() / 2,
                            scaledSize.width(), scaledSize.height());
        p.drawPixmap(target, pm, QRectF(pm.rect()));
    } else {
        p.fillRect(t.image, QColor(0xEE, 0xEE, 0xEE));
        // The placeholder takes half the area's height, up to 40: an area 60 high gets an icon of
        // 30.
        const int size = int(std::min<qreal>(40, t.image.height() * 0.5));
        p.drawPixmap(QPointF(t.image.center().x() - size / 2.0, t.image.center().y() - size / 2.0),
                     icons::pixmap(icons::Glyph::Image, QColor(0x9E, 0x9E, 0x9E), size));
    }
    p.restore();
    const QFont nameFont = bold(font);
    p.setFont(nameFont);
    p.setPen(pal.color(QPalette::Text));
    p.drawText(t.name, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(nameFont).elidedText(l.product ? l.product->name : QStringLiteral("Unknown Product"),
                                                  Qt::ElideRight, t.name.width()));
    const QFont priceFont = scaled(font, 0.95, QFont::DemiBold);
    p.setFont(priceFont);
    p.setPen(widgets::brandGreen());
    p.drawText(t.price, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(priceFont).elidedText(tilePriceText(l, look.businessCurrency), Qt::ElideRight, t.price.width()));
    if (!t.unit.isNull()) {
        const QFont small = scaled(font, 0.8);
        p.setFont(small);
        p.setPen(QColor(0x75, 0x75, 0x75));
        p.drawText(t.unit, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(small).elidedText(ListingTexts::perUnit(l), Qt::ElideRight, t.unit.width()));
    }
    // Tile buttons show an icon only, so their width is fixed and layout needs no font.
    for (const auto& [a, r] : t.buttons) {
        QColor c = colorOf(a);
        QColor bg = c;
        bg.setAlphaF(0.10);
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 8, 8);
        p.drawPixmap(QPointF(r.center().x() - 9, r.center().y() - 9), icons::pixmap(glyphOf(a), c, 18));
    }
    if (!t.strip.isNull()) {
        QPainterPath bottom;
        bottom.addRect(t.strip);
        p.setPen(Qt::NoPen);
        p.setBrush(widgets::brandGreen());
        // Reuses the tile's rounded path, this time for the lower corners.
        p.drawPath(clip.intersected(bottom));
        p.drawPixmap(QPointF(t.strip.center().x() - 9, t.strip.center().y() - 9), icons::pixmap(icons::Glyph::Check, Qt::white, 18));
    }
    p.restore();
}

}  // namespace app
