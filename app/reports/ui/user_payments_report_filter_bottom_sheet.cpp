/*
 * Builds a screen on which a user picks a date range and, when the business has entity wallets,
 * payment types and one employee, then hands the choice back as a filter. Choices live in members,
 * and a change to one ends in refresh(), which throws the page content away and builds it again
 * from those members, so the widgets hold no state of their own. The first show event reads the
 * current business and may start the employee load, whose answer also ends in refresh().
 * Generating pops the screen with the filter as its result, and the callback given to show()
 * receives it.
 */
#include "reports/ui/user_payments_report_filter_bottom_sheet.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "reports/sales_report_service.h"
#include "reports/ui/report_date_range_dialog.h"
#include "reports/ui/report_state_pages.h"
#include "services_and_utils/ui/navigation_service.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace app {

namespace {

// The style sheets below spell the green out again as #00AD30 and rgba(0,173,48,...), so changing
// kGreen here recolours icons and nothing else.
const QColor kGreen(0x00AD30), kTeal(0x009688), kOrange(0xFF9800), kPurple(0x9C27B0), kBlue(0x2196F3), kGrey(0x9E9E9E);

// Alpha runs from 0 to 255, not 0 to 1: the 20 used for a header background is about 8 percent
// opaque, the 38 behind its icon about 15 percent.
QString rgba(const QColor& c, int alpha) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha); }

// The look is fixed when the chip is made, from selected and not from a :checked style, so a chip
// that changes state has to be built anew. A selected chip shows the check mark in place of its
// own glyph.
QPushButton* chip(const QString& text, bool selected, const QString& name, QWidget* parent, std::optional<icons::Glyph> glyph = {}) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setChecked(selected);
    b->setCursor(Qt::PointingHandCursor);
    if (selected) b->setIcon(icons::icon(icons::Glyph::Check, kGreen, 16));
    else if (glyph) b->setIcon(icons::icon(*glyph, kGrey, 16));
    b->setStyleSheet(selected ? QStringLiteral("QPushButton { background: rgba(0,173,48,30); color: #00AD30; font-weight: bold;"
                                               " border: 1px solid #00AD30; border-radius: 14px; padding: 5px 12px; }")
                              : QStringLiteral("QPushButton { background: palette(base); border: 1px solid rgba(0,0,0,40);"
                                               " border-radius: 14px; padding: 5px 12px; }"));
    return b;
}

// The optional action, such as the select-all button, goes to the right of the texts; adding it to
// the row makes the box its parent, whatever parent it was created with.
QWidget* sectionHeader(const QString& title, const QString& subtitle, icons::Glyph glyph, const QColor& color, QWidget* parent,
                       QWidget* action = nullptr) {
    auto box = new QWidget(parent);
    // The object name serves as the id in the style sheet selector, which has no room for spaces,
    // so they are taken out: "Payment Types" gives section_PaymentTypes. The selector keeps the
    // tint on the box itself instead of spreading it to the labels inside.
    const QString name = QStringLiteral("section_") + QString(title).remove(QLatin1Char(' '));
    box->setObjectName(name);
    // A plain QWidget doesn't paint a style sheet background unless this attribute is set.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 10px; }").arg(name, rgba(color, 20)));
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    auto tile = new QLabel(box);
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(glyph, color, 20));
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(rgba(color, 38)));
    row->addWidget(tile);
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto head = new QLabel(title, box);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    texts->addWidget(head);
    auto sub = new QLabel(subtitle, box);
    sub->setStyleSheet(QStringLiteral("color: grey;"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    if (action) row->addWidget(action);
    return box;
}

// Chips that wrap onto further rows.
QVBoxLayout* chipRows(const QList<QWidget*>& chips, int perRow) {
    auto column = new QVBoxLayout;
    column->setSpacing(6);
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < chips.size(); ++i) {
        // A new row starts at each multiple of perRow: six chips at four per row start rows at 0
        // and 4, giving rows of four and two. An empty list gives an empty column, and row is
        // never touched while null because index 0 always opens one.
        if (i % perRow == 0) {
            row = new QHBoxLayout;
            row->setSpacing(6);
            column->addLayout(row);
        }
        row->addWidget(chips[i]);
        // The stretch pushes a short last row to the left; without it two leftover chips would
        // spread over the full width.
        if (i == chips.size() - 1) row->addStretch(1);
    }
    return column;
}

QString rangeText(const ReportDateRange& r) { return ReportFigures::day(r.start) + QStringLiteral(" - ") + ReportFigures::day(r.end); }

