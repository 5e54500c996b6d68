/*
 * Lets the user switch report sections on and off and store the choice. prefs_ is the working
 * copy: the constructor loads it, the switches and the reset change it, and only _savePreferences
 * writes it out, so leaving without saving drops the changes. The tiles merely mirror prefs_ and
 * are rebuilt by redraw after each change. EODSwitch is the hand-painted button that the tiles
 * use.
 */
#include "end_of_day_report/ui/eod_report_settings_view.h"

#include "end_of_day_report/eod_report_service.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace eodui;

EODSwitch::EODSwitch(QWidget* parent) : QAbstractButton(parent) {
    // Without this a click would not change the state, and toggled, which the tiles rely on, would
    // not be emitted.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// Sizes follow from the widget's height. At 40 by 26 the track is 38 by 20 with its left edge at
// 1, and the knob is 16 wide; it sits at x = 3 when off and x = 21 when on, 2 from the track's
// edge either way.
void EODSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? indigo() : grey400());
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const qreal d = r.height() - 4;
    const qreal x = isChecked() ? r.right() - d - 2 : r.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, r.top() + 2, d, d));
}

EODReportSettingsView::EODReportSettingsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("eodReportSettingsView"));
    // Has to come before redraw, which takes the switch positions from prefs_.
    prefs_ = EODReportService::loadPreferences();
    const auto& tr = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto reset = new QPushButton(tr.resetToDefaults(), this);
    reset->setObjectName(QStringLiteral("resetToDefaults"));
    reset->setFlat(true);
    reset->setCursor(Qt::PointingHandCursor);
    reset->setStyleSheet(QStringLiteral("color:%1; font-weight:600;").arg(indigo().name()));
    connect(reset, &QPushButton::clicked, this, &EODReportSettingsView::_resetToDefaults);
    reset_ = reset;
    BackBar::Options bar;
    bar.title = tr.reportSettings();
    bar.action = reset;
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto content = new QWidget;
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(16, 12, 16, 16);
    list_->setSpacing(10);
    QFrame* info = tintBox(indigo(), 0.08, content);
    auto ih = new QHBoxLayout(info);
    ih->setContentsMargins(12, 10, 12, 10);
    ih->addWidget(iconLabel(icons::Glyph::Info, indigo(), 18, info));
    auto it = styledText(tr.chooseWhatAppearsInYourReport(), 11, 400, indigo(), info);
    it->setWordWrap(true);
    ih->addWidget(it, 1);
    list_->addWidget(info);
    list_->addWidget(_buildSectionHeader(tr.sections()));
    // redraw inserts the tiles at index 2, so the info box and the section header must already be
    // in list_.
    redraw();
    // The content gets its layout before it is handed over, as QScrollArea requires; the scroll
    // area then owns it.
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    auto bottom = new QWidget(this);
    auto bh = new QVBoxLayout(bottom);
    bh->setContentsMargins(16, 8, 16, 12);
    QPointer<EODReportSettingsView> self(this);
    ProceedButton::Options save;
    save.label = tr.save();
    save.onTap = [self] {
        if (self) self->_savePreferences();
    };
    save_ = new ProceedButton(save, bottom);
    save_->setObjectName(QStringLiteral("saveButton"));
    bh->addWidget(save_);
    column->addWidget(bottom);
}

QWidget* EODReportSettingsView::_buildSectionHeader(const QString& text) {
    auto l = styledText(text.toUpper(), 9, 700, grey(), this);
    l->setObjectName(QStringLiteral("settingsSectionHeader"));
    // font() gives read-only access, so a copy is changed and set back.
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    l->setFont(f);
    return l;
}

