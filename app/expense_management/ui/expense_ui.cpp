/*
 * Answers who is acting and for which business from a widget's place in the tree, and builds the
 * styled parts the expense screens are put together from. Screens pass themselves as context;
 * formPage() checks mayManageExpenses() before it lets the caller add any field. An icon name goes
 * through iconPixmap(), which pairs the glyphs painted here with a fallback from the shared set.
 * The replaceable clock behind now() is the one piece of mutable state held here.
 */
#include "expense_management/ui/expense_ui.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "theming/icons.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/screen_context.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace app::expense_ui {

namespace {

// The function-local static is built on first use, so the clock can be set or read at any point of
// start-up. An empty function stands for the system clock.
std::function<QDateTime()>& expenseClock() {
    static std::function<QDateTime()> c;
    return c;
}

// Gives null when no MyApp is found for the widget, and attribution() passes that null on as it
// is.
PosSessionProvider* expenseSessionOf(const QWidget* context) {
    MyApp* root = MyApp::of(context);
    return root ? root->holder<PosSessionProvider>() : nullptr;
}

// Icons the shared set lacks, drawn on a 1 x 1 grid.
bool drawExpenseGlyph(QPainter& p, const QString& name, qreal s) {
    // Both helpers scale grid fractions by s: with s = 20, pt(0.5, 0.14) is (10, 2.8). Shapes must
    // go through them to keep their proportions at each icon size.
    auto pt = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    auto rect = [s](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * s, y * s, w * s, h * s); };
    if (name == QLatin1String("home")) {
        p.drawPolygon(QPolygonF({pt(0.5, 0.14), pt(0.88, 0.48), pt(0.78, 0.48), pt(0.78, 0.86), pt(0.22, 0.86),
                                 pt(0.22, 0.48), pt(0.12, 0.48)}));
        p.drawRect(rect(0.42, 0.60, 0.16, 0.26));
    } else if (name == QLatin1String("electrical_services")) {
        p.drawPolygon(QPolygonF({pt(0.56, 0.10), pt(0.26, 0.54), pt(0.48, 0.54), pt(0.40, 0.90), pt(0.74, 0.42),
                                 pt(0.52, 0.42)}));
    } else if (name == QLatin1String("restaurant")) {
        p.drawLine(pt(0.32, 0.12), pt(0.32, 0.88));
        p.drawLine(pt(0.22, 0.12), pt(0.22, 0.38));
        p.drawLine(pt(0.42, 0.12), pt(0.42, 0.38));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
        // at 180 and sweeping 180 draws the lower half of the circle, which joins the two short
        // outer lines at x 0.22 and 0.42.
        p.drawArc(rect(0.22, 0.26, 0.20, 0.20), 180 * 16, 180 * 16);
        p.drawLine(pt(0.70, 0.12), pt(0.70, 0.88));
        // From twelve o'clock anticlockwise through 180 degrees is the left half, whose straight
        // edge falls on the vertical line at x 0.70.
        p.drawPie(rect(0.56, 0.12, 0.28, 0.46), 90 * 16, 180 * 16);
    } else if (name == QLatin1String("flight")) {
        p.drawPolygon(QPolygonF({pt(0.5, 0.08), pt(0.56, 0.38), pt(0.90, 0.58), pt(0.90, 0.66), pt(0.56, 0.54),
                                 pt(0.56, 0.76), pt(0.66, 0.86), pt(0.34, 0.86), pt(0.44, 0.76), pt(0.44, 0.54),
                                 pt(0.10, 0.66), pt(0.10, 0.58), pt(0.44, 0.38)}));
    } else if (name == QLatin1String("account_balance")) {
        p.drawPolygon(QPolygonF({pt(0.5, 0.10), pt(0.88, 0.32), pt(0.12, 0.32)}));
        for (qreal x : {0.22, 0.42, 0.58, 0.78}) p.drawLine(pt(x, 0.40), pt(x, 0.74));
        p.drawRect(rect(0.12, 0.80, 0.76, 0.08));
    } else if (name == QLatin1String("build")) {
        p.drawLine(pt(0.22, 0.78), pt(0.58, 0.42));
        p.drawEllipse(rect(0.52, 0.16, 0.30, 0.30));
        p.drawEllipse(rect(0.14, 0.70, 0.14, 0.14));
    } else if (name == QLatin1String("calendar_month") || name == QLatin1String("date_range") ||
               name == QLatin1String("today") || name == QLatin1String("calendar_today")) {
        // The four calendar names share this frame and differ only in the marks inside: one larger
        // box for "today", a row of three for "date_range", two rows of three for "calendar_month"
        // and none for "calendar_today".
        p.drawRoundedRect(rect(0.14, 0.20, 0.72, 0.66), s * 0.06, s * 0.06);
        p.drawLine(pt(0.14, 0.38), pt(0.86, 0.38));
        p.drawLine(pt(0.32, 0.12), pt(0.32, 0.26));
        p.drawLine(pt(0.68, 0.12), pt(0.68, 0.26));
        if (name == QLatin1String("today")) p.drawRect(rect(0.26, 0.50, 0.18, 0.16));
        if (name == QLatin1String("date_range"))
            for (qreal x : {0.28, 0.46, 0.64}) p.drawRect(rect(x, 0.52, 0.08, 0.08));
        if (name == QLatin1String("calendar_month"))
            for (qreal y : {0.50, 0.68})
                for (qreal x : {0.26, 0.46, 0.66}) p.drawRect(rect(x, y, 0.08, 0.08));
    } else if (name == QLatin1String("analytics")) {
        p.drawRect(rect(0.14, 0.14, 0.72, 0.72));
        p.drawLine(pt(0.32, 0.70), pt(0.32, 0.52));
        p.drawLine(pt(0.50, 0.70), pt(0.50, 0.34));
        p.drawLine(pt(0.68, 0.70), pt(0.68, 0.46));
    } else {
        // False means nothing was painted, so the caller can still use another glyph. A new branch
        // must paint its whole icon, since it ends in true.
        return false;
    }
    return true;
}

