/*
 * Lets the user put together a SalesReportFilter and hands it back to whoever opened the page. The
 * choices live in plain members (preset, stored range, staff member, sources, statuses, sort
 * order), and the chips and tiles only mirror them: a click changes a member, then refreshChips()
 * or refreshEmployees() repaints from it. The employees arrive later through loadEmployees().
 * generateReport() checks the two amount bounds, has buildFilter() gather the members and pops the
 * result, which show() unpacks for its caller.
 */
#include "reports/ui/sales_report_filter_bottom_sheet.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "currency/currency_model.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "users/user_role.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "reports/sales_report_service.h"
#include "reports/ui/report_date_range_dialog.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/app_theme.h"
#include "widgets/amount_field.h"
#include "widgets/back_bar.h"
#include "widgets/field_needs_value.h"
#include "widgets/circular_spinner.h"
#include "widgets/elided_label.h"
#include "widgets/flow_layout.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "widgets/clear_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {

QColor filterStatusColor(OrderStatusFilter s) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a status added without a colour. A value outside the list falls through to gray.
    switch (s) {
        case OrderStatusFilter::pending: return QColor(0xFFC107);
        case OrderStatusFilter::accepted: return QColor(0x03A9F4);
        case OrderStatusFilter::processing: return QColor(0xFF9800);
        case OrderStatusFilter::deliveryAssigned: return QColor(0x3F51B5);
        case OrderStatusFilter::delivering: return QColor(0x673AB7);
        case OrderStatusFilter::completed: return QColor(0x4CAF50);
        case OrderStatusFilter::failed: return QColor(0xF44336);
        case OrderStatusFilter::scheduled: return QColor(0x009688);
        case OrderStatusFilter::ongoing: return QColor(0x00BCD4);
    }
    return Qt::gray;
}

icons::Glyph filterSourceGlyph(OrderSource s) {
    // The glyph is seen only while the chip is off, since a checked chip shows a check mark in its
    // place.
    switch (s) {
        case OrderSource::walkIn: return icons::Glyph::Person;
        case OrderSource::walletCustomers: return icons::Glyph::Wallet;
        case OrderSource::cash: return icons::Glyph::Payments;
        case OrderSource::bank: return icons::Glyph::Business;
        case OrderSource::mobileMoney: return icons::Glyph::Phone;
        case OrderSource::externalPayment: return icons::Glyph::Card;
        case OrderSource::customerApp: return icons::Glyph::PointOfSale;
        case OrderSource::website: return icons::Glyph::Globe;
    }
    return icons::Glyph::Info;
}

// A chip: checked ones carry the colour, a check mark and a bold label.
QToolButton* filterChip(const QString& name, const QString& text, icons::Glyph glyph, QWidget* parent) {
    auto chip = new QToolButton(parent);
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setText(text);
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The glyph is kept on the chip itself, as an int, because painting the checked state
    // overwrites the icon. paintFilterChip() reads it back when the chip is switched off again.
    chip->setProperty("glyph", int(glyph));
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

void paintFilterChip(QAbstractButton* chip, bool on, const QColor& color) {
    // A click has already flipped a checkable button, so the state is set from the caller's value
    // and not trusted as it stands. This puts the check back when a toggle was refused.
    // setChecked() does not emit clicked, so the chip's handler does not run again.
    chip->setChecked(on);
    const auto glyph = icons::Glyph(chip->property("glyph").toInt());
    chip->setIcon(on ? icons::icon(icons::Glyph::Check, color, 16) : icons::icon(glyph, QColor(0x9E9E9E), 16));
    chip->setStyleSheet(on ? QStringLiteral("QToolButton { background: rgba(%1,%2,%3,50); color: %4; font-weight: bold;"
                                            " border: 1px solid %4; border-radius: 14px; padding: 5px 10px; }")
                                 .arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.name())
                           : QStringLiteral("QToolButton { background: palette(base); border: 1px solid rgba(0,0,0,40);"
                                            " border-radius: 14px; padding: 5px 10px; }"));
}

// A bound is optional; one typed that does not read is said under its field.
AmountRules boundRules(const Business* business, const QString& what) {
    // Without a business or a currency the code is empty, and the rules are made with that empty
    // code.
    const QString code = business && business->currency ? business->currency->code : QString();
    return AmountRules::money(code).named(what).optional();
}

QString filterMemberName(const BusinessUser& m) { return m.name.isEmpty() ? QStringLiteral("No name") : m.name; }

}  // namespace

