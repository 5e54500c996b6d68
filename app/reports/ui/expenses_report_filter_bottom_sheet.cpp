/*
 * A two-step sheet that gathers an ExpensesReportFilter, dates first and categories second, and a
 * page that opens it and passes its answer on. The choices live in members; the handlers change
 * them and call refresh(), which rebuilds the indicator and the current step from them. The
 * categories are fetched from the constructor, and a generation counter drops the answers of older
 * fetches. generateReport() pops the sheet with the filter, show() unwraps it for its callback,
 * and the page then pops itself with that result.
 */
#include "reports/ui/expenses_report_filter_bottom_sheet.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "reports/sales_report_service.h"
#include "reports/ui/report_date_range_dialog.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

// The style sheets below spell the same colours out as #00AD30 or rgba(0,173,48,...) and
// rgba(244,67,54,...), so a change here has to be made there too.
const QColor kExpensesGreen(0x00AD30);
const QColor kExpensesRed(0xF44336);

// Labels wrap by default, small takes one point off the inherited size, and an empty color leaves
// the label without a style sheet of its own, in the colour it inherits.
QLabel* expensesSheetText(const QString& text, QWidget* parent, bool bold = false, bool small = false, const QString& color = {}) {
    auto l = new QLabel(text, parent);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(bold);
    if (small) f.setPointSizeF(f.pointSizeF() - 1);
    l->setFont(f);
    if (!color.isEmpty()) l->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return l;
}

QString expensesSheetRange(const ReportDateRange& r) { return ReportFigures::day(r.start) + QStringLiteral(" - ") + ReportFigures::day(r.end); }

// A tile that reads selected with a green border and tint.
QPushButton* expensesSheetTile(const QString& objectName, bool selected, QWidget* parent) {
    auto tile = new QPushButton(parent);
    tile->setObjectName(objectName);
    tile->setCheckable(true);
    tile->setChecked(selected);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setMinimumHeight(56);
    // The rule is tied to the object name, so the name must be usable as a style sheet selector,
    // as category_12 is. Selection is fixed into the style here, which is why a changed choice
    // needs a newly built tile.
    tile->setStyleSheet(QStringLiteral("QPushButton#%1 { text-align: left; border-radius: 10px; border: %2; background: %3; }")
                            .arg(objectName, selected ? QStringLiteral("2px solid #00AD30") : QStringLiteral("1px solid #E0E0E0"),
                                 selected ? QStringLiteral("rgba(0,173,48,25)") : QStringLiteral("palette(base)")));
    return tile;
}

}  // namespace

// Opens the sheet for the current business, or with no business id when the context has no
// EntityManagement. The callback gets the filter only if the sheet closed with one; any other
// result reaches it as nullopt, and an empty callback is skipped.
ExpensesReportFilterBottomSheet* ExpensesReportFilterBottomSheet::show(
    QWidget* context, std::function<void(const std::optional<ExpensesReportFilter>&)> done) {
    EntityManagement* entities = entitiesOf(context);
    auto sheet = new ExpensesReportFilterBottomSheet(entities ? entities->getCurrentBusinessID() : std::nullopt);
    UIServices::showDatSheet(sheet, true, context, std::nullopt, [done](const QVariant& result) {
        if (!done) return;
        if (result.isValid() && result.canConvert<ExpensesReportFilter>()) done(result.value<ExpensesReportFilter>());
        else done(std::nullopt);
    });
    return sheet;
}

