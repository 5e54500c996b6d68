/*
 * Builds a card for the day's margin: a painted gauge beside revenue, cost and gross profit, with
 * a short list of product margins below. The constructor copies the figures it needs into child
 * widgets and keeps the gauge pointer for callers. The gauge stores the raw percentage and derives
 * its fill, text and colour from it whenever it paints, so the three cannot drift apart.
 */
#include "end_of_day_report/ui/widgets/eod_margin_card.h"

#include "documents/report_figures.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using namespace eodui;

EODMarginGauge::EODMarginGauge(double marginPercent, QWidget* parent) : QWidget(parent), margin_(marginPercent) {
    setObjectName(QStringLiteral("marginGauge"));
    setFixedSize(120, 120);
}

// Clamping affects the arc alone, since the text and colour read margin_ directly. A margin of
// -12.5 gives 0 and one of 130 gives 1, while 40 gives 0.4.
double EODMarginGauge::fillFraction() const { return std::clamp(margin_, 0.0, 100.0) / 100.0; }

QString EODMarginGauge::percentText() const { return ReportFigures::percent(margin_, 1); }

QColor EODMarginGauge::color() const { return marginColor(margin_); }

void EODMarginGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal thick = 15;
    // The pen is centred on the arc, so half its thickness falls outside the rectangle. At a width
    // of 120 the diameter is 101 and the ring runs from x 9.5 to 110.5; with 7.5 of pen on either
    // side the stroke covers 2 to 118 and is not cut off.
    const qreal d = width() - thick - 4;
    const QRectF ring(thick / 2 + 2, thick / 2 + 8, d, d);
    QPen track(grey300(), thick, Qt::SolidLine, Qt::RoundCap);
    p.setPen(track);
    // Qt's angles run counter-clockwise from three o'clock, in 1/16 degree.
    p.drawArc(ring, 180 * 16, -180 * 16);
    const double f = fillFraction();
    // The filled arc is painted over the track, so the track has to come first. At zero or below
    // nothing is drawn, as round caps would otherwise risk leaving a dot at the left end.
    if (f > 0) {
        QPen arc(color(), thick, Qt::SolidLine, Qt::RoundCap);
        p.setPen(arc);
        // The negative span runs clockwise from the left end. A fraction of 0.4 gives 180 * 16 *
        // 0.4 = 1152 units, which is 72 degrees.
        p.drawArc(ring, 180 * 16, -int(std::lround(180 * 16 * f)));
    }
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);
    p.setFont(big);
    p.setPen(color());
    // The ring's centre lies at y 66, so the percentage occupies 44 to 68 and the caption starts
    // right below it at 68, inside the open part of the half circle and under it.
    const QRectF centre(0, ring.center().y() - 22, width(), 24);
    p.drawText(centre, Qt::AlignCenter, percentText());
    QFont small = font();
    small.setPointSize(9);
    p.setFont(small);
    p.setPen(grey());
    p.drawText(QRectF(0, centre.bottom(), width(), 18), Qt::AlignCenter, translation().margin());
}

EODMarginCard::EODMarginCard(const EODMarginAnalysis& a, const QString& currency, QWidget* parent)
    : Card(parent), currency_(currency) {
    setObjectName(QStringLiteral("eodMarginCard"));
    const auto& tr = translation();
    // sectionCard supplies the layout that the rest of the constructor fills, so it has to run
    // before any content is added.
    QVBoxLayout* column = sectionCard(this, tr.marginAnalysis(), icons::Glyph::Chart, green());
    auto top = new QHBoxLayout;
    top->setSpacing(14);
    gauge_ = new EODMarginGauge(a.marginPercentage, this);
    top->addWidget(gauge_, 0, Qt::AlignTop);
    auto stats = new QVBoxLayout;
    stats->setSpacing(6);
    stats->addWidget(_buildStatRow(blue(), tr.revenue(), a.totalRevenue, "marginRevenue"));
    stats->addWidget(_buildStatRow(red(), tr.cost(), a.totalCost, "marginCost"));
    QFrame* profit = tintBox(green(), 0.1, this);
    auto ph = new QHBoxLayout(profit);
    ph->setContentsMargins(10, 8, 10, 8);
    ph->addWidget(styledText(tr.grossProfit(), 11, 600, green700(), profit), 1);
    auto pv = styledText(money(a.grossProfit, currency_), 11, 700, green700(), profit);
    pv->setObjectName(QStringLiteral("grossProfit"));
    ph->addWidget(pv);
    stats->addWidget(profit);
    // The gauge has a fixed height, so the stretch keeps the figures together at the top instead
    // of spreading them beside it.
    stats->addStretch(1);
    top->addLayout(stats, 1);
    column->addLayout(top);
    if (!a.productMargins.isEmpty()) {
        column->addWidget(styledText(tr.productMargins(), 11, 700, QColor(), this));
        // The smaller of the limit and the list size bounds the loop: three products give three
        // rows, nine give five.
        for (int i = 0; i < std::min<int>(kProductMarginsShown, int(a.productMargins.size())); ++i)
            column->addWidget(_buildProductMarginItem(a.productMargins[i]));
    }
}

// The name becomes the object name of the amount label, not of the row, so a lookup by that name
// finds the figure itself.
QWidget* EODMarginCard::_buildStatRow(const QColor& color, const QString& label, double amount, const char* name) {
    auto w = new QWidget(this);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto square = new QWidget(w);
    square->setFixedSize(10, 10);
    square->setStyleSheet(QStringLiteral("background:%1; border-radius:2px;").arg(color.name()));
    row->addWidget(square);
    row->addWidget(styledText(label, 11, 400, textGrey(), w), 1);
    auto v = styledText(money(amount, currency_), 11, 700, QColor(), w);
    v->setObjectName(QLatin1String(name));
    row->addWidget(v);
    return w;
}

QWidget* EODMarginCard::_buildProductMarginItem(const EODProductMargin& m) {
    auto w = new QWidget(this);
    w->setObjectName(QStringLiteral("productMarginRow"));
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    auto name = new ElidedLabel(m.productName, 1, w);
    row->addWidget(name, 1);
    // The amount's colour depends on the sign of the profit, with zero counted as green, whereas
    // the chip takes its colour from the percentage.
    auto profit = styledText(money(m.profit, currency_), 11, 700, m.profit >= 0 ? green700() : red700(), w);
    profit->setObjectName(QStringLiteral("marginProfit"));
    row->addWidget(profit);
    const QColor c = marginColor(m.marginPercentage);
    row->addWidget(chip(ReportFigures::percent(m.marginPercentage, 0), c, palette::withAlpha(c, 0.15), w));
    return w;
}

}  // namespace app