void SalesReportFilterBottomSheet::show(QWidget* context, std::optional<int64_t> customerUserId,
                                        std::optional<QString> customerName,
                                        std::function<void(const std::optional<SalesReportFilter>&)> done) {
    // The business is read once, when the page opens. The page keeps its own shared pointer to it,
    // so the choices on offer stay those of one business while the page is open.
    EntityManagement* entities = entitiesOf(context);
    auto page = new SalesReportFilterBottomSheet(entities ? entities->getCurrentBusiness() : nullptr, customerUserId,
                                                 std::move(customerName));
    NavigationService::push(context, page, [done](const QVariant& result) {
        // The caller may pass an empty function, and calling one would throw. A page left without
        // a report gives a result that holds no filter, and the caller then gets an empty
        // optional.
        if (!done) return;
        if (result.canConvert<SalesReportFilter>() && result.isValid()) done(result.value<SalesReportFilter>());
        else done(std::nullopt);
    });
}

QList<OrderStatusFilter> SalesReportFilterBottomSheet::visibleOrderStatuses(const Business* business) {
    // The order matters: the constructor splits this list after the seventh entry to form its two
    // groups. The seven standard statuses must stay first and the service ones must follow.
    QList<OrderStatusFilter> out{OrderStatusFilter::pending,   OrderStatusFilter::accepted,   OrderStatusFilter::processing,
                                 OrderStatusFilter::deliveryAssigned, OrderStatusFilter::delivering, OrderStatusFilter::completed,
                                 OrderStatusFilter::failed};
    if (business && business->isService) out << OrderStatusFilter::scheduled << OrderStatusFilter::ongoing;
    return out;
}

QList<OrderSource> SalesReportFilterBottomSheet::visibleOrderSources(const Business* b) {
    QList<OrderSource> out{OrderSource::walkIn};
    // An unset flag counts differently by method: wallets stay hidden until they are enabled,
    // while cash, bank and mobile money show until they are disabled. A business with none of the
    // four set offers seven sources; without a business the four that depend on no flag remain.
    if (b) {
        if (b->enableEntityWallets.value_or(false)) out << OrderSource::walletCustomers;
        if (b->isCashEnabled.value_or(true)) out << OrderSource::cash;
        if (b->isBankEnabled.value_or(true)) out << OrderSource::bank;
        if (b->isMobileMoneyEnabled.value_or(true)) out << OrderSource::mobileMoney;
    }
    out << OrderSource::externalPayment << OrderSource::customerApp << OrderSource::website;
    return out;
}