ExpensesReportFilterBottomSheet::ExpensesReportFilterBottomSheet(std::optional<int64_t> businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("expensesReportFilterBottomSheet"));
    setAutoFillBackground(true);
    // Gives the range dialog something to start from before a range was ever picked. Choosing a
    // preset later leaves customRange_ alone, so the dialog opens again on the last picked range.
    customRange_ = SalesReportService::getDateRangeFromPreset(DateRangePreset::last30Days);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(10);

    auto header = new QHBoxLayout;
    auto icon = new QLabel(this);
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, kExpensesRed, 24));
    icon->setStyleSheet(QStringLiteral("background: rgba(244,67,54,30); border-radius: 10px;"));
    header->addWidget(icon);
    auto titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto title = expensesSheetText(t.expensesReport(), this, true);
    // Starts from the label's own font, so the bold set by expensesSheetText stays.
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() + 3);
    title->setFont(big);
    titles->addWidget(title);
    titles->addWidget(expensesSheetText(t.configureReportFilters(), this, false, true, QStringLiteral("grey")));
    header->addLayout(titles, 1);
    column->addLayout(header);

    // An own layout keeps the indicator's place above the line, so refresh() can swap the widget
    // without knowing its position in the column.
    indicatorHost_ = new QVBoxLayout;
    column->addLayout(indicatorHost_);
    auto line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(line);

    auto scroll = new QScrollArea(this);
    // Lets the holder follow the size of whichever step refresh() puts into it; otherwise the
    // scroll area would leave the holder at a size of its own.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto holder = new QWidget(scroll);
    contentHost_ = new QVBoxLayout(holder);
    contentHost_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    auto buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    ProceedButton::Options back;
    back.label = t.goBack();
    back.outlined = true;
    back.onTap = [this] { previousStep(); };
    back_ = new ProceedButton(back, this);
    back_->setObjectName(QStringLiteral("goBack"));
    buttons->addWidget(back_, 1);
    // No label is given here, because refresh() sets it to suit the step.
    ProceedButton::Options go;
    go.onTap = [this] { nextStep(); };
    main_ = new ProceedButton(go, this);
    main_->setObjectName(QStringLiteral("mainButton"));
    // With stretch 2 against 1 this button gets about two thirds of the row, and all of it while
    // the back button is hidden on the first step.
    buttons->addWidget(main_, 2);
    column->addLayout(buttons);

    // Has to come after the hosts and both buttons are made, since refresh() fills the hosts and
    // then sets the back button's visibility and the main button's label.
    refresh();
    loadCategories();  // while the first step is still shown
}

// Runs once from the constructor and again from the retry button. It leaves selected_ alone, so
// ticks made earlier outlast a reload.
void ExpensesReportFilterBottomSheet::loadCategories() {
    // Each load takes a new number and its answer must still match it: if load 2 starts before
    // load 1 has answered, answer 1 finds generation_ at 2 and is dropped.
    const int generation = ++generation_;
    loading_ = true;
    loadError_.clear();
    refresh();
    // The answer may come after the sheet was closed and destroyed; the guarded pointer is then
    // null and the callback returns before touching a member.
    QPointer<ExpensesReportFilterBottomSheet> self(this);
    ExpensesReportService::fetchCategories(this, businessId_, [self, generation](const ExpenseCategoriesFetch& r) {
        if (!self || generation != self->generation_) return;
        self->loading_ = false;
        // An empty error text is replaced because buildCategoryStep() tells a failure by
        // loadError_ having text; left empty, a failed load would look like a business without
        // categories.
        if (r.failed) self->loadError_ = r.error.isEmpty() ? translation().errorLoadingData() : r.error;
        else self->categories_ = r.categories;
        self->refresh();
    });
}

void ExpensesReportFilterBottomSheet::choosePreset(DateRangePreset preset) {
    preset_ = preset;
    refresh();
}

// The preset turns to custom only once the dialog returns a range. Cancelling gives nullopt and
// leaves both the preset and the earlier custom range as they were.
void ExpensesReportFilterBottomSheet::selectCustomDateRange() {
    QPointer<ExpensesReportFilterBottomSheet> self(this);
    ReportDateRangeDialog::pick(this, customRange_, [self](const std::optional<ReportDateRange>& range) {
        if (!self || !range) return;
        self->customRange_ = *range;
        self->preset_ = DateRangePreset::custom;
        self->refresh();
    });
}

// Serves both the range shown in the date step and the one put into the filter, so the two follow
// the same rule. Only a custom range is stored; a preset is kept as a choice and turned into dates
// here.
ReportDateRange ExpensesReportFilterBottomSheet::effectiveDateRange() const {
    if (preset_ == DateRangePreset::custom) return customRange_;
    return SalesReportService::getDateRangeFromPreset(preset_);  // anew at each use
}

// Also the handler of the clear button. Like toggleCategory(), it leaves includeAll_ true exactly
// when selected_ is empty, and a new handler that changes either has to keep that up.
void ExpensesReportFilterBottomSheet::selectAllCategories() {
    includeAll_ = true;
    selected_.clear();
    refresh();
}