icons::Glyph expenseSharedGlyph(const QString& name) {
    using icons::Glyph;
    static const QHash<QString, Glyph> names{
        {"receipt", Glyph::Receipt},      {"inventory_2", Glyph::Box},    {"people", Glyph::People},
        {"campaign", Glyph::Megaphone},   {"local_shipping", Glyph::Truck}, {"security", Glyph::Shield},
        {"category", Glyph::Category},    {"settings", Glyph::Settings},  {"lock", Glyph::Lock},
        {"folder", Glyph::Folder},        {"person", Glyph::Person},      {"point_of_sale", Glyph::PointOfSale},
        {"edit", Glyph::Edit},            {"delete", Glyph::Delete},      {"add", Glyph::Plus},
        {"info", Glyph::Info},            {"error", Glyph::ErrorOutline}, {"refresh", Glyph::Refresh},
        {"chevron", Glyph::Chevron},      {"close", Glyph::Close},        {"check", Glyph::Check},
        {"arrow_drop_down", Glyph::ArrowDown}, {"label", Glyph::Document},
    };
    // An unknown name falls back to the category glyph, so a misspelt name shows up as a wrong
    // icon and not as an error. Names painted by drawExpenseGlyph(), such as "home", also give
    // this value here.
    return names.value(name, Glyph::Category);
}

}  // namespace

PermissionChecker rights(const QWidget* context) { return actingRights(context); }

std::shared_ptr<const Business> business(const QWidget* context) { return currentBusiness(context); }

std::optional<int64_t> businessId(const QWidget* context) { return currentBusinessId(context); }

PosOperatorAttribution attribution(const QWidget* context) { return PosOperatorAttribution::fromContext(expenseSessionOf(context)); }

// The rights are looked up again on each call, so the answer is that of the moment; a screen that
// asked earlier isn't updated by it.
bool mayManageExpenses(const QWidget* context) { return rights(context).holdsRight(QStringLiteral("can_manage_expenses")); }

QString deniedText() { return QStringLiteral("You don't have permission to manage expenses"); }

QWidget* deniedView(QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("expensesDenied"));
    auto col = new QVBoxLayout(w);
    // One part of stretch above and two below place the lock and its text about a third of the way
    // down the free space.
    col->addStretch(1);
    auto icon = new QLabel(w);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(QStringLiteral("lock"), QColor(0x9E9E9E), 64));
    col->addWidget(icon);
    auto text = label(deniedText(), w, true, 2);
    text->setObjectName(QStringLiteral("expensesDeniedText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    col->addWidget(text);
    col->addStretch(2);
    return w;
}

// Calls the function given to setClock(), if any, each time, so that clock may also advance.
// setClock({}) brings back the system time.
QDateTime now() { return expenseClock() ? expenseClock()() : QDateTime::currentDateTime(); }

void setClock(std::function<QDateTime()> c) { expenseClock() = std::move(c); }

QPixmap iconPixmap(const QString& name, const QColor& color, int size) {
    // The lambda holds name by reference, so it has to run before this function returns. The
    // fallback glyph is looked up first in any case, even for a name that is painted here.
    return icons::drawnOr([&name](QPainter& p, qreal s) { return drawExpenseGlyph(p, name, s); }, expenseSharedGlyph(name), color,
                          size);
}

// round makes the radius half the box, which turns the square into a circle: a box of 48 gets 24.
// Otherwise the radius is 10 whatever the size.
QLabel* iconSquare(const QString& name, const QColor& color, int box, int icon, QWidget* parent, bool round) {
    auto l = new QLabel(parent);
    l->setFixedSize(box, box);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(iconPixmap(name, color, icon));
    l->setProperty("iconName", name);
    l->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,26); border-radius: %4px;")
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue())
                         .arg(round ? box / 2 : 10));
    return l;
}

QWidget* card(QWidget* parent, const QString& objectName, const QString& background) {
    auto c = new QWidget(parent);
    c->setObjectName(objectName);
    c->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the border and background to the card itself; a bare "QWidget" rule
    // would also frame the widgets inside it. Renaming the card later would make it lose its look,
    // because the rule names the object.
    c->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border: 1px solid rgba(0,0,0,25); border-radius: 12px; }")
                         .arg(objectName, background));
    return c;
}

