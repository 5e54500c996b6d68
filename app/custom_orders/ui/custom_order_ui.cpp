/*
 * Draws the icons and builds the small widgets the custom order screens are put together from, and
 * answers which business and rights apply at a given widget. An icon name goes to coIcon, which
 * pairs the hand-drawn glyphs with a glyph of the shared set; the label builders then put the
 * resulting pixmap on a QLabel. Tints come from coRgba, so a chip or an icon square gets its text
 * or icon and its background from one colour. The builders hand their widgets to the given parent
 * and keep no pointer to them; the one thing held between calls is a constant table of names.
 */
#include "custom_orders/ui/custom_order_ui.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "custom_orders/models/custom_order_model.h"
#include "payments/models/payment_display.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/no_right_view.h"
#include "widgets/screen_context.h"

#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app::custom_order_ui {

namespace {

// Icons the shared set lacks, drawn on a 1 x 1 grid.
bool drawCustomOrderGlyph(QPainter& p, const QString& name, qreal s) {
    // Turns grid fractions into painter units: with s = 20, pt(0.5, 0.24) is (10, 4.8). One set of
    // numbers thus serves each icon size.
    auto pt = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    auto rect = [s](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * s, y * s, w * s, h * s); };
    if (name == QLatin1String("folder_star")) {
        p.drawPolygon(QPolygonF({pt(0.10, 0.24), pt(0.40, 0.24), pt(0.48, 0.32), pt(0.90, 0.32), pt(0.90, 0.82), pt(0.10, 0.82)}));
        // Ten points, 36 degrees apart, alternate between an outer radius of 0.18 and an inner one
        // of 0.08, which gives five tips. The start at -90 degrees puts the first tip straight up,
        // because y grows downwards: i = 0 lands on (0.5, 0.58 - 0.18) = (0.5, 0.40).
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            const qreal r = (i % 2 ? 0.08 : 0.18);
            star << pt(0.5 + r * std::cos(a), 0.58 + r * std::sin(a));
        }
        p.drawPolygon(star);
    } else if (name == QLatin1String("attach_file")) {
        p.drawLine(pt(0.62, 0.30), pt(0.62, 0.70));
        // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 180 degrees gives the lower half of the ellipse, whose ends at y = 0.70 meet
        // the lines on both sides; the later arc starts at 0 and gives the upper half, with its
        // ends at y = 0.22.
        p.drawArc(rect(0.38, 0.58, 0.24, 0.24), 180 * 16, 180 * 16);
        p.drawLine(pt(0.38, 0.70), pt(0.38, 0.22));
        p.drawArc(rect(0.38, 0.10, 0.32, 0.24), 0, 180 * 16);
        p.drawLine(pt(0.70, 0.22), pt(0.70, 0.66));
    } else if (name == QLatin1String("flag")) {
        p.drawLine(pt(0.24, 0.12), pt(0.24, 0.90));
        p.drawPolygon(QPolygonF({pt(0.24, 0.16), pt(0.80, 0.16), pt(0.68, 0.34), pt(0.80, 0.52), pt(0.24, 0.52)}));
    } else if (name == QLatin1String("trending_up") || name == QLatin1String("trending_down")) {
        const bool up = name == QLatin1String("trending_up");
        // A smaller y is higher up, so the rising line runs from 0.74 to 0.30 and the falling one
        // from 0.26 to 0.70. The arrow head hangs on y1 and ends at 0.50 in both cases, pointing
        // back towards the middle.
        const qreal y0 = up ? 0.74 : 0.26, y1 = up ? 0.30 : 0.70;
        p.drawPolyline(QPolygonF({pt(0.12, y0), pt(0.40, up ? 0.48 : 0.52), pt(0.56, up ? 0.60 : 0.40), pt(0.86, y1)}));
        p.drawPolyline(QPolygonF({pt(0.66, y1), pt(0.86, y1), pt(0.86, up ? 0.50 : 0.50)}));
    } else if (name == QLatin1String("timeline")) {
        p.drawPolyline(QPolygonF({pt(0.12, 0.70), pt(0.36, 0.44), pt(0.60, 0.62), pt(0.88, 0.30)}));
        for (auto [x, y] : {std::pair{0.12, 0.70}, {0.36, 0.44}, {0.60, 0.62}, {0.88, 0.30}}) p.drawEllipse(pt(x, y), s * 0.06, s * 0.06);
    } else if (name == QLatin1String("audiotrack")) {
        p.drawEllipse(rect(0.24, 0.62, 0.24, 0.20));
        p.drawLine(pt(0.48, 0.72), pt(0.48, 0.14));
        p.drawLine(pt(0.48, 0.14), pt(0.76, 0.26));
    } else if (name == QLatin1String("videocam")) {
        p.drawRoundedRect(rect(0.10, 0.30, 0.56, 0.42), s * 0.06, s * 0.06);
        p.drawPolygon(QPolygonF({pt(0.66, 0.44), pt(0.90, 0.30), pt(0.90, 0.72), pt(0.66, 0.58)}));
    } else if (name == QLatin1String("file")) {
        p.drawPolygon(QPolygonF({pt(0.24, 0.10), pt(0.60, 0.10), pt(0.78, 0.28), pt(0.78, 0.90), pt(0.24, 0.90)}));
        p.drawPolyline(QPolygonF({pt(0.60, 0.10), pt(0.60, 0.28), pt(0.78, 0.28)}));
    } else if (name == QLatin1String("cancel")) {
        p.drawEllipse(rect(0.12, 0.12, 0.76, 0.76));
        p.drawLine(pt(0.36, 0.36), pt(0.64, 0.64));
        p.drawLine(pt(0.64, 0.36), pt(0.36, 0.64));
    } else if (name == QLatin1String("pending")) {
        p.drawEllipse(rect(0.12, 0.12, 0.76, 0.76));
        for (qreal x : {0.34, 0.50, 0.66}) p.drawPoint(pt(x, 0.5));
    } else if (name == QLatin1String("more_vert")) {
        // The dots are filled with the pen's colour, so they take the same tint as the line-drawn
        // icons.
        p.setBrush(p.pen().color());
        for (qreal y : {0.24, 0.5, 0.76}) p.drawEllipse(pt(0.5, y), s * 0.06, s * 0.06);
    } else if (name == QLatin1String("analytics")) {
        p.drawRect(rect(0.14, 0.14, 0.72, 0.72));
        p.drawLine(pt(0.32, 0.70), pt(0.32, 0.52));
        p.drawLine(pt(0.50, 0.70), pt(0.50, 0.34));
        p.drawLine(pt(0.68, 0.70), pt(0.68, 0.46));
    } else {
        // Nothing has been painted at this point, so the caller can still use another glyph for
        // the name.
        return false;
    }
    return true;
}

