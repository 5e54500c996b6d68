/*
 * Shows one custom order as a page and runs the actions a person can take on it. The constructor
 * builds the widgets once; from then on rebuildHeader copies the order and the busy flags into
 * them, so an action changes the state first and then calls it. Server answers arrive in
 * callbacks, and an edit or a status change replaces the order with the one read from the answer,
 * redraws and marks the lists for reloading. The lists are reached through refresh listeners,
 * which have to exist before the tabs that take them. Without permission to manage, only a back
 * bar and a notice are built.
 */
#include "custom_orders/ui/custom_order_details_view.h"

#include "custom_orders/custom_order_gather.h"
#include "custom_orders/custom_order_report_export_service.h"
#include "custom_orders/ui/create_custom_order_view.h"
#include "custom_orders/ui/custom_order_info_tabs.h"
#include "custom_orders/ui/custom_order_list_tabs.h"
#include "custom_orders/ui/custom_order_ui.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/elided_label.h"
#include "theming/app_theme.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace app {

using namespace custom_order_ui;

namespace {

QPushButton* customOrderHubButton(const QString& objectName, const QString& icon, const QString& text, const QColor& colour, QWidget* parent) {
    auto b = new QPushButton(coIcon(icon, Qt::white, 18), text, parent);
    b->setObjectName(objectName);
    b->setMinimumHeight(44);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px; font-weight: bold; padding: 0 12px; }"
                                    "QPushButton:disabled { background: %2; }")
                         .arg(colour.name(), coRgba(colour, 50)));
    b->setProperty("iconName", icon);
    return b;
}

// Turns a button off and on around an action. The usual icon has to be passed in each time,
// because the busy icon replaces it and nothing is read back from the button. The text is left to
// the caller, as rebuildHeader does for the export button.
void customOrderHubBusy(QPushButton* b, bool busy, const QString& icon) {
    if (!b) return;
    b->setEnabled(!busy);
    // A small circle stands in for the icon while the action runs.
    b->setIcon(busy ? QIcon(coIcon(QStringLiteral("pending"), Qt::white, 18)) : QIcon(coIcon(icon, Qt::white, 18)));
}

}  // namespace

// The position of a key is its tab index: "expenses" is third, so index 2. The constructor adds
// the pages in this same order and setCurrentTab picks the loader by the same numbers, so a new
// key or a changed order has to be carried into both.
QStringList CustomOrderDetailsView::tabKeys() {
    return {QStringLiteral("overview"), QStringLiteral("timeline"), QStringLiteral("expenses"), QStringLiteral("payments"),
            QStringLiteral("files")};
}

// An unknown key comes back as its own label, so a key added to tabKeys without a line here still
// gives a tab with visible text.
QString CustomOrderDetailsView::_getTabLabel(const QString& key) {
    const auto& t = translation();
    if (key == QLatin1String("overview")) return t.overview();
    if (key == QLatin1String("timeline")) return t.timeline();
    if (key == QLatin1String("expenses")) return t.expenses();
    if (key == QLatin1String("payments")) return t.payments();
    if (key == QLatin1String("files")) return t.files();
    return key;
}