icons::Glyph typeGlyph(PaymentTypeFilter t) {
    switch (t) {
    case PaymentTypeFilter::deposits: return icons::Glyph::ArrowDown;
    case PaymentTypeFilter::reductions: return icons::Glyph::ArrowUp;
    case PaymentTypeFilter::orderPayments: return icons::Glyph::Receipt;
    case PaymentTypeFilter::cash: return icons::Glyph::Payments;
    case PaymentTypeFilter::mobileMoney: return icons::Glyph::Phone;
    case PaymentTypeFilter::bank: return icons::Glyph::Business;
    case PaymentTypeFilter::businessWallet: return icons::Glyph::Wallet;
    }
    // Reached when the value is none of the enumerators above. The switch has no default, so a
    // compiler can warn when a new type lacks a case.
    return icons::Glyph::Info;
}

// The name on the membership wins over the one on the linked user account, which may be absent;
// the fixed text keeps a tile from being blank.
QString memberName(const BusinessUser& m) {
    if (!m.name.isEmpty()) return m.name;
    if (m.user && !m.user->name.isEmpty()) return m.user->name;
    return QStringLiteral("No name");
}

}  // namespace

void UserPaymentsReportFilterBottomSheet::show(QWidget* context, std::optional<QString> userName,
                                               std::function<void(const std::optional<UserPaymentsReportFilter>&)> done) {
    NavigationService::push(context, new UserPaymentsReportFilterBottomSheet(std::move(userName)), [done](const QVariant& result) {
        if (!done) return;
        // Any result that doesn't hold a filter, an invalid QVariant included, reaches done as
        // nullopt, so callers can tell "no report wanted" from a filter left at its defaults.
        if (result.canConvert<UserPaymentsReportFilter>() && result.isValid()) done(result.value<UserPaymentsReportFilter>());
        else done(std::nullopt);
    });
}

// The user name is used for the label under the bar and nothing else; buildFilter() doesn't put it
// in the result, so the caller has to keep track of whose payments are meant.
UserPaymentsReportFilterBottomSheet::UserPaymentsReportFilterBottomSheet(std::optional<QString> userName, QWidget* parent)
    : QWidget(parent), userName_(std::move(userName)) {
    setObjectName(QStringLiteral("userPaymentsReportFilter"));
    setAutoFillBackground(true);
    // Gives the date dialog a starting range before the user has picked one. It has no effect on
    // the filter until preset_ becomes custom.
    customRange_ = SalesReportService::getDateRangeFromPreset(DateRangePreset::last30Days);
    // Starts with every type chosen, which also sets up the rule togglePaymentType() keeps: the
    // set is never empty.
    for (PaymentTypeFilter t : allPaymentTypes()) types_.insert(t);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto bar = boldReportBackBar(t.paymentsReportFilters(), this);
    column->addWidget(bar);
    if (userName_) {
        auto who = new QLabel(t.forCustomer() + QStringLiteral(": ") + *userName_, this);
        who->setObjectName(QStringLiteral("forCustomer"));
        who->setStyleSheet(QStringLiteral("color: #00AD30; padding: 0 16px 6px 16px;"));
        column->addWidget(who);
    }
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    body_ = new QVBoxLayout(inner);
    body_->setContentsMargins(16, 12, 16, 12);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    ProceedButton::Options go;
    go.label = t.generateReport();
    go.onTap = [this] { generateReport(); };
    generate_ = new ProceedButton(go, this);
    generate_->setObjectName(QStringLiteral("generateReport"));
    auto foot = new QVBoxLayout;
    foot->setContentsMargins(16, 8, 16, 12);
    foot->addWidget(generate_);
    column->addLayout(foot);
    // Must come after body_ is set and installed on its widget, since refresh() takes the parent
    // of the new content from it. The business has not been looked up yet, so this first pass
    // draws the date section and leaves out the wallet ones.
    refresh();
}

// Show events can come again, for instance after the window was minimised, so the flag limits the
// lookup and the load to the first one. The business found then is kept for the life of the
// screen.
void UserPaymentsReportFilterBottomSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstShown_) return;
    firstShown_ = true;
    EntityManagement* entities = entitiesOf(this);
    business_ = entities ? entities->getCurrentBusiness() : nullptr;
    if (supportsEntityWallets()) loadEmployees();
    refresh();
}

// Decides both what refresh() draws and what buildFilter() fills in, so the two agree. No
// business, or a setting with no value, counts as unsupported.
bool UserPaymentsReportFilterBottomSheet::supportsEntityWallets() const {
    return business_ && business_->enableEntityWallets.value_or(false);
}