SalesReportFilterBottomSheet::SalesReportFilterBottomSheet(std::shared_ptr<const Business> business,
                                                           std::optional<int64_t> customerUserId,
                                                           std::optional<QString> customerName, QWidget* parent)
    : QWidget(parent), customerUserId_(customerUserId), customerName_(std::move(customerName)), business_(std::move(business)) {
    setObjectName(QStringLiteral("salesReportFilterBottomSheet"));
    setAutoFillBackground(true);
    // Gives the range picker something to open on before the user has picked a range of their own.
    // It is not the report's range until the preset becomes custom.
    storedRange_ = SalesReportService::getDateRangeFromPreset(DateRangePreset::last30Days);
    // Needs business_, which the initialiser list has already set, and must come before
    // refreshChips() at the end, which paints the chips from these sets.
    initializeDefaults();
    const auto& t = translation();
    const QColor green = AppTheme::brandGreen();

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = t.salesReportFilters();
    auto backBar = new BackBar(bar, this);
    QFont bold = backBar->titleLabel()->font();
    bold.setBold(true);
    backBar->titleLabel()->setFont(bold);
    column->addWidget(backBar);
    // Only the name decides whether the line is shown; the customer's id goes into the filter
    // either way.
    if (customerName_) {
        auto forCustomer = new QLabel(t.forCustomer() + QStringLiteral(": ") + *customerName_, this);
        forCustomer->setObjectName(QStringLiteral("forCustomerLine"));
        forCustomer->setStyleSheet(QStringLiteral("color: %1; padding: 0 16px 6px 56px;").arg(green.name()));
        column->addWidget(forCustomer);
    }

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    scroll->setWidget(body);
    auto sections = new QVBoxLayout(body);
    sections->setContentsMargins(16, 12, 16, 16);
    sections->setSpacing(10);
    auto divider = [&] {
        auto line = new QFrame(body);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,30);"));
        sections->addWidget(line);
    };

    // 1. Date period.
    sections->addWidget(sectionHeader(t.datePeriod(), QStringLiteral("Select the time period for the report"), 0x00AD30, nullptr));
    auto presetsBox = new QWidget(body);
    auto presets = new FlowLayout(presetsBox, 8);
    for (DateRangePreset p : allDatePresets()) {
        // The custom preset gets no chip, because the button below the chips stands for it.
        // presetChip() therefore finds nothing for it, which refreshChips() allows for.
        if (p == DateRangePreset::custom) continue;
        auto chip = filterChip(QStringLiteral("preset_%1").arg(int(p)), SalesReportService::getDatePresetName(p),
                               icons::Glyph::Clock, presetsBox);
        connect(chip, &QToolButton::clicked, this, [this, p] { choosePreset(p); });
        presets->addWidget(chip);
    }
    sections->addWidget(presetsBox);
    auto custom = new QPushButton(body);
    custom->setObjectName(QStringLiteral("customRangeButton"));
    custom->setCursor(Qt::PointingHandCursor);
    auto customRow = new QHBoxLayout(custom);
    customRow->setContentsMargins(12, 8, 12, 8);
    auto calendarIcon = new QLabel(custom);
    calendarIcon->setPixmap(icons::pixmap(icons::Glyph::Clock, green, 20));
    customRow->addWidget(calendarIcon);
    auto customTexts = new QVBoxLayout;
    customTexts->addWidget(new QLabel(t.customRange(), custom));
    customRangeText_ = new QLabel(custom);
    customRangeText_->setObjectName(QStringLiteral("customRangeText"));
    customTexts->addWidget(customRangeText_);
    customRow->addLayout(customTexts, 1);
    auto chevron = new QLabel(custom);
    chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E9E9E), 16));
    customRow->addWidget(chevron);
    // This has to come after the last label is made, since it reaches only the labels that exist
    // now. With them letting the mouse through, the whole button can be pressed.
    for (QLabel* l : custom->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    custom->setMinimumHeight(54);
    customButton_ = custom;
    connect(custom, &QPushButton::clicked, this, &SalesReportFilterBottomSheet::selectCustomDateRange);
    sections->addWidget(custom);
    // Shows the dates a preset stands for. It gives way to the text inside the custom button when
    // a custom range is chosen, so the dates appear in one place at a time.
    effectiveLine_ = new QLabel(body);
    effectiveLine_->setObjectName(QStringLiteral("effectiveRange"));
    effectiveLine_->setStyleSheet(QStringLiteral("color: #1565C0; background: #E3F2FD; border-radius: 8px; padding: 8px;"));
    sections->addWidget(effectiveLine_);
    divider();

    // 2. Sales person.
    sections->addWidget(sectionHeader(t.salesPerson(), QStringLiteral("Filter by a specific salesperson or include all"), 0x2196F3, nullptr));
    auto employeesHost = new QWidget(body);
    // The host is not kept in a member: refreshEmployees() gets it back through the layout's
    // parentWidget() and creates its tiles there.
    employeesBox_ = new QVBoxLayout(employeesHost);
    employeesBox_->setContentsMargins(0, 0, 0, 0);
    employeesBox_->setSpacing(6);
    sections->addWidget(employeesHost);
    divider();

    // 3. Order source.
    auto allSources = new QPushButton(body);
    allSources->setObjectName(QStringLiteral("selectAllSources"));
    // Kept in a member because refreshChips() rewrites its text and enabled state after each
    // change. sectionHeader() moves the button into the header it builds.
    selectAllSources_ = allSources;
    connect(allSources, &QPushButton::clicked, this, &SalesReportFilterBottomSheet::selectAllOrderSources);
    sections->addWidget(sectionHeader(t.orderSource(), QStringLiteral("Select which types of orders to include"), 0xFF9800, allSources));
    auto sourceGroup = [&](const QString& heading, const QList<OrderSource>& group) {
        // Only the sources this business offers get a chip, and a group left empty loses its
        // heading too. A source added to visibleOrderSources() must also be named in one of the
        // groups below; otherwise it would be selected by default with no chip to switch it off.
        QList<OrderSource> shown;
        const auto visible = visibleOrderSources(business_.get());
        for (OrderSource s : group)
            if (visible.contains(s)) shown << s;
        if (shown.isEmpty()) return;
        sections->addWidget(subHeading(heading));
        auto box = new QWidget(body);
        auto flow = new FlowLayout(box, 8);
        for (OrderSource s : shown) {
            // The name is built from the source's wire text exactly as sourceChip() builds it. If
            // the two differ, the chip is not found and stays unpainted.
            auto chip = filterChip(QStringLiteral("source_") + orderSourceWire(s), SalesReportService::getOrderSourceName(s),
                                   filterSourceGlyph(s), box);
            connect(chip, &QToolButton::clicked, this, [this, s] { toggleOrderSource(s); });
            flow->addWidget(chip);
        }
        sections->addWidget(box);
    };
    sourceGroup(QStringLiteral("In-person"), {OrderSource::walkIn});
    sourceGroup(t.paymentMethods(), {OrderSource::cash, OrderSource::bank, OrderSource::mobileMoney, OrderSource::walletCustomers,
                                     OrderSource::externalPayment});
    sourceGroup(QStringLiteral("Digital Channels"), {OrderSource::customerApp, OrderSource::website});
    divider();

    // 4. Order status.
    auto allStatuses = new QPushButton(body);
    allStatuses->setObjectName(QStringLiteral("selectAllStatuses"));
    selectAllStatuses_ = allStatuses;
    connect(allStatuses, &QPushButton::clicked, this, &SalesReportFilterBottomSheet::selectAllOrderStatuses);
    sections->addWidget(sectionHeader(t.orderStatus(), QStringLiteral("Filter by order completion status"), 0x9C27B0, allStatuses));
    auto statusGroup = [&](const QString& heading, const QList<OrderStatusFilter>& group) {
        sections->addWidget(subHeading(heading));
        auto box = new QWidget(body);
        auto flow = new FlowLayout(box, 8);
        for (OrderStatusFilter s : group) {
            auto chip = filterChip(QStringLiteral("status_") + orderStatusWire(s), SalesReportService::getOrderStatusName(s),
                                   icons::Glyph::Receipt, box);
            connect(chip, &QToolButton::clicked, this, [this, s] { toggleOrderStatus(s); });
            flow->addWidget(chip);
        }
        sections->addWidget(box);
    };
    const auto statuses = visibleOrderStatuses(business_.get());
    // The first seven entries are the standard statuses. A service business has nine, so the last
    // two form a second group; any other business has seven, and the Service heading is left out.
    statusGroup(QStringLiteral("Standard"), statuses.mid(0, 7));
    if (statuses.size() > 7) statusGroup(QStringLiteral("Service"), statuses.mid(7));
    divider();

    // 5. Additional filters.
    sections->addWidget(sectionHeader(QStringLiteral("Additional Filters"), QStringLiteral("Narrow down your report results"), 0x607D8B, nullptr));
    sections->addWidget(subHeading(QStringLiteral("Sort By")));
    auto sortBox = new QWidget(body);
    auto sortFlow = new FlowLayout(sortBox, 8);
    // refreshChips() goes through the same three values. A sort order added here alone would get a
    // chip that never shows as chosen.
    for (ReportSortBy s : {ReportSortBy::date, ReportSortBy::orderTotal, ReportSortBy::mostProductsBought}) {
        auto chip = filterChip(QStringLiteral("sort_%1").arg(int(s)), SalesReportService::getSortByName(s), icons::Glyph::Sort, sortBox);
        connect(chip, &QToolButton::clicked, this, [this, s] {
            sort_ = s;
            refreshChips();
        });
        sortFlow->addWidget(chip);
    }
    sections->addWidget(sortBox);
    sections->addWidget(subHeading(QStringLiteral("Order Total")));
    auto amounts = new QHBoxLayout;
    auto field = [&](const char* name, const QString& hint, const QString& what) {
        // Each field carries its own rules, so it can judge what was typed by itself when
        // generateReport() asks.
        auto e = new AmountField(boundRules(business_.get(), what), body);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(hint);
        e->addAction(icons::icon(icons::Glyph::Currency, QColor(0x9E9E9E), 18), QLineEdit::LeadingPosition);
        return e;
    };
    min_ = field("minOrderTotal", QStringLiteral("Min"), QStringLiteral("The minimum"));
    max_ = field("maxOrderTotal", QStringLiteral("Max"), QStringLiteral("The maximum"));
    amounts->addWidget(min_, 1);
    amounts->addWidget(new QLabel(QStringLiteral("\u2013"), body));
    amounts->addWidget(max_, 1);
    sections->addLayout(amounts);
    // The fields share one row, while their messages stand below it on lines of their own, the
    // minimum's first.
    sections->addWidget(min_->sentenceLabel(body));
    sections->addWidget(max_->sentenceLabel(body));
    sections->addStretch(1);
    column->addWidget(scroll, 1);

    ProceedButton::Options go;
    go.label = t.generateReport();
    go.onTap = [this] { generateReport(); };
    generate_ = new ProceedButton(go, this);
    generate_->setObjectName(QStringLiteral("generateReport"));
    auto footer = new QWidget(this);
    auto footerRow = new QVBoxLayout(footer);
    footerRow->setContentsMargins(16, 8, 16, 12);
    footerRow->addWidget(generate_);
    column->addWidget(footer);

    // These two calls come last because they touch widgets made above: refreshChips() writes to
    // both select-all buttons, the custom button and the two range texts, and loadEmployees()
    // draws into the employees box at once. Moved further up, they would use pointers not yet set.
    refreshChips();
    loadEmployees();
}