CustomOrderDetailsView::CustomOrderDetailsView(CustomOrderModel customOrder, QWidget* parent)
    : QWidget(parent), order_(std::move(customOrder)) {
    setObjectName(QStringLiteral("customOrderDetailsView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The permission check comes before anything else is built. After the early return the header,
    // tabs and refresh listeners stay null, which is why the actions, rebuildHeader and the tab
    // methods test denied_ or the pointer first.
    if (!coMayManage(this)) {
        denied_ = true;
        BackBar::Options bar;
        bar.title = t.customOrder();
        col->addWidget(new BackBar(bar, this));
        col->addWidget(coDeniedView(this), 1);
        return;
    }
    timelineRefresh_ = new APIPaginateRefreshChangeListener(this);
    expensesRefresh_ = new APIPaginateRefreshChangeListener(this);
    paymentsRefresh_ = new APIPaginateRefreshChangeListener(this);
    filesRefresh_ = new APIPaginateRefreshChangeListener(this);

    // The header in the status colour: name, status chip, worth, menu.
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("customOrderHeader"));
    header_->setAttribute(Qt::WA_StyledBackground);
    header_->setMinimumHeight(140);
    auto hl = new QVBoxLayout(header_);
    hl->setContentsMargins(12, 8, 12, 12);
    auto top = new QHBoxLayout;
    auto back = new QToolButton(header_);
    back->setObjectName(QStringLiteral("customOrderBack"));
    back->setIcon(QIcon(coIcon(QStringLiteral("chevron"), Qt::white, 22).transformed(QTransform().rotate(180))));
    back->setAutoRaise(true);
    // Leaving this way passes no result, while a deletion closes the page with true, so the opener
    // can tell the two apart.
    connect(back, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
    top->addWidget(back);
    top->addStretch(1);
    menu_ = new QToolButton(header_);
    menu_->setObjectName(QStringLiteral("customOrderMenu"));
    menu_->setIcon(QIcon(coIcon(QStringLiteral("more_vert"), Qt::white, 22)));
    menu_->setAutoRaise(true);
    menu_->setPopupMode(QToolButton::InstantPopup);
    auto menu = new QMenu(menu_);
    auto edit = menu->addAction(QIcon(coIcon(QStringLiteral("edit"), QColor(0x42, 0x42, 0x42), 18)), t.editCustomOrder());
    edit->setObjectName(QStringLiteral("customOrderEditAction"));
    menu->addSeparator();
    auto del = menu->addAction(QIcon(coIcon(QStringLiteral("delete"), kCoRed, 18)), t.deleteCustomOrder());
    del->setObjectName(QStringLiteral("customOrderDeleteAction"));
    connect(edit, &QAction::triggered, this, &CustomOrderDetailsView::_editCustomOrder);
    connect(del, &QAction::triggered, this, &CustomOrderDetailsView::_deleteCustomOrder);
    menu_->setMenu(menu);
    top->addWidget(menu_);
    menuSpinner_ = new CircularSpinner(20, 2, Qt::white, header_);
    menuSpinner_->hide();
    top->addWidget(menuSpinner_);
    hl->addLayout(top);
    hl->addStretch(1);
    title_ = new ElidedLabel(QString(), 1, header_);
    title_->setObjectName(QStringLiteral("customOrderTitle"));
    QFont f = title_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 6);
    title_->setFont(f);
    title_->setStyleSheet(QStringLiteral("color: white;"));
    hl->addWidget(title_);
    auto chips = new QHBoxLayout;
    statusChip_ = new QLabel(header_);
    statusChip_->setObjectName(QStringLiteral("customOrderStatusChip"));
    statusChip_->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(255,255,255,0.25); border-radius: 10px; padding: 3px 10px; font-weight: bold; }"));
    chips->addWidget(statusChip_);
    worth_ = coLabel(QString(), header_, true, 1, QStringLiteral("color: white;"));
    worth_->setObjectName(QStringLiteral("customOrderHeaderWorth"));
    chips->addWidget(worth_);
    chips->addStretch(1);
    hl->addLayout(chips);
    col->addWidget(header_);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("customOrderTabs"));
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    for (const QString& key : tabKeys()) tabs_->addTab(_getTabLabel(key));
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet(QColor(0x3F, 0x51, 0xB5)));
    col->addWidget(tabs_);
    pages_ = new QStackedWidget(this);
    overview_ = new CustomOrderOverviewTab(order_, pages_);
    pages_->addWidget(overview_);
    timeline_ = new CustomOrderTimelineTab(order_, timelineRefresh_, pages_);
    pages_->addWidget(timeline_);
    // The callback may be run when this page is already gone. A QPointer turns null when its
    // object is destroyed, so the test inside keeps the call from reaching a dead page; the
    // request callbacks further down use the same means.
    QPointer<CustomOrderDetailsView> self(this);
    expenses_ = new CustomOrderExpensesTab(order_, expensesRefresh_, [self] {
        if (self) self->_refreshAll();
    }, pages_);
    pages_->addWidget(expenses_);
    payments_ = new CustomOrderPaymentsTab(order_, paymentsRefresh_, pages_);
    pages_->addWidget(payments_);
    files_ = new CustomOrderFilesTab(order_, filesRefresh_, pages_);
    pages_->addWidget(files_);
    col->addWidget(pages_, 1);
    // Connected only after the tabs were added: QTabBar selects the first tab on insertion and
    // signals it, and at that point the pages did not exist yet.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { setCurrentTab(index); });
    // The first tab is already current, so no signal will announce it; this call loads the
    // overview.
    setCurrentTab(0);

    // The bottom panel, on every tab.
    auto panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("customOrderPanel"));
    auto pl = new QVBoxLayout(panel);
    pl->setContentsMargins(12, 8, 12, 12);
    auto row = new QHBoxLayout;
    pay_ = customOrderHubButton(QStringLiteral("customOrderInitiatePayment"), QStringLiteral("payments"), t.initiatePayment(), kCoGreen, panel);
    export_ = customOrderHubButton(QStringLiteral("customOrderExportReport"), QStringLiteral("pdf"), t.exportReport(), kCoIndigo, panel);
    connect(pay_, &QPushButton::clicked, this, &CustomOrderDetailsView::_initiatePayment);
    connect(export_, &QPushButton::clicked, this, &CustomOrderDetailsView::_exportReport);
    row->addWidget(pay_, 1);
    row->addWidget(export_, 1);
    pl->addLayout(row);
    controls_ = new QWidget(panel);
    controls_->setObjectName(QStringLiteral("customOrderControls"));
    auto cl = new QVBoxLayout(controls_);
    cl->setContentsMargins(0, 6, 0, 0);
    cl->addWidget(coLabel(t.customOrderControls(), controls_, true));
    auto crow = new QHBoxLayout;
    completed_ = customOrderHubButton(QStringLiteral("customOrderMarkCompleted"), QStringLiteral("check"), t.markAsCompleted(), kCoStdGreen, controls_);
    failed_ = customOrderHubButton(QStringLiteral("customOrderMarkFailed"), QStringLiteral("cancel"), t.markAsFailed(), kCoRed, controls_);
    connect(completed_, &QPushButton::clicked, this, [this] { _updateStatus(QStringLiteral("completed")); });
    connect(failed_, &QPushButton::clicked, this, [this] { _updateStatus(QStringLiteral("failed")); });
    crow->addWidget(completed_, 1);
    crow->addWidget(failed_, 1);
    cl->addLayout(crow);
    pl->addWidget(controls_);
    auto fabRow = new QHBoxLayout;
    fabRow->addStretch(1);
    addExpense_ = new QPushButton(coIcon(QStringLiteral("add"), Qt::white, 20), t.addExpense(), panel);
    addExpense_->setObjectName(QStringLiteral("customOrderAddExpense"));
    addExpense_->setMinimumHeight(44);
    addExpense_->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 22px; padding: 0 18px; font-weight: bold; }"));
    connect(addExpense_, &QPushButton::clicked, this, &CustomOrderDetailsView::_addExpense);
    fabRow->addWidget(addExpense_);
    // Inserted at position 0, so this row stands above the payment and report buttons although it
    // is built last.
    pl->insertLayout(0, fabRow);
    col->addWidget(panel);
    // It uses the header, menu, controls and export button without a null test, so it can run only
    // once all of them exist.
    rebuildHeader();
}