// Maps the names used by these screens to the shared glyphs. Several names may lead to one glyph,
// as "pdf" and "document" do, and a name not in the table gives the Info glyph instead of failing.
// A new hand-drawn icon belongs in drawCustomOrderGlyph, not here.
icons::Glyph customOrderSharedGlyph(const QString& name) {
    using icons::Glyph;
    static const QHash<QString, Glyph> names{
        {"receipt_long", Glyph::Receipt}, {"receipt", Glyph::Receipt},     {"payments", Glyph::Payments},
        {"person", Glyph::Person},        {"clock", Glyph::Clock},         {"edit", Glyph::Edit},
        {"delete", Glyph::Delete},        {"add", Glyph::Plus},            {"info", Glyph::Info},
        {"error", Glyph::ErrorOutline},   {"refresh", Glyph::Refresh},     {"chevron", Glyph::Chevron},
        {"close", Glyph::Close},          {"check", Glyph::Check},         {"check_circle", Glyph::SuccessCircle},
        {"pdf", Glyph::Document},         {"document", Glyph::Document},   {"photo_library", Glyph::PhotoLibrary},
        {"arrow_up", Glyph::ArrowUp},     {"arrow_down", Glyph::ArrowDown}, {"lock", Glyph::Lock},
        {"image", Glyph::Image},          {"money", Glyph::Currency},
    };
    return names.value(name, Glyph::Info);
}

}  // namespace

PermissionChecker coRights(const QWidget* context) { return actingRights(context); }

std::shared_ptr<const Business> coBusiness(const QWidget* context) { return currentBusiness(context); }

std::optional<int64_t> coBusinessId(const QWidget* context) { return currentBusinessId(context); }

// Business and rights are looked up from the same context, so they belong together. The temporary
// shared_ptr lives until the end of the full expression, which keeps the raw pointer valid during
// the mayManage call but no longer.
bool coMayManage(const QWidget* context) { return CustomOrderModel::mayManage(coBusiness(context).get(), coRights(context)); }

QWidget* coDeniedView(QWidget* parent) {
    return makeNoRightView(CustomOrderModel::deniedText(), QStringLiteral("customOrdersDenied"), parent);
}