// Categories are matched by id, not by name. With 3 and 5 ticked, a tap on 5 leaves 3 alone and
// includeAll_ false; a tap on 3 then empties the list and includeAll_ becomes true.
void ExpensesReportFilterBottomSheet::toggleCategory(const ExpenseCategory& category) {
    auto same = [&category](const ExpenseCategory& c) { return c.id == category.id; };
    if (std::any_of(selected_.begin(), selected_.end(), same))
        selected_.removeIf(same);
    else
        selected_.append(category);
    // Nothing ticked is every category again, and shows so.
    includeAll_ = selected_.isEmpty();
    refresh();
}

// Does not wait for the category load: with nothing ticked the filter covers every category, so a
// report can be asked for while the list is still loading or after it failed.
void ExpensesReportFilterBottomSheet::nextStep() {
    if (step_ == 0) {
        step_ = 1;
        refresh();
    } else {
        generateReport();
    }
}

// Does nothing on the first step. The ticks are kept in selected_ and not in the widgets, so they
// are there again when the user returns to the categories.
void ExpensesReportFilterBottomSheet::previousStep() {
    if (step_ != 1) return;
    step_ = 0;
    refresh();
}

ExpensesReportFilter ExpensesReportFilterBottomSheet::buildFilter() const {
    ExpensesReportFilter f;
    f.dateRange = effectiveDateRange();
    f.selectedCategories = selected_;
    // Nothing ticked counts as everything, whatever includeAll_ says. Two ticked categories give a
    // list of two and false; none give an empty list and true.
    f.includeAllCategories = includeAll_ || selected_.isEmpty();
    return f;
}

// The filter travels as a QVariant, the form that the callback in show() checks and unwraps.
void ExpensesReportFilterBottomSheet::generateReport() { NavigationService::pop(this, QVariant::fromValue(buildFilter())); }

// Looks the chip up by the name buildDateStep() gives it, the enum's number after preset_, so both
// places must build the name alike. Custom has no such chip and gives null; its tile is named
// customRangeTile.
QAbstractButton* ExpensesReportFilterBottomSheet::presetChip(DateRangePreset preset) const {
    return findChild<QAbstractButton*>(QStringLiteral("preset_%1").arg(int(preset)));
}

// An id with no tile gives null. The name must match the one set in buildCategoryStep().
QAbstractButton* ExpensesReportFilterBottomSheet::categoryTile(int64_t id) const {
    return findChild<QAbstractButton*>(QStringLiteral("category_%1").arg(id));
}

QAbstractButton* ExpensesReportFilterBottomSheet::allCategoriesTile() const {
    return findChild<QAbstractButton*>(QStringLiteral("allCategoriesTile"));
}

// The button is built only when a load has failed, so expect null before that.
QAbstractButton* ExpensesReportFilterBottomSheet::retryButton() const {
    return findChild<QAbstractButton*>(QStringLiteral("retryCategories"));
}

QWidget* ExpensesReportFilterBottomSheet::stepIndicator(QWidget* parent) {
    const auto& t = translation();
    auto w = new QWidget(parent);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 4, 0, 4);
    auto step = [&](int index, const QString& title) {
        // On the second step, step_ = 1, the first dot is done and shows a check, while the second
        // is current and shows its number, 2. On the first step the second dot is neither and
        // stays grey.
        const bool current = step_ == index, done = step_ > index;
        auto dot = new QLabel(w);
        dot->setFixedSize(24, 24);
        dot->setAlignment(Qt::AlignCenter);
        if (done) dot->setPixmap(icons::pixmap(icons::Glyph::Check, Qt::white, 14));
        else dot->setText(QString::number(index + 1));
        dot->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; font-weight: bold; font-size: 11px;")
                               .arg(current || done ? kExpensesGreen.name() : QStringLiteral("#E0E0E0"),
                                    current ? QStringLiteral("white") : QStringLiteral("grey")));
        row->addWidget(dot);
        auto label = expensesSheetText(title, w, current, false, current ? kExpensesGreen.name() : QStringLiteral("grey"));
        // Undoes the wrapping that expensesSheetText turns on, so a step title stays on one line
        // beside its dot.
        label->setWordWrap(false);
        row->addWidget(label);
    };
    step(0, t.datePeriod());
    auto join = new QFrame(w);
    join->setFixedHeight(2);
    join->setMinimumWidth(30);
    join->setStyleSheet(QStringLiteral("background: %1;").arg(step_ > 0 ? kExpensesGreen.name() : QStringLiteral("#E0E0E0")));
    row->addWidget(join, 1);
    step(1, t.categories());
    row->addStretch(1);
    return w;
}