void CustomOrderDetailsView::setCurrentTab(int index) {
    // Covers a denied page, which has no tab bar, and an index out of range, such as the -1 that
    // QTabBar reports when no tab is current.
    if (!tabs_ || index < 0 || index >= tabs_->count()) return;
    // When the call comes from code, this makes the tab bar signal, which calls this method again
    // with the same index. The inner call finds the index already current, so there is no loop.
    // The outer call then repeats the page switch and the ensure call, so an ensure method has to
    // do nothing the second time.
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    pages_->setCurrentIndex(index);
    // Each tab reads its data when first shown and keeps it afterwards.
    if (index == 0) overview_->ensureLoaded();
    else if (index == 1) timeline_->ensureList();
    else if (index == 2) expenses_->ensureList();
    else if (index == 3) payments_->ensureList();
    else files_->ensureList();
}

QWidget* CustomOrderDetailsView::tabPage(int index) const { return pages_ ? pages_->widget(index) : nullptr; }

// Brings all that depends on order_, updatingStatus_ and exporting_ up to date in one pass. Each
// change of those three is followed by a call to it; without that call the page would go on
// showing the old state.
void CustomOrderDetailsView::rebuildHeader() {
    if (denied_) return;
    const QColor c = order_.statusColor();
    QColor end = c;
    end.setAlphaF(0.7);
    header_->setStyleSheet(QStringLiteral("#customOrderHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }")
                               .arg(c.name(), coRgba(c, 70)));
    header_->setProperty("statusColor", c.name());
    title_->setText(order_.name && !order_.name->isEmpty() ? *order_.name : QStringLiteral("-"));
    statusChip_->setText(order_.getStatusLabel());
    worth_->setVisible(order_.totalWorth.has_value());
    worth_->setText(order_.totalWorth ? order_.getFormattedTotalWorth(coBusiness(this).get()) : QString());
    controls_->setVisible(order_.isOngoing());
    menu_->setVisible(!updatingStatus_);
    menuSpinner_->setVisible(updatingStatus_);
    // One flag drives both buttons, so marking as completed also blocks marking as failed until
    // the answer is in. The export button has its own flag, so a report can be made while a status
    // change runs.
    customOrderHubBusy(completed_, updatingStatus_, QStringLiteral("check"));
    customOrderHubBusy(failed_, updatingStatus_, QStringLiteral("cancel"));
    customOrderHubBusy(export_, exporting_, QStringLiteral("pdf"));
    export_->setText(exporting_ ? translation().exporting() : translation().exportReport());
    // Runs even when only a busy flag changed, so setCustomOrder has to accept the same order
    // again.
    for (auto* tab : std::initializer_list<CustomOrderTabBase*>{overview_, timeline_, expenses_, payments_, files_})
        if (tab) tab->setCustomOrder(order_);
}