QPixmap coIcon(const QString& name, const QColor& color, int size) {
    // The lambda holds the name by reference, so it may only be used while this call lasts.
    return icons::drawnOr([&name](QPainter& p, qreal s) { return drawCustomOrderGlyph(p, name, s); },
                          customOrderSharedGlyph(name), color, size);
}

QLabel* coIconLabel(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setPixmap(coIcon(name, color, size));
    // A pixmap does not tell which icon it shows; the property keeps the name readable on the
    // widget. coIconSquare sets the same one.
    l->setProperty("iconName", name);
    return l;
}

// Tests whether the optional is filled, not its value: 0.0 is formatted as money like other
// amounts, and only nullopt gives the unreadable text.
QString coFigure(const QString& code, std::optional<double> amount) {
    return amount ? customOrderRounded(code, *amount) : PaymentDisplay::unreadableAmount();
}

// The division is done in double, as 10 / 100 in integers would be 0. Indigo (63, 81, 181) at 10
// percent becomes "rgba(63,81,181,0.1)".
QString coRgba(const QColor& c, int alphaPercent) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alphaPercent / 100.0);
}

QLabel* coIconSquare(const QString& name, const QColor& color, int box, int icon, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setFixedSize(box, box);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(coIcon(name, color, icon));
    l->setProperty("iconName", name);
    l->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(coRgba(color, 10)));
    return l;
}

// The colour is given once at full strength for the text and once thinned to alphaPercent for the
// background. It is also stored as the chipColor property, so it can be read back without parsing
// the style sheet.
QLabel* coChip(const QString& text, const QColor& color, QWidget* parent, int alphaPercent, const QString& objectName) {
    auto l = new QLabel(text, parent);
    if (!objectName.isEmpty()) l->setObjectName(objectName);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px; font-weight: bold; }")
                         .arg(color.name(), coRgba(color, alphaPercent)));
    l->setProperty("chipColor", color.name());
    return l;
}

QLabel* coLabel(const QString& text, QWidget* parent, bool bold, int grow, const QString& style) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    if (bold) f.setBold(true);
    // The step is in points and may be negative: -1 makes the text one point smaller, 0 keeps the
    // inherited size. It relies on a font sized in points, since pointSizeF() gives -1 for one
    // sized in pixels.
    if (grow) f.setPointSizeF(f.pointSizeF() + grow);
    l->setFont(f);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

QWidget* coCard(QWidget* parent, const QString& objectName) {
    auto w = new QWidget(parent);
    w->setObjectName(objectName);
    w->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name so that the border and the rounding do not spread to
    // child widgets. The name must therefore not be empty, and renaming the card later would lose
    // its look.
    w->setStyleSheet(QStringLiteral("#%1 { background: palette(base); border: 1px solid rgba(0,0,0,25); border-radius: 12px; }")
                         .arg(objectName));
    return w;
}

// Stacks the icon or spinner, the title and the text, leaving out empty parts. The spinner wins
// over an icon when both are asked for. The layout is a QVBoxLayout with a stretch at each end,
// and the overview tab inserts its Retry button by index, so a change of the order here affects
// that place too.
QWidget* coCentred(const QString& objectName, const QString& icon, const QString& title, const QString& text, bool spinner,
                 QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(objectName);
    auto col = new QVBoxLayout(w);
    // With a stretch of 1 above and 2 below, the free space is split one third to two thirds, so
    // the content sits a little above the middle.
    col->addStretch(1);
    if (spinner) {
        col->addWidget(new CircularSpinner(32, 3, kCoGreen, w), 0, Qt::AlignCenter);
    } else if (!icon.isEmpty()) {
        auto i = coIconLabel(icon, QColor(0xBD, 0xBD, 0xBD), 72, w);
        i->setAlignment(Qt::AlignCenter);
        col->addWidget(i);
    }
    if (!title.isEmpty()) {
        // Beside a spinner the title is plain loading text; without one it is a heading, bold and
        // three points larger.
        auto t = coLabel(title, w, !spinner, spinner ? 0 : 3);
        t->setObjectName(objectName + QStringLiteral("Title"));
        t->setAlignment(Qt::AlignCenter);
        t->setWordWrap(true);
        col->addWidget(t);
    }
    if (!text.isEmpty()) {
        auto l = coLabel(text, w, false, 0, QStringLiteral("color: #757575;"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        col->addWidget(l);
    }
    col->addStretch(2);
    return w;
}

}  // namespace app::custom_order_ui