// grow is in points relative to the font the label starts with, and may be negative: 3 turns 9
// points into 12, and -1 turns it into 8. With 0 the size isn't touched.
QLabel* label(const QString& text, QWidget* parent, bool bold, int grow, const QString& style) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    if (grow) f.setPointSizeF(f.pointSizeF() + grow);
    l->setFont(f);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

QWidget* notice(const QString& objectName, const QString& iconName, const QColor& color, const QString& text,
                QWidget* parent) {
    auto box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    // Each arg() call fills all places of the lowest marker left, so the three channels given once
    // serve both background and border. Their alphas of 26 and 77 out of 255 are about 10 and 30
    // percent.
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: rgba(%2,%3,%4,26); border: 1px solid rgba(%2,%3,%4,77); "
                                      "border-radius: 10px; }")
                           .arg(objectName)
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue()));
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    auto icon = new QLabel(box);
    icon->setPixmap(iconPixmap(iconName, color, 20));
    icon->setProperty("iconName", iconName);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto t = new QLabel(text, box);
    t->setObjectName(objectName + QStringLiteral("Text"));
    t->setWordWrap(true);
    // darker(130) divides the colour's brightness by 1.3, for example 255 to about 196, so the
    // text stands out more from the tint than the icon's own colour would.
    t->setStyleSheet(QStringLiteral("color: %1;").arg(color.darker(130).name()));
    row->addWidget(t, 1);
    return box;
}

// view must not have a layout yet, as a widget takes only one. When this returns false, fill
// hasn't run, so the caller must not touch the fields it would have created.
bool formPage(QWidget* view, const QString& title, const std::function<void(QWidget* body, QVBoxLayout* column)>& fill) {
    auto col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BackBar::Options bar;
    bar.title = title;
    bar.showNotifications = true;
    col->addWidget(new BackBar(bar, view));
    if (!mayManageExpenses(view)) {
        col->addWidget(deniedView(view), 1);
        return false;
    }
    auto body = new QWidget;
    auto bl = new QVBoxLayout(body);
    bl->setContentsMargins(16, 16, 16, 16);
    bl->setSpacing(8);
    // fill runs before setWidget() because a scroll area expects its widget to have its layout by
    // then. The stretch added afterwards keeps a short form at the top.
    fill(body, bl);
    bl->addStretch(1);
    auto scroll = new QScrollArea(view);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    return true;
}

QWidget* formHeader(const QString& objectName, const QString& icon, const QString& title, const QString& line,
                    QWidget* parent) {
    // This background is kGreen in decimal, 0xAD being 173 and 0x30 being 48, at an alpha of 20
    // out of 255.
    auto header = card(parent, objectName, QStringLiteral("rgba(0,173,48,20)"));
    auto hl = new QHBoxLayout(header);
    hl->setContentsMargins(14, 14, 14, 14);
    hl->addWidget(iconSquare(icon, kGreen, 48, 26, header));
    auto ht = new QVBoxLayout;
    ht->addWidget(label(title, header, true, 3));
    ht->addWidget(label(line, header, false, 0, QStringLiteral("color: #616161;")));
    hl->addLayout(ht, 1);
    return header;
}

QString fieldStyle() {
    // The rules name QLineEdit, so the sheet may be set on a field or on a parent and still
    // affects line inputs only.
    return QStringLiteral("QLineEdit { border: 1px solid #E0E0E0; border-radius: 10px; padding: 10px; }"
                          "QLineEdit:focus { border-color: #00AD30; }");
}

QLabel* errorLabel(QWidget* parent) {
    auto l = new QLabel(parent);
    l->setStyleSheet(QStringLiteral("color: #F44336; font-size: 12px;"));
    // Hidden explicitly, so showing the form doesn't reveal it; whoever sets its text must also
    // show it.
    l->hide();
    return l;
}

// spinner is an output: the pointer passed in is overwritten. The button owns the spinner, so that
// pointer must not be used once the button is gone.
QPushButton* saveButton(const QString& text, const QString& objectName, QWidget* parent, CircularSpinner*& spinner) {
    auto save = new QPushButton(text, parent);
    save->setObjectName(objectName);
    save->setMinimumHeight(50);
    save->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 10px; font-weight: bold; }"
                                       "QPushButton:disabled { background: #9ED9AF; }"));
    auto sl = new QHBoxLayout(save);
    spinner = new CircularSpinner(20, 2, Qt::white, save);
    spinner->hide();
    sl->addWidget(spinner, 0, Qt::AlignCenter);
    return save;
}

// The button doesn't remember its caption, so text is needed when saving ends. It is blanked
// meanwhile because the spinner sits in the middle, over the caption; disabling the button keeps a
// second click from starting another save.
void showSaving(QPushButton* button, CircularSpinner* spinner, bool saving, const QString& text) {
    button->setEnabled(!saving);
    spinner->setVisible(saving);
    button->setText(saving ? QString() : text);
}

}  // namespace app::expense_ui