QWidget* ExpensesReportFilterBottomSheet::buildDateStep(QWidget* parent) {
    const auto& t = translation();
    auto w = new QWidget(parent);
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(0, 6, 0, 6);
    c->setSpacing(8);
    c->addWidget(expensesSheetText(t.datePeriod(), w, true));
    c->addWidget(expensesSheetText(t.selectDateRange(), w, false, true, QStringLiteral("grey")));
    auto chips = new QWidget(w);
    auto flow = new FlowLayout(chips, 8);
    for (DateRangePreset p : allDatePresets()) {
        // Custom is left to the tile below, which opens the range dialog; a chip would only set
        // the preset without asking for dates.
        if (p == DateRangePreset::custom) continue;
        const bool on = preset_ == p;
        auto chip = new QPushButton(on ? QStringLiteral("\u2713 ") + SalesReportService::getDatePresetName(p)
                                       : SalesReportService::getDatePresetName(p),
                                    chips);
        chip->setObjectName(QStringLiteral("preset_%1").arg(int(p)));
        chip->setCheckable(true);
        chip->setChecked(on);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(on ? QStringLiteral("QPushButton { background: rgba(0,173,48,30); color: #00AD30; font-weight: bold;"
                                                " border: 1px solid #00AD30; border-radius: 14px; padding: 5px 12px; }")
                               : QStringLiteral("QPushButton { background: palette(base); border: 1px solid #E0E0E0; border-radius: 14px;"
                                                " padding: 5px 12px; }"));
        // The preset is captured by value, since the loop variable is gone by the time of a click.
        connect(chip, &QPushButton::clicked, this, [this, p] { choosePreset(p); });
        flow->addWidget(chip);
    }
    c->addWidget(chips);
    const bool custom = preset_ == DateRangePreset::custom;
    auto tile = expensesSheetTile(QStringLiteral("customRangeTile"), custom, w);
    auto tr = new QHBoxLayout(tile);
    tr->setContentsMargins(12, 6, 12, 6);
    auto cal = new QLabel(tile);
    cal->setPixmap(icons::pixmap(icons::Glyph::Clock, custom ? kExpensesGreen : QColor(0x9E9E9E), 22));
    tr->addWidget(cal);
    auto texts = new QVBoxLayout;
    texts->addWidget(expensesSheetText(t.customRange(), tile, custom, false, custom ? kExpensesGreen.name() : QString()));
    if (custom) texts->addWidget(expensesSheetText(expensesSheetRange(customRange_), tile, false, true, kExpensesGreen.name()));
    tr->addLayout(texts, 1);
    auto chevron = new QLabel(tile);
    chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E9E9E), 18));
    tr->addWidget(chevron);
    // Lets a click on the icon or a text reach the tile beneath. It covers only labels that exist
    // by now, so a label added to the tile has to be created above this line.
    for (QLabel* l : tile->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(tile, &QPushButton::clicked, this, &ExpensesReportFilterBottomSheet::selectCustomDateRange);
    c->addWidget(tile);
    // A custom range already stands inside its tile; for a preset this box is the only place that
    // shows the actual dates.
    if (!custom) {
        auto info = new QLabel(expensesSheetRange(effectiveDateRange()), w);
        info->setObjectName(QStringLiteral("effectiveRange"));
        info->setStyleSheet(QStringLiteral("background: rgba(33,150,243,25); color: #1976D2; border-radius: 8px; padding: 10px;"));
        c->addWidget(info);
    }
    c->addStretch(1);
    return w;
}