void CustomOrderDetailsView::showError(const QString& text) {
    CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + text);
}

void CustomOrderDetailsView::_deleteCustomOrder() {
    if (denied_ || updatingStatus_ || !order_.id) return;
    const auto& t = translation();
    QPointer<CustomOrderDetailsView> self(this);
    DialogService::confirm(this, t.deleteCustomOrder(), t.deleteCustomOrderConfirmation(), t.delete_(), t.cancel(), [self](bool yes) {
        if (!self || !yes) return;
        // Asked for after the confirmation and not before, so the request goes to the business
        // that is open at that moment.
        const auto id = coBusinessId(self);
        if (!id) return self->showError(QStringLiteral("No business is open"));
        CustomOrderModel::remove(self, *id, *self->order_.id, [self](const ApiResponse& r) {
            if (!self) return;
            if (r.deleted()) {
                CommunicationServices::showSuccessToast(translation().customOrderDeletedSuccessfully());
                NavigationService::pop(self, true);
                return;
            }
            CommunicationServices::showErrorToast(r.messageToShow(translation().error()));
        });
    }, true);
}

void CustomOrderDetailsView::_editCustomOrder() {
    if (denied_ || updatingStatus_ || !order_.id) return;
    QPointer<CustomOrderDetailsView> self(this);
    // The form gets a copy of the order and reports only whether it saved, so the new values are
    // not in the result and have to be read from the server again.
    NavigationService::push(this, new CreateCustomOrderView(order_), [self](const QVariant& result) {
        if (!self || !result.isValid() || !result.toBool()) return;
        const auto id = coBusinessId(self);
        if (!id || !self->order_.id) return;
        CustomOrderModel::show(self, *id, *self->order_.id, [self](const ApiResponse& r) {
            if (!self) return;
            // The saved order stays on screen; the person is told it was not refreshed.
            if (!r.succeeded() || !r.hasData())
                return self->showError(QStringLiteral("the order was saved, but refreshing it failed: ") +
                                       r.messageToShow(QStringLiteral("please try again")));
            QString why;
            auto order = CustomOrderModel::fromAnswer(r.data(), &why);
            if (!order) {
                qDebug().noquote() << "Error refreshing custom order: " + why;
                return self->showError(QStringLiteral("the order was saved, but refreshing it failed"));
            }
            self->order_ = *order;
            self->rebuildHeader();
            self->_refreshAll();
        });
    });
}

// Sends a change that holds nothing but the status and then shows the order that comes back, so
// the header colour, chip and controls follow the answer and not the button that was pressed.
void CustomOrderDetailsView::_updateStatus(const QString& status) {
    if (denied_ || updatingStatus_ || !order_.id) return;
    const auto id = coBusinessId(this);
    if (!id) return showError(QStringLiteral("No business is open"));
    // Set and drawn before the request starts, so a second call returns at the test above. Set
    // after it, the flag would stay true for good if the callback had already run and cleared it.
    updatingStatus_ = true;
    rebuildHeader();
    CustomOrderModel::Changes c;
    c.status = status;
    QPointer<CustomOrderDetailsView> self(this);
    CustomOrderModel::update(this, *id, *order_.id, c, [self](const ApiResponse& r) {
        if (!self) return;
        // Cleared ahead of the branches, since each of them calls rebuildHeader and would
        // otherwise draw the buttons as still busy.
        self->updatingStatus_ = false;
        if (r.succeeded() && r.hasData()) {
            QString why;
            auto order = CustomOrderModel::fromAnswer(r.data(), &why);
            if (!order) {
                self->rebuildHeader();
                return self->showError(why);
            }
            self->order_ = *order;
            self->rebuildHeader();
            self->_refreshAll();
            CommunicationServices::showSuccessToast(translation().customOrderUpdatedSuccessfully());
            return;
        }
        self->rebuildHeader();
        CommunicationServices::showErrorToast(r.messageToShow(translation().error()));
    });
}