QWidget* SalesReportFilterBottomSheet::sectionHeader(const QString& title, const QString& subtitle, QRgb color,
                                                     QAbstractButton* selectAll) {
    auto w = new QWidget(this);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 4, 0, 4);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::Filter, QColor::fromRgb(color), 22));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto head = new QLabel(title, w);
    QFont bold = head->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    head->setFont(bold);
    auto sub = new QLabel(subtitle, w);
    sub->setStyleSheet(QStringLiteral("color: grey;"));
    texts->addWidget(head);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    // Sections without a select-all button pass null. Otherwise the button was made under another
    // parent and now becomes the header's child, to be deleted with it.
    if (selectAll) {
        selectAll->setParent(w);
        row->addWidget(selectAll);
    }
    return w;
}

QLabel* SalesReportFilterBottomSheet::subHeading(const QString& text) {
    // The text is put into capitals here, so callers pass it in normal case: "Sort By" shows as
    // "SORT BY".
    auto l = new QLabel(text.toUpper(), this);
    l->setStyleSheet(QStringLiteral("color: grey; font-weight: bold; font-size: 11px; margin-top: 4px;"));
    return l;
}

void SalesReportFilterBottomSheet::initializeDefaults() {
    // Everything on offer starts selected, so an untouched page asks for all sources and statuses.
    // Only visible values go in, and refreshChips() relies on that when it compares sizes.
    sources_ = {};
    for (OrderSource s : visibleOrderSources(business_.get())) sources_.insert(s);
    statuses_ = {};
    for (OrderStatusFilter s : visibleOrderStatuses(business_.get())) statuses_.insert(s);
}