QWidget* ExpensesReportFilterBottomSheet::buildCategoryStep(QWidget* parent) {
    const auto& t = translation();
    auto w = new QWidget(parent);
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(0, 6, 0, 6);
    c->setSpacing(8);
    c->addWidget(expensesSheetText(t.categories(), w, true));
    c->addWidget(expensesSheetText(QStringLiteral("Select expense categories to include"), w, false, true, QStringLiteral("grey")));

    auto all = expensesSheetTile(QStringLiteral("allCategoriesTile"), includeAll_, w);
    auto ar = new QHBoxLayout(all);
    ar->setContentsMargins(12, 6, 12, 6);
    auto allIcon = new QLabel(all);
    allIcon->setPixmap(icons::pixmap(icons::Glyph::Category, QColor(0x009688), 24));
    ar->addWidget(allIcon);
    auto at = new QVBoxLayout;
    at->addWidget(expensesSheetText(t.allCategories(), all, true));
    at->addWidget(expensesSheetText(t.includeAllCategories(), all, false, true, QStringLiteral("grey")));
    ar->addLayout(at, 1);
    // The badge is built only while all categories are included, so it goes with the next
    // refresh() once a category is ticked.
    if (includeAll_) {
        auto badge = new QLabel(all);
        badge->setFixedSize(22, 22);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(icons::pixmap(icons::Glyph::Check, Qt::white, 14));
        badge->setStyleSheet(QStringLiteral("background: #00AD30; border-radius: 11px;"));
        ar->addWidget(badge);
    }
    // Must follow the badge, so that its label lets clicks through as well.
    for (QLabel* l : all->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(all, &QPushButton::clicked, this, &ExpensesReportFilterBottomSheet::selectAllCategories);
    c->addWidget(all);

    auto divider = expensesSheetText(QStringLiteral("\u2014\u2014  ") + t.orSelectSpecific() + QStringLiteral("  \u2014\u2014"), w, false, true,
                                     QStringLiteral("grey"));
    divider->setAlignment(Qt::AlignCenter);
    c->addWidget(divider);

    // The order of the tests matters: loading comes first, so a retry shows the spinner and not an
    // older list, and an error comes before the empty list, since a failed first load leaves
    // categories_ empty too.
    if (loading_) {
        auto row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new CircularSpinner(20, 2, kExpensesGreen, w));
        row->addWidget(expensesSheetText(t.loading(), w));
        row->addStretch(1);
        c->addLayout(row);
    } else if (!loadError_.isEmpty()) {
        auto box = new QLabel(t.errorLoadingData() + QStringLiteral("\n") + loadError_, w);
        box->setObjectName(QStringLiteral("categoriesError"));
        box->setWordWrap(true);
        box->setAlignment(Qt::AlignCenter);
        box->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        c->addWidget(box);
        auto retry = new QPushButton(icons::icon(icons::Glyph::Refresh, Qt::white, 18), t.retry(), w);
        retry->setObjectName(QStringLiteral("retryCategories"));
        retry->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 8px; padding: 8px 18px; }"));
        connect(retry, &QPushButton::clicked, this, &ExpensesReportFilterBottomSheet::loadCategories);
        c->addWidget(retry, 0, Qt::AlignHCenter);
    } else if (categories_.isEmpty()) {
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(icons::Glyph::Category, QColor(0xBDBDBD), 56));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        auto a = expensesSheetText(t.noCategoriesFoundExpenses(), w, true);
        a->setAlignment(Qt::AlignCenter);
        c->addWidget(a);
        auto b = expensesSheetText(t.allExpensesIncluded(), w, false, true, QStringLiteral("grey"));
        b->setAlignment(Qt::AlignCenter);
        c->addWidget(b);
    } else {
        for (const ExpenseCategory& cat : categories_) {
            // The tick is worked out from selected_ by id each time, so it also holds for a list
            // that was loaded anew and contains other objects for the same categories.
            const bool ticked = std::any_of(selected_.begin(), selected_.end(), [&cat](const ExpenseCategory& s) { return s.id == cat.id; });
            // The id goes into the name for categoryTile() to find; a category without an id is
            // named with -1.
            auto tile = expensesSheetTile(QStringLiteral("category_%1").arg(cat.id.value_or(-1)), ticked, w);
            auto r = new QHBoxLayout(tile);
            r->setContentsMargins(12, 6, 12, 6);
            auto tag = new QLabel(tile);
            tag->setFixedSize(36, 36);
            tag->setAlignment(Qt::AlignCenter);
            tag->setPixmap(icons::pixmap(icons::Glyph::Category, kExpensesRed, 20));
            tag->setStyleSheet(QStringLiteral("background: rgba(244,67,54,30); border-radius: 8px;"));
            r->addWidget(tag);
            auto texts = new QVBoxLayout;
            texts->addWidget(expensesSheetText(cat.name.value_or(QStringLiteral("Unknown Category")), tile, true));
            // An unknown count and a count of zero both leave the line out.
            if (cat.expensesCount && *cat.expensesCount > 0)
                texts->addWidget(expensesSheetText(QString::number(*cat.expensesCount) + QStringLiteral(" expenses"), tile, false, true,
                                                   QStringLiteral("grey")));
            r->addLayout(texts, 1);
            auto box = new QCheckBox(tile);
            box->setChecked(ticked);
            // The box only mirrors the tick. Mouse clicks pass through it to the tile, so it does
            // not flip on its own beside toggleCategory().
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            r->addWidget(box);
            for (QLabel* l : tile->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The handler keeps its own copy, because a later load may replace categories_ and
            // with it the element that cat refers to.
            const ExpenseCategory copy = cat;
            connect(tile, &QPushButton::clicked, this, [this, copy] { toggleCategory(copy); });
            c->addWidget(tile);
        }
    }
    // Stands outside the chain above, so the number of ticked categories and the way to clear them
    // also show during loading or after an error.
    if (!selected_.isEmpty()) {
        auto box = new QWidget(w);
        box->setObjectName(QStringLiteral("selectedBox"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("QWidget#selectedBox { background: rgba(0,173,48,25); border-radius: 8px; }"));
        auto r = new QHBoxLayout(box);
        auto ok = new QLabel(box);
        ok->setPixmap(icons::pixmap(icons::Glyph::SuccessCircle, kExpensesGreen, 20));
        r->addWidget(ok);
        r->addWidget(expensesSheetText(QString::number(selected_.size()) + QLatin1Char(' ') + t.categoriesSelected(), box), 1);
        auto clear = new QPushButton(t.clearSelection(), box);
        clear->setObjectName(QStringLiteral("clearSelection"));
        clear->setFlat(true);
        clear->setStyleSheet(QStringLiteral("color: #00AD30; font-weight: bold;"));
        // Clearing the ticks is the same as choosing all categories, so includeAll_ is set along
        // with it.
        connect(clear, &QPushButton::clicked, this, &ExpensesReportFilterBottomSheet::selectAllCategories);
        r->addWidget(clear);
        c->addWidget(box);
    }
    c->addStretch(1);
    return w;
}

// Rebuilds the indicator and the current step from the members, so every handler has to change its
// state before calling this. On the first call there is nothing old to remove.
void ExpensesReportFilterBottomSheet::refresh() {
    if (indicator_) indicator_->deleteLater();
    indicator_ = stepIndicator(this);
    indicatorHost_->addWidget(indicator_);
    if (content_) {
        // Hidden at once because deleteLater() waits for the event loop, and until then the old
        // step would show together with the new one. Deleting directly is no option: refresh()
        // often runs inside the click handler of a button in this very content.
        content_->hide();
        content_->deleteLater();
    }
    // The parent is the holder inside the scroll area, the widget on which contentHost_ is
    // installed.
    content_ = step_ == 0 ? buildDateStep(contentHost_->parentWidget()) : buildCategoryStep(contentHost_->parentWidget());
    contentHost_->addWidget(content_);
    back_->setVisible(step_ == 1);
    main_->setLabel(step_ == 0 ? translation().proceed() : translation().generateReport());
}

// Holds only a back bar and empty space; the choosing happens in the sheet that showEvent() opens
// over it.
ExpensesReportFilterPage::ExpensesReportFilterPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expensesReportFilterPage"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = translation().expensesReport();
    column->addWidget(new BackBar(bar, this));
    column->addStretch(1);
}

void ExpensesReportFilterPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can get several show events, for instance when it is hidden and shown again; the
    // flag keeps a second sheet from opening.
    if (opened_) return;
    opened_ = true;
    QPointer<ExpensesReportFilterPage> self(this);
    sheet_ = ExpensesReportFilterBottomSheet::show(this, [self](const std::optional<ExpensesReportFilter>& filter) {
        // Closes after the sheet has gone, with the sheet's answer.
        const QVariant result = filter ? QVariant::fromValue(*filter) : QVariant();
        // The result is captured by value because filter is only a reference for the length of
        // this callback. A sheet closed without a filter gives an invalid QVariant, and the page
        // may be gone when the timer fires, hence the check.
        QTimer::singleShot(0, self, [self, result] {
            if (self) NavigationService::pop(self, result);
        });
    });
}

}  // namespace app