void EODReportSettingsView::redraw() {
    // Unparenting takes the old tiles out of list_ at once, so the new ones land in the same
    // place; the deletion itself waits for the event loop.
    if (tiles_) {
        tiles_->hide();
        tiles_->setParent(nullptr);
        tiles_->deleteLater();
    }
    const auto& tr = translation();
    tiles_ = new QWidget;
    tiles_->setObjectName(QStringLiteral("settingsTiles"));
    auto c = new QVBoxLayout(tiles_);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    using P = EODReportPreferences;
    // Each tile receives the current value, a field name that identifies its switch, and a small
    // function that writes that one preference. The value and the function must name the same
    // member, or a switch would change another section.
    c->addWidget(_buildToggleTile(tr.summary(), tr.ordersRevenueComparison(), prefs_.showSummary, QStringLiteral("showSummary"),
                                  [](P& p, bool v) { p.showSummary = v; }));
    c->addWidget(_buildToggleTile(tr.topProducts(), tr.bestSellingProductsOfTheDay(), prefs_.showTopProducts,
                                  QStringLiteral("showTopProducts"), [](P& p, bool v) { p.showTopProducts = v; }));
    c->addWidget(_buildToggleTile(tr.topStaff(), tr.topPerformingStaff(), prefs_.showTopStaff, QStringLiteral("showTopStaff"),
                                  [](P& p, bool v) { p.showTopStaff = v; }));
    c->addWidget(_buildToggleTile(tr.expenses(), tr.expenseBreakdownByCategory(), prefs_.showExpenses,
                                  QStringLiteral("showExpenses"), [](P& p, bool v) { p.showExpenses = v; }));
    c->addWidget(_buildToggleTile(tr.stockTransfers(), tr.stockMovementsInAndOut(), prefs_.showStockTransfers,
                                  QStringLiteral("showStockTransfers"), [](P& p, bool v) { p.showStockTransfers = v; }));
    c->addWidget(_buildToggleTile(tr.pendingOrders(), tr.ordersAwaitingFulfillment(), prefs_.showPendingOrders,
                                  QStringLiteral("showPendingOrders"), [](P& p, bool v) { p.showPendingOrders = v; }));
    c->addWidget(_buildToggleTile(tr.marginAnalysis(), tr.profitMarginsByProduct(), prefs_.showMarginAnalysis,
                                  QStringLiteral("showMarginAnalysis"), [](P& p, bool v) { p.showMarginAnalysis = v; }));
    list_->insertWidget(2, tiles_);
    // True only on the first run: info box, header and tiles make 3, and the stretch becomes the
    // fourth item. Later runs find 4 after the insert, so the stretch is not added twice.
    if (list_->count() == 3) list_->addStretch(1);
}

QWidget* EODReportSettingsView::_buildToggleTile(const QString& title, const QString& subtitle, bool value, const QString& field,
                                                 std::function<void(EODReportPreferences&, bool)> set) {
    auto card = new Card(tiles_);
    card->setObjectName(QStringLiteral("toggleTile"));
    card->setProperty("field", field);
    // The border shows the value at build time; it follows a change because the tile is rebuilt.
    card->setBorder(value ? palette::withAlpha(indigo(), 0.5) : grey300());
    auto h = new QHBoxLayout(card);
    h->setContentsMargins(14, 10, 12, 10);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledText(title, 11, 600, QColor(), card));
    auto sub = styledText(subtitle, 9, 400, textGrey(), card);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    h->addLayout(texts, 1);
    auto sw = new EODSwitch(card);
    sw->setObjectName(QStringLiteral("switch_") + field);
    // Set before the signal is connected. Otherwise every rebuilt switch that is on would report a
    // change and queue another redraw, without end.
    sw->setChecked(value);
    QPointer<EODReportSettingsView> self(this);
    connect(sw, &QAbstractButton::toggled, this, [self, set](bool on) {
        if (!self) return;
        // Redrawn after the click has finished with this switch.
        QMetaObject::invokeMethod(self, [self, set, on] {
            // The view may have closed since the call was queued, so it is tested again. Capturing
            // by reference is enough here, as _updatePreference runs the change before it returns.
            if (self) self->_updatePreference([&](EODReportPreferences& p) { set(p, on); });
        }, Qt::QueuedConnection);
    });
    h->addWidget(sw);
    return card;
}

// Looks the switch up by object name, so "showSummary" finds "switch_showSummary"; an unknown
// field gives nullptr. The pointer is good only until the next redraw replaces the tiles.
EODSwitch* EODReportSettingsView::toggle(const QString& field) const {
    return tiles_ ? tiles_->findChild<EODSwitch*>(QStringLiteral("switch_") + field) : nullptr;
}

void EODReportSettingsView::_updatePreference(const std::function<void(EODReportPreferences&)>& change) {
    change(prefs_);
    redraw();
}

void EODReportSettingsView::_resetToDefaults() {
    // Replaces the whole object, so preferences without a tile on this screen also return to their
    // defaults. Nothing is stored until the user saves.
    prefs_ = EODReportPreferences();
    redraw();
}

void EODReportSettingsView::_savePreferences() {
    // Further taps are ignored while a save is waiting for its answer. The flag is set before the
    // call, so it is right even if the answer comes at once.
    if (saving_) return;
    saving_ = true;
    QPointer<EODReportSettingsView> self(this);
    EODReportService::savePreferences(prefs_, [self](bool ok, const QString& error) {
        // If the view was closed meanwhile, the outcome is not reported to the user.
        if (!self) return;
        // Cleared for both outcomes, so the user can try again after a failure.
        self->saving_ = false;
        if (!ok) {
            // The store refused: nothing was saved, the screen stays.
            CommunicationServices::showErrorToast(QStringLiteral("Settings not saved: ") + error);
            return;
        }
        CommunicationServices::showSuccessToast(translation().settingsSaved());
        // Comes last because it may end this view; no member is touched after it.
        NavigationService::pop(self, true);
    });
}

}  // namespace app