// Leaves customRange_ alone, so the date dialog later opens on the last range picked.
void UserPaymentsReportFilterBottomSheet::choosePreset(DateRangePreset preset) {
    preset_ = preset;
    refresh();
}

void UserPaymentsReportFilterBottomSheet::setCustomDateRange(const ReportDateRange& range) {
    customRange_ = range;
    preset_ = DateRangePreset::custom;
    refresh();
}

// The preset changes in setCustomDateRange(), not here, so closing the dialog without a range
// keeps the earlier choice. The guarded pointer covers an answer that comes after the screen is
// gone.
void UserPaymentsReportFilterBottomSheet::selectCustomDateRange() {
    QPointer<UserPaymentsReportFilterBottomSheet> self(this);
    ReportDateRangeDialog::pick(this, customRange_, [self](const std::optional<ReportDateRange>& range) {
        if (self && range) self->setCustomDateRange(*range);
    });
}

ReportDateRange UserPaymentsReportFilterBottomSheet::effectiveDateRange() const {
    if (preset_ == DateRangePreset::custom) return customRange_;
    return SalesReportService::getDateRangeFromPreset(preset_);  // worked out at each use
}

// Keeps at least one type chosen: with cash and bank selected, tapping cash leaves bank, and
// tapping bank then changes nothing. The refresh is needed even in that case, because the
// checkable chip has already unchecked itself on the click and has to be rebuilt as checked.
void UserPaymentsReportFilterBottomSheet::togglePaymentType(PaymentTypeFilter type) {
    if (types_.contains(type)) {
        if (types_.size() > 1) types_.remove(type);  // the last one stays
    } else {
        types_.insert(type);
    }
    refresh();
}

void UserPaymentsReportFilterBottomSheet::selectAllPaymentTypes() {
    types_ = OrderedSet<PaymentTypeFilter>();
    for (PaymentTypeFilter t : allPaymentTypes()) types_.insert(t);
    refresh();
}

// A null employee means all employees.
void UserPaymentsReportFilterBottomSheet::chooseEmployee(std::shared_ptr<const BusinessUser> employee) {
    employee_ = std::move(employee);
    refresh();
}

// Each call takes a new generation number and an answer is used only if its number is still the
// latest. If load 1 is slow and load 2 has started, the answer to 1 finds generation_ at 2 and is
// dropped, leaving the loading state for 2 to clear.
void UserPaymentsReportFilterBottomSheet::loadEmployees() {
    const int generation = ++generation_;
    loadingEmployees_ = true;
    employeesError_.clear();
    // Drawn before the request goes out, so the loading text replaces an earlier error and its
    // retry button, and an answer can't be overwritten by this older state.
    refresh();
    QPointer<UserPaymentsReportFilterBottomSheet> self(this);
    SalesReportService::fetchEmployees(this, business_ ? business_->id : std::nullopt, [self, generation](const EmployeesFetch& r) {
        if (!self || generation != self->generation_) return;
        self->loadingEmployees_ = false;
        // refresh() recognises a failure by this text being non-empty, so a failure without a
        // message needs the fallback; otherwise it would be drawn as an empty list.
        if (r.failed) self->employeesError_ = r.error.isEmpty() ? QStringLiteral("The employees could not be loaded") : r.error;
        else self->employees_ = r.employees;
        self->refresh();
    });
}

// Without entity wallets the types and employee keep the defaults of the filter type, since the
// user was never shown those choices.
UserPaymentsReportFilter UserPaymentsReportFilterBottomSheet::buildFilter() const {
    UserPaymentsReportFilter f;
    f.dateRange = effectiveDateRange();
    if (supportsEntityWallets()) {
        f.paymentTypes = types_;
        f.employee = employee_;
    }
    return f;
}

void UserPaymentsReportFilterBottomSheet::generateReport() { NavigationService::pop(this, QVariant::fromValue(buildFilter())); }

// Finds the chip by the object name refresh() gave it, so the two name formats must stay the same.
// The custom range has no preset chip and gives null. Don't hold the pointer: the next refresh()
// discards the button.
QAbstractButton* UserPaymentsReportFilterBottomSheet::presetChip(DateRangePreset preset) const {
    return findChild<QAbstractButton*>(QStringLiteral("preset_%1").arg(int(preset)));
}

// Null when the business has no entity wallets, as the type chips are not built then.
QAbstractButton* UserPaymentsReportFilterBottomSheet::typeChip(PaymentTypeFilter type) const {
    return findChild<QAbstractButton*>(QStringLiteral("type_") + paymentTypeWire(type));
}

// Id 0 finds the tile for all employees, which is named employee_0.
QAbstractButton* UserPaymentsReportFilterBottomSheet::employeeTile(int64_t membershipId) const {
    return findChild<QAbstractButton*>(QStringLiteral("employee_%1").arg(membershipId));
}