QAbstractButton* SalesReportFilterBottomSheet::presetChip(DateRangePreset p) const {
    // This lookup and the three after it give null when the value has no chip, such as the custom
    // preset, or the scheduled status for a business that is not a service. Callers must test the
    // result.
    return findChild<QAbstractButton*>(QStringLiteral("preset_%1").arg(int(p)));
}
QAbstractButton* SalesReportFilterBottomSheet::sourceChip(OrderSource s) const {
    return findChild<QAbstractButton*>(QStringLiteral("source_") + orderSourceWire(s));
}
QAbstractButton* SalesReportFilterBottomSheet::statusChip(OrderStatusFilter s) const {
    return findChild<QAbstractButton*>(QStringLiteral("status_") + orderStatusWire(s));
}
QAbstractButton* SalesReportFilterBottomSheet::sortChip(ReportSortBy s) const {
    return findChild<QAbstractButton*>(QStringLiteral("sort_%1").arg(int(s)));
}

void SalesReportFilterBottomSheet::refreshChips() {
    // Repaints everything but the employee tiles from the members, whatever has changed, so a
    // handler has only to set its member and call this. The loops run over all known values and
    // skip those without a chip.
    const QColor green = AppTheme::brandGreen();
    for (DateRangePreset p : allDatePresets())
        if (auto chip = presetChip(p)) paintFilterChip(chip, p == preset_, green);
    for (OrderSource s : allOrderSources())
        if (auto chip = sourceChip(s)) paintFilterChip(chip, sources_.contains(s), green);
    for (OrderStatusFilter s : allOrderStatuses())
        if (auto chip = statusChip(s)) paintFilterChip(chip, statuses_.contains(s), filterStatusColor(s));
    for (ReportSortBy s : {ReportSortBy::date, ReportSortBy::orderTotal, ReportSortBy::mostProductsBought})
        if (auto chip = sortChip(s)) paintFilterChip(chip, s == sort_, green);
    const auto& t = translation();
    // Once everything is selected the button has nothing left to do, so it turns into a gray,
    // disabled remark. Removing one value brings the green action back.
    auto paintSelectAll = [&](QAbstractButton* b, bool all) {
        b->setText(all ? t.allSelected() : t.selectAll());
        b->setEnabled(!all);
        b->setStyleSheet(all ? QStringLiteral("QPushButton { color: grey; border: none; }")
                             : QStringLiteral("QPushButton { color: %1; font-weight: bold; border: none; }").arg(green.name()));
    };
    // Comparing sizes is enough because the sets hold nothing but visible values: they are filled
    // from the visible lists and changed only by chips made from them. With seven sources on
    // offer, seven in the set means all of them.
    paintSelectAll(selectAllSources_, sources_.size() == visibleOrderSources(business_.get()).size());
    paintSelectAll(selectAllStatuses_, statuses_.size() == visibleOrderStatuses(business_.get()).size());
    const bool custom = preset_ == DateRangePreset::custom;
    customButton_->setStyleSheet(
        custom ? QStringLiteral("QPushButton#customRangeButton { background: rgba(0,173,48,25); border: 1px solid %1; border-radius: 10px; }")
                     .arg(green.name())
               : QStringLiteral("QPushButton#customRangeButton { background: palette(base); border: 1px solid rgba(0,0,0,40); border-radius: 10px; }"));
    // The stored range is written even while hidden, so the text is right as soon as custom is
    // chosen. Its visibility is the opposite of that of the effective line.
    customRangeText_->setVisible(custom);
    customRangeText_->setText(ReportFigures::day(storedRange_.start) + QStringLiteral(" - ") + ReportFigures::day(storedRange_.end));
    effectiveLine_->setVisible(!custom);
    const ReportDateRange range = effectiveDateRange();
    effectiveLine_->setText(ReportFigures::day(range.start) + QStringLiteral(" - ") + ReportFigures::day(range.end));
}