// Marks just the payments and the timeline; the expenses and files lists keep what they have
// loaded.
void CustomOrderDetailsView::_onPaymentSuccess() {
    if (denied_) return;
    paymentsRefresh_->setRefreshed(true);
    timelineRefresh_->setRefreshed(true);
    rebuildHeader();
}

void CustomOrderDetailsView::_initiatePayment() {
    if (denied_) return;
    QPointer<CustomOrderDetailsView> self(this);
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().initiatePayment());
    args.insert(QStringLiteral("order"), QVariant::fromValue(order_));
    // The payment page reports success through this callback and not through a closing result, so
    // the lists can be marked while that page is still open.
    args.insert(QStringLiteral("onPaymentSuccess"), QVariant::fromValue(PageAction([self] {
                    if (self) self->_onPaymentSuccess();
                })));
    NavigationService::push(this, PageFactory::create(QStringLiteral("CustomOrderPaymentFlow"), args));
}

void CustomOrderDetailsView::_addExpense() {
    if (denied_ || !order_.id) return;
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().addExpense());
    // int64_t is not the same C++ type on every platform, and QVariant keeps the exact type it is
    // given; the cast makes it qlonglong everywhere.
    args.insert(QStringLiteral("customOrderId"), QVariant::fromValue(qlonglong(*order_.id)));
    args.insert(QStringLiteral("customOrderName"), order_.name.value_or(QString()));
    QPointer<CustomOrderDetailsView> self(this);
    NavigationService::push(this, PageFactory::create(QStringLiteral("AddEditExpenseView"), args), [self](const QVariant& result) {
        if (!self || !result.isValid() || !result.toBool()) return;
        self->expensesRefresh_->setRefreshed(true);
        self->timelineRefresh_->setRefreshed(true);
        self->rebuildHeader();
    });
}

// Marks the four lists for reloading and hands the order to the tabs once more. The overview has
// no listener and is reached only by that second way.
void CustomOrderDetailsView::_refreshAll() {
    if (denied_) return;
    timelineRefresh_->setRefreshed(true);
    expensesRefresh_->setRefreshed(true);
    paymentsRefresh_->setRefreshed(true);
    filesRefresh_->setRefreshed(true);
    rebuildHeader();
}

// The one way out of an export, whether it worked or not. exporting_ is cleared before the signal,
// so a receiver that asks isExporting or starts another export at once finds the page ready.
void CustomOrderDetailsView::endExport(bool written, const QString& error) {
    exporting_ = false;
    rebuildHeader();
    if (!written) CommunicationServices::showErrorToast(QStringLiteral("Export failed: ") + error);
    Q_EMIT exportEnded(written, error);
}

// Works in three steps that each wait for the one before: read the order afresh, gather its
// expenses, payments and updates, then write the PDF. A failing step ends through endExport with
// its own text, and that is what frees the button, so an added step has to do the same.
void CustomOrderDetailsView::_exportReport() {
    // The button stays busy until the export has ended.
    if (denied_ || exporting_ || !order_.id) return;
    const auto id = coBusinessId(this);
    if (!id) return showError(QStringLiteral("No business is open"));
    exporting_ = true;
    rebuildHeader();
    QPointer<CustomOrderDetailsView> self(this);
    // Copied, so that the gathering asks for the same order and business as the first read, even
    // if the page's order or the open business changes in between.
    const int64_t business = *id, orderId = *order_.id;
    CustomOrderModel::show(this, business, orderId, [self, business, orderId](const ApiResponse& r) {
        if (!self) return;
        if (!r.succeeded() || !r.hasData())
            return self->endExport(false, r.messageToShow(QStringLiteral("the order could not be read")));
        QString why;
        auto order = CustomOrderModel::fromAnswer(r.data(), &why);
        if (!order) return self->endExport(false, why);
        auto gather = new CustomOrderGather(business, orderId, self);
        // The report is made from this fresh order; order_ and the page stay as they are.
        const CustomOrderModel fresh = *order;
        QObject::connect(gather, &CustomOrderGather::finished, self, [self, gather, fresh](const CustomOrderGather::Result& result) {
            // The gatherer is still inside its own signal here, so it is deleted later by the
            // event loop. Doing this first means that no return below leaves it behind.
            gather->deleteLater();
            if (!self) return;
            if (result.failed) return self->endExport(false, result.error);
            CustomOrderReportExportService::exportToPdf(self, fresh, result.expenses, result.payments, result.updates,
                                                        [self](bool written, const QString& error) {
                                                            if (self) self->endExport(written, error);
                                                        });
        });
        // Started only after the connection is made, so a finish that comes at once is not missed.
        gather->start();
    });
}

}  // namespace app
