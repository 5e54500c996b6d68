/*
 * Turns a widget's surroundings and a stock take's status into small values and widgets that other
 * screens place. StockTakeContext::of() gathers business, member, rights and operator in one read,
 * so callers take a fresh context when they act instead of storing one. The drawing functions hold
 * no state: each reads the record once and returns a new widget owned by the given parent, so a
 * changed status needs a new widget. Colours travel as 0xAARRGGBB numbers and pass through rgb()
 * before Qt sees them.
 */
#include "stock_take/ui/stock_take_ui_kit.h"

#include "stock_take/stock_take_model.h"
#include "theming/icons.h"
#include "widgets/screen_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace app {

// Everything is looked up from the widget, so the answer depends on where it sits at the time of
// the call. operatorId stays empty outside POS mode, even if the attribution carries an id.
StockTakeContext StockTakeContext::of(const QWidget* widget) {
    StockTakeContext c;
    if (!widget) return c;  // no screen yet: no business, no rights
    c.businessId = currentBusinessId(widget);
    c.member = currentMember(widget);
    c.rights = actingRights(widget);
    const PosOperatorAttribution who = actingOperator(widget);
    if (who.isInPosMode) c.operatorId = who.operatorServerId;
    return c;
}

namespace stocktakeui {

namespace {

// One dot of a stepper.
class StepDot : public QWidget {
public:
    // The flags are tried in the order completed, active, hollow, so a completed step ignores the
    // other two. With none set the dot is a filled grey disc.
    StepDot(int size, bool completed, bool active, bool hollow, QWidget* parent)
        : QWidget(parent), completed_(completed), active_(active), hollow_(hollow) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel is kept free on each side so the smoothed edge is not cut off: a 10 px dot
        // draws an 8 px disc.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (completed_) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(kDone));
            p.drawEllipse(r);
            p.drawPixmap(rect().adjusted(2, 2, -2, -2), icons::pixmap(icons::Glyph::Check, Qt::white, width() - 4));
        } else if (active_) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(kGreen));
            p.drawEllipse(r);
        } else if (hollow_) {
            p.setPen(QPen(rgb(0xFFBDBDBD), 2));
            p.setBrush(Qt::NoBrush);
            // The 2 px pen straddles the outline, so the ellipse shrinks by one more pixel. In a
            // 10 px dot a 6 px ellipse plus half the pen on both sides gives the same 8 px as the
            // filled discs.
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xFFE0E0E0));
            p.drawEllipse(r);
        }
    }

private:
    bool completed_, active_, hollow_;
};

}  // namespace

// fromRgba() keeps the alpha byte, but the style sheets here use name(), which writes #rrggbb
// without it. A translucent fill given to badge() would therefore come out opaque.
QColor rgb(unsigned argb) { return QColor::fromRgba(argb); }

QString figure(const std::optional<int64_t>& v) { return QString::number(v.value_or(0)); }

QString nameOf(const StockTake& st) {
    return st.name && !st.name->isEmpty() ? *st.name : QStringLiteral("Unnamed Stock Take");
}

QWidget* badge(const QString& text, unsigned textColor, unsigned fill, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 1px 8px; font-weight: 700; }")
                         .arg(rgb(textColor).name(), rgb(fill).name()));
    return l;
}

QWidget* statusChip(const StockTake& st, QWidget* parent) {
    // Grey stands for a draft and for any status that none of the tests below recognises.
    unsigned fill = 0xFFEEEEEE, text = 0xFF616161;
    if (st.isInProgress()) fill = 0xFFBBDEFB, text = 0xFF1976D2;
    else if (st.isPendingApproval()) fill = 0xFFFFE0B2, text = 0xFFF57C00;
    else if (st.isApproved()) fill = 0xFFC8E6C9, text = 0xFF388E3C;
    else if (st.isCancelled()) fill = 0xFFFFCDD2, text = 0xFFD32F2F;
    auto l = new QLabel(st.statusLabel(), parent);
    l->setObjectName(QStringLiteral("statusChip"));
    // A step under the card's name, which it sits beside.
    const qreal points = qMax<qreal>(7, l->font().pointSizeF() - 1);
    // The size has a floor of 7: a 9 pt font gives 8 pt, and a font set in pixels, whose
    // pointSizeF() is -1, gives 7 instead of -2.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; "
                                    "font-size: %3pt; font-weight: 600; }")
                         .arg(rgb(text).name(), rgb(fill).name(), QString::number(points)));
    return l;
}

QWidget* stepper(const StockTake& st, int dot, int connector, bool labels, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("workflowStepper"));
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // A cancelled stock take has no place among the four steps, so this form returns early and
    // carries no "steps" property.
    if (st.isCancelled()) {
        auto mark = new QLabel(w);
        mark->setPixmap(icons::pixmap(icons::Glyph::Blocked, rgb(kCancelled), dot + 4));
        row->addWidget(mark);
        if (labels) {
            auto text = new QLabel(QStringLiteral("Cancelled"), w);
            text->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(rgb(kCancelled).name()));
            row->addWidget(text);
        }
        row->addStretch(1);
        return w;
    }
    const bool draft = st.isDraft(), counting = st.isInProgress(), review = st.isPendingApproval(), done = st.isApproved();
    struct Step {
        const char* label;
        bool active, completed;
    };
    const Step steps[4] = {{"Setup", draft, !draft},
                           {"Count", counting, !draft && !counting},
                           {"Review", review, done},
                           {"Done", false, done}};
    QStringList state;
    for (int i = 0; i < 4; ++i) {
        // `labels` also picks the look of the steps still to come: hollow rings with it, grey
        // discs without.
        auto d = new StepDot(dot, steps[i].completed, steps[i].active, labels, w);
        if (labels) d->setToolTip(QString::fromLatin1(steps[i].label));
        d->setObjectName(QStringLiteral("step%1").arg(i + 1));
        state << (steps[i].completed ? "done" : steps[i].active ? "active" : "todo");
        row->addWidget(d);
        if (i < 3) {
            auto line = new QWidget(w);
            line->setFixedSize(connector, 2);
            // A connector takes its colour from the step on its left, so with pending approval the
            // first two are green and the third is grey.
            line->setStyleSheet(QStringLiteral("background: %1;").arg(rgb(steps[i].completed ? kDone : 0xFFE0E0E0).name()));
            row->addWidget(line);
        }
    }
    w->setProperty("steps", state.join(','));
    row->addStretch(1);
    return w;
}

}  // namespace stocktakeui
}  // namespace app