QAbstractButton* UserPaymentsReportFilterBottomSheet::retryEmployeesButton() const {
    return findChild<QAbstractButton*>(QStringLiteral("retryEmployees"));
}

// Rebuilds the whole content from the members; call it after changing any of them. The scroll
// area, the bar and the generate button stay, as they lie outside content_.
void UserPaymentsReportFilterBottomSheet::refresh() {
    if (content_) {
        // This often runs inside the click of a button that belongs to the old content, so
        // deleting it at once would destroy the sender while its signal is still being delivered.
        // Hiding it takes it out of the layout until the event loop deletes it.
        content_->hide();
        content_->deleteLater();
    }
    // The old button goes away with the old content, and without wallets no new one is made, so
    // the pointer must not outlive it.
    selectAll_ = nullptr;
    const auto& t = translation();
    content_ = new QWidget(body_->parentWidget());
    auto c = new QVBoxLayout(content_);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(10);
    QPointer<UserPaymentsReportFilterBottomSheet> self(this);

    c->addWidget(sectionHeader(t.datePeriod(), QStringLiteral("Select the time period for the report"), icons::Glyph::Clock, kTeal, content_));
    QList<QWidget*> presets;
    for (DateRangePreset p : allDatePresets()) {
        // The custom range gets the wide tile below, which opens the dialog instead of choosing a
        // preset directly.
        if (p == DateRangePreset::custom) continue;
        auto b = chip(SalesReportService::getDatePresetName(p), preset_ == p, QStringLiteral("preset_%1").arg(int(p)), content_);
        connect(b, &QPushButton::clicked, this, [self, p] { if (self) self->choosePreset(p); });
        presets << b;
    }
    c->addLayout(chipRows(presets, 4));
    const bool custom = preset_ == DateRangePreset::custom;
    auto customTile = new QPushButton(content_);
    customTile->setObjectName(QStringLiteral("customRange"));
    customTile->setCursor(Qt::PointingHandCursor);
    // Taller when custom is chosen, because the text then has a second line with the dates.
    customTile->setMinimumHeight(custom ? 56 : 44);
    customTile->setStyleSheet(custom ? QStringLiteral("QPushButton { background: rgba(0,173,48,25); border: 1.5px solid #00AD30;"
                                                      " border-radius: 10px; text-align: left; padding: 6px 12px; color: #00AD30; }")
                                     : QStringLiteral("QPushButton { background: rgba(0,0,0,12); border: none; border-radius: 10px;"
                                                      " text-align: left; padding: 6px 12px; }"));
    customTile->setIcon(icons::icon(icons::Glyph::Clock, custom ? kGreen : kGrey, 18));
    customTile->setText(custom ? t.customRange() + QLatin1Char('\n') + rangeText(customRange_) : t.customRange());
    connect(customTile, &QPushButton::clicked, this, [self] { if (self) self->selectCustomDateRange(); });
    c->addWidget(customTile);
    // Shows which dates a preset stands for; the custom tile already carries its own.
    if (!custom) {
        auto info = new QLabel(rangeText(effectiveDateRange()), content_);
        info->setObjectName(QStringLiteral("effectiveRange"));
        info->setStyleSheet(QStringLiteral("background: rgba(33,150,243,25); color: #1976D2; border-radius: 8px; padding: 8px;"));
        c->addWidget(info);
    }

    if (supportsEntityWallets()) {
        // Comparing sizes is enough as long as the set holds nothing outside allPaymentTypes(),
        // which is where the chips and the select-all step take their values.
        const bool all = types_.size() == int(allPaymentTypes().size());
        selectAll_ = new QPushButton(all ? t.allSelected() : t.selectAll(), content_);
        selectAll_->setObjectName(QStringLiteral("selectAllTypes"));
        selectAll_->setFlat(true);
        selectAll_->setEnabled(!all);
        selectAll_->setStyleSheet(all ? QStringLiteral("color: grey;") : QStringLiteral("color: #00AD30; font-weight: bold;"));
        connect(selectAll_, &QPushButton::clicked, this, [self] { if (self) self->selectAllPaymentTypes(); });
        c->addWidget(sectionHeader(QStringLiteral("Payment Types"), QStringLiteral("Select which types of payments to include"),
                                   icons::Glyph::Payments, kOrange, content_, selectAll_));
        // Two passes over the same list, categories first and methods second; isPaymentCategory()
        // puts each type in exactly one of them. Both groups share types_, so the rule of at least
        // one chosen type spans the two together.
        for (bool categories : {true, false}) {
            auto heading = new QLabel(categories ? QStringLiteral("PAYMENT CATEGORIES") : t.paymentMethods().toUpper(), content_);
            heading->setStyleSheet(QStringLiteral("color: grey; font-weight: bold; letter-spacing: 1.2px;"));
            c->addWidget(heading);
            QList<QWidget*> chips;
            for (PaymentTypeFilter type : allPaymentTypes()) {
                if (isPaymentCategory(type) != categories) continue;
                auto b = chip(paymentTypeLabel(type), types_.contains(type), QStringLiteral("type_") + paymentTypeWire(type), content_,
                              typeGlyph(type));
                connect(b, &QPushButton::clicked, this, [self, type] { if (self) self->togglePaymentType(type); });
                chips << b;
            }
            c->addLayout(chipRows(chips, 4));
        }

        c->addWidget(sectionHeader(t.salesPerson(), QStringLiteral("Filter by a specific employee or include all"), icons::Glyph::People,
                                   kPurple, content_));
        // Captures by reference, which holds because it is called only while refresh() runs; the
        // tap handler outlives that and is moved into the connection.
        const auto tile = [&](const QString& name, const QString& title, const QString& sub, bool selected, std::function<void()> tap) {
            auto b = new QPushButton(content_);
            b->setObjectName(name);
            b->setCursor(Qt::PointingHandCursor);
            b->setMinimumHeight(54);
            b->setStyleSheet(selected ? QStringLiteral("QPushButton { background: rgba(0,173,48,25); border: 2px solid #00AD30;"
                                                       " border-radius: 10px; text-align: left; padding: 6px 12px; }")
                                      : QStringLiteral("QPushButton { background: palette(base); border: 1px solid rgba(0,0,0,30);"
                                                       " border-radius: 10px; text-align: left; padding: 6px 12px; }"));
            b->setIcon(icons::icon(selected ? icons::Glyph::SuccessCircle : icons::Glyph::Person, selected ? kGreen : kBlue, 22));
            b->setText(sub.isEmpty() ? title : title + QLatin1Char('\n') + sub);
            connect(b, &QPushButton::clicked, this, std::move(tap));
            c->addWidget(b);
        };
        tile(QStringLiteral("employee_0"), t.allSalesPeople(), QStringLiteral("Include payments from all employees"), !employee_,
             [self] { if (self) self->chooseEmployee(nullptr); });
        // The order matters: loading hides an older error, and an error comes before the empty
        // check so that a failed first load isn't reported as having no employees.
        if (loadingEmployees_) {
            auto l = new QLabel(t.loadingEmployees(), content_);
            l->setObjectName(QStringLiteral("loadingEmployees"));
            l->setAlignment(Qt::AlignCenter);
            c->addWidget(l);
        } else if (!employeesError_.isEmpty()) {
            // A failed load is told as one, with its retry; "all" stays chosen.
            auto l = new QLabel(employeesError_, content_);
            l->setObjectName(QStringLiteral("employeesError"));
            l->setAlignment(Qt::AlignCenter);
            l->setWordWrap(true);
            l->setStyleSheet(QStringLiteral("color: #F44336;"));
            c->addWidget(l);
            auto retry = reportRetryButton(t.retry(), QStringLiteral("retryEmployees"), content_);
            connect(retry, &QPushButton::clicked, this, [self] { if (self) self->loadEmployees(); });
            c->addWidget(retry, 0, Qt::AlignHCenter);
        } else if (employees_.isEmpty()) {
            auto l = new QLabel(t.noEmployeesFound(), content_);
            l->setObjectName(QStringLiteral("noEmployeesFound"));
            l->setAlignment(Qt::AlignCenter);
            l->setStyleSheet(QStringLiteral("color: grey;"));
            c->addWidget(l);
        } else {
            for (const auto& e : employees_) {
                // Compared by id and not by pointer, since a reload may bring a new object for the
                // same member. Testing e->id first matters because two empty optionals compare
                // equal, which would mark entries without an id as chosen together.
                const bool selected = employee_ && e->id && employee_->id == e->id;
                const QString role = e->role && e->role->name ? *e->role->name : QString();
                // The handler holds its own share of the employee, so the entry stays alive if
                // employees_ is replaced before the tap.
                tile(QStringLiteral("employee_%1").arg(e->id.value_or(-1)), memberName(*e), role, selected,
                     [self, e] { if (self) self->chooseEmployee(e); });
            }
        }
    }
    // Takes up the spare height so that short content stays at the top.
    c->addStretch(1);
    body_->addWidget(content_);
}

}  // namespace app