void SalesReportFilterBottomSheet::refreshEmployees() {
    // The list is drawn anew at each change instead of being repainted. The tile for all employees
    // comes first in every state; below it stands one of four things, tested in this order: the
    // spinner, the error, the empty note or the employees.
    widgets::clearLayout(employeesBox_);
    const QColor green = AppTheme::brandGreen();
    // `pictures` and `initial` belong to an employee; the all tile has neither.
    auto tile = [&](const QString& name, const QString& title, const QString& line, const QString& initial, bool selected,
                    const std::vector<ImageSource>& pictures = {}) {
        auto b = new QPushButton(employeesBox_->parentWidget());
        b->setObjectName(name);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(56);
        b->setStyleSheet(selected ? QStringLiteral("QPushButton { background: rgba(0,173,48,25); border: 2px solid %1; border-radius: 10px; text-align: left; }")
                                        .arg(green.name())
                                  : QStringLiteral("QPushButton { background: palette(base); border: 1px solid rgba(0,0,0,25); border-radius: 10px; text-align: left; }"));
        auto row = new QHBoxLayout(b);
        row->setContentsMargins(10, 6, 10, 6);
        auto avatar = new QLabel(b);
        avatar->setObjectName(QStringLiteral("employeeAvatar"));
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        // An empty initial marks the tile for all employees, which gets the people icon. An
        // employee's name is never empty here, since filterMemberName() puts "No name" in place of
        // a blank one.
        if (initial.isEmpty()) {
            avatar->setStyleSheet(QStringLiteral("background: #E0E0E0; border-radius: 20px;"));
            avatar->setPixmap(icons::pixmap(icons::Glyph::People, green, 22));
        } else {
            // The letter at once; the picture replaces it once it has loaded.
            showAvatar(avatar, pictures, initial, 40);
        }
        row->addWidget(avatar);
        auto texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto head = new QLabel(title, b);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        texts->addWidget(head);
        if (!line.isEmpty()) {
            auto sub = new QLabel(line, b);
            sub->setStyleSheet(QStringLiteral("color: grey;"));
            texts->addWidget(sub);
        }
        row->addLayout(texts, 1);
        if (selected) {
            auto check = new QLabel(b);
            check->setPixmap(icons::pixmap(icons::Glyph::SuccessCircle, green, 20));
            row->addWidget(check);
        }
        // Runs after the check mark has been added, so that label lets clicks through as well.
        for (QLabel* l : b->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        employeesBox_->addWidget(b);
        return b;
    };
    const auto& t = translation();
    // No chosen staff member means everyone, so this tile is selected exactly when staff_ is
    // empty, and clicking it clears staff_.
    auto all = tile(QStringLiteral("allSalesPeople"), t.allSalesPeople(), QStringLiteral("Include orders from all employees"), {}, !staff_);
    connect(all, &QPushButton::clicked, this, [this] {
        staff_.reset();
        refreshEmployees();
    });
    // Tested before the rest because employees_ keeps its earlier contents while a new load runs.
    // The spinner then shows instead of an outdated list.
    if (employeesLoading_) {
        auto box = new QWidget(employeesBox_->parentWidget());
        box->setObjectName(QStringLiteral("employeesLoading"));
        auto c = new QVBoxLayout(box);
        c->addWidget(new CircularSpinner(24, 2, QColor(), box), 0, Qt::AlignHCenter);
        auto l = new QLabel(t.loadingEmployees(), box);
        l->setAlignment(Qt::AlignCenter);
        c->addWidget(l);
        employeesBox_->addWidget(box);
        return;
    }
    if (!employeesError_.isEmpty()) {
        // A failed load is no empty staff: its error, and a way to ask again.
        auto box = new QWidget(employeesBox_->parentWidget());
        box->setObjectName(QStringLiteral("employeesError"));
        auto c = new QVBoxLayout(box);
        auto l = new QLabel(QStringLiteral("Could not load employees: ") + employeesError_, box);
        l->setObjectName(QStringLiteral("employeesErrorText"));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        c->addWidget(l);
        auto retry = new QPushButton(icons::icon(icons::Glyph::Refresh, green, 18), t.retry(), box);
        retry->setObjectName(QStringLiteral("employeesRetry"));
        // Retry goes through the full load again: it clears the error, shows the spinner and takes
        // a new generation number.
        connect(retry, &QPushButton::clicked, this, &SalesReportFilterBottomSheet::loadEmployees);
        c->addWidget(retry, 0, Qt::AlignHCenter);
        employeesBox_->addWidget(box);
        return;
    }
    if (employees_.isEmpty()) {
        auto l = new QLabel(t.noEmployeesFound(), employeesBox_->parentWidget());
        l->setObjectName(QStringLiteral("noEmployees"));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: grey;"));
        employeesBox_->addWidget(l);
        return;
    }
    for (const auto& member : employees_) {
        const QString name = filterMemberName(*member);
        const QString role = member->role && member->role->name ? *member->role->name : QString();
        // Compared by id and not by pointer, so the choice still shows when a later load brings
        // new objects for the same people. Both ids must be present to count as a match.
        const bool selected = staff_ && staff_->id && member->id && *staff_->id == *member->id;
        std::vector<ImageSource> pictures;
        // The member's own profile image goes first and the provided one second. Missing and blank
        // references are skipped, so the list may end up empty.
        for (const auto& ref : {member->profileImage, member->providedProfileImage})
            if (ref && !ref->isEmpty()) pictures.push_back(UIServices::getImageProvider(*ref));
        auto b = tile(QStringLiteral("employee_%1").arg(member->id.value_or(0)), name, role, initialOf(name), selected, pictures);
        // The member is copied into the handler. A reference to the entry in employees_ would
        // dangle once a later load replaces that list.
        connect(b, &QPushButton::clicked, this, [this, member] {
            staff_ = member;
            refreshEmployees();
        });
    }
}

void SalesReportFilterBottomSheet::loadEmployees() {
    // The loading state is set and drawn before the request goes out, so the spinner is there from
    // the start and the answer, whenever it comes, finds the state ready to be cleared.
    employeesLoading_ = true;
    employeesError_.clear();
    // Each load takes the next number, and its answer counts only while that number is the current
    // one. If load 1 answers after load 2 has begun, 1 differs from 2 and the answer is dropped,
    // leaving the spinner for load 2.
    const int generation = ++employeesGeneration_;
    refreshEmployees();
    QPointer<SalesReportFilterBottomSheet> self(this);
    // Without a business the id is passed as an empty optional, and the request is still made.
    SalesReportService::fetchEmployees(this, business_ ? business_->id : std::nullopt, [self, generation](const EmployeesFetch& r) {
        if (!self || generation != self->employeesGeneration_) return;  // a later load answers
        self->employeesLoading_ = false;
        if (r.failed) {
            // The text must not be empty, because refreshEmployees() knows a failure only by a
            // non-empty employeesError_. A failure without a message would otherwise be drawn as a
            // list without employees.
            self->employeesError_ = r.error.isEmpty() ? QStringLiteral("the request failed") : r.error;
        } else {
            self->employees_ = r.employees;
        }
        self->refreshEmployees();
    });
}

void SalesReportFilterBottomSheet::toggleOrderSource(OrderSource s) {
    if (sources_.contains(s)) {
        // The last selected source cannot be removed, so the report always has at least one. With
        // only cash selected, a click on cash changes nothing in the set, and the repaint below
        // checks the chip again.
        if (sources_.size() > 1) sources_.remove(s);
    } else {
        sources_.insert(s);
    }
    refreshChips();
}

void SalesReportFilterBottomSheet::toggleOrderStatus(OrderStatusFilter s) {
    if (statuses_.contains(s)) {
        // The same rule as for sources: the last status stays selected and its chip is checked
        // again by the repaint.
        if (statuses_.size() > 1) statuses_.remove(s);
    } else {
        statuses_.insert(s);
    }
    refreshChips();
}

void SalesReportFilterBottomSheet::selectAllOrderSources() {
    // Starts from an empty set and takes the visible sources only, which keeps the size comparison
    // in refreshChips() valid. The statuses are left as they are.
    sources_ = {};
    for (OrderSource s : visibleOrderSources(business_.get())) sources_.insert(s);
    refreshChips();
}

void SalesReportFilterBottomSheet::selectAllOrderStatuses() {
    statuses_ = {};
    for (OrderStatusFilter s : visibleOrderStatuses(business_.get())) statuses_.insert(s);
    refreshChips();
}

void SalesReportFilterBottomSheet::choosePreset(DateRangePreset p) {
    // storedRange_ is left alone, so a custom range picked earlier is still what the picker opens
    // on when the user returns to it.
    preset_ = p;
    refreshChips();
}

void SalesReportFilterBottomSheet::selectCustomDateRange() {
    QPointer<SalesReportFilterBottomSheet> self(this);
    ReportDateRangeDialog::pick(this, storedRange_, [self](const std::optional<ReportDateRange>& range) {
        // A cancelled picker gives no range, and the preset chosen before it stays in force. The
        // page may also have closed in the meantime, which the QPointer shows.
        if (!self || !range) return;
        self->storedRange_ = *range;
        self->rangePicked_ = true;
        // Changed together with the range and before the repaint: effectiveDateRange() reads
        // storedRange_ only under the custom preset, so without this line the picked days would
        // have no effect.
        self->preset_ = DateRangePreset::custom;
        self->refreshChips();
    });
}

ReportDateRange SalesReportFilterBottomSheet::effectiveDateRange() const {
    // A custom choice returns the stored days. Any other preset is worked out by the service at
    // each call, so its dates are not held in a member.
    if (preset_ == DateRangePreset::custom) return storedRange_;
    return SalesReportService::getDateRangeFromPreset(preset_);
}

SalesReportFilter SalesReportFilterBottomSheet::buildFilter() const {
    SalesReportFilter f;
    // The sets are passed on in full even when everything is selected; the filter carries no
    // separate mark for "all". An empty staffMember, on the other hand, does stand for all
    // employees.
    f.orderSources = sources_;
    f.orderStatuses = statuses_;
    f.dateRange = effectiveDateRange();
    f.staffMember = staff_;
    f.customerUserId = customerUserId_;
    // The bounds are read straight from the fields, so generateReport() calls check() on both
    // before it comes here.
    f.orderTotalMin = min_->value();
    f.orderTotalMax = max_->value();
    f.sortOrder = sort_;
    return f;
}

void SalesReportFilterBottomSheet::generateReport() {
    // A bound that does not read is said, never dropped from the report.
    const bool minOk = min_->check(), maxOk = max_->check();
    // Both checks have run by now, each into its own variable, so both fields get to report their
    // problem. Joined with && in one condition, a bad minimum would keep the maximum from being
    // checked. When both fail, the minimum is the one brought into view.
    if (!minOk || !maxOk) {
        // Brought into view: the fields stand at the foot of a long page.
        FieldNeedsValue::point(minOk ? max_ : min_);
        return;
    }
    // The filter travels as a QVariant, and show() accepts it only if it converts back to
    // SalesReportFilter. Any other type popped here would reach the caller as no filter.
    NavigationService::pop(this, QVariant::fromValue(buildFilter()));
}

}  // namespace app
