/*
 * Shows one stock take under four tabs, with buttons that move it through its stages from draft to
 * approved. Nearly everything is drawn from stockTake_: loadDetails and reloadQuietly replace that
 * record from the service, then rebuild redraws the body and the floating buttons. The overview is
 * built anew on each redraw, while the other three tab pages are created on first visit and kept.
 * Most actions go through runAction, which notes the action's name in running_ so that updateBusy
 * can block a second press. Callbacks hold a QPointer to the view, because an answer or a dialog
 * result can arrive after it is gone.
 */
#include "stock_take/ui/stock_take_detail_view.h"
#include "widgets/shared_kit.h"

#include "business_user/business_user.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/ui/stock_take_adjustments_tab.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace stocktakeui;

namespace stock_take_detail_view_cpp {

using Banner = TapTarget<Card>;

// Pages opened from here get the record as JSON text, so each works on its own copy. A later
// change to stockTake_ does not reach a page that is already open unless it is passed on, as
// reloadQuietly does for the adjustments tab.
QString jsonArg(const StockTake& st) { return QString::fromStdString(st.toJson().dump()); }

}  // namespace stock_take_detail_view_cpp

using namespace stock_take_detail_view_cpp;

// Builds the fixed frame once: the back bar, the tab bar, the body area and the panel for floating
// buttons. Everything that depends on the record's status is left to rebuild, which needs all of
// these widgets to exist before its first call.
StockTakeDetailView::StockTakeDetailView(StockTake stockTake, QWidget* parent)
    : QWidget(parent), stockTake_(std::move(stockTake)) {
    setObjectName(QStringLiteral("stockTakeDetailView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto actions = new QWidget(this);
    auto al = new QHBoxLayout(actions);
    al->setContentsMargins(0, 0, 0, 0);
    refresh_ = new QToolButton(actions);
    refresh_->setObjectName(QStringLiteral("refreshButton"));
    refresh_->setIcon(icons::icon(icons::Glyph::Refresh, QColor(0x61, 0x61, 0x61), 22));
    refresh_->setToolTip(QStringLiteral("Refresh"));
    refresh_->setAutoRaise(true);
    busy_ = new CircularSpinner(18, 2, rgb(kGreen), actions);
    busy_->hide();
    al->addWidget(refresh_);
    al->addWidget(busy_);
    BackBar::Options bar;
    // A missing name and an empty one both fall back to the general title, so the bar is not left
    // blank. The && must come first, as the name may only be read when it is set.
    bar.title = stockTake_.name && !stockTake_.name->isEmpty() ? *stockTake_.name : QStringLiteral("Stock Take");
    bar.trailing = actions;
    auto back = new BackBar(bar, this);
    column->addWidget(back);
    title_ = nullptr;
    connect(refresh_, &QToolButton::clicked, this, &StockTakeDetailView::loadDetails);
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("detailTabs"));
    tabBar_->setExpanding(false);
    // The order of the tabs is a contract. rebuild picks the page name, the title and the slot in
    // tabPages_ by this index, and the banner and reloadQuietly both use 2 for Adjustments, so
    // moving a tab means changing those places too.
    for (const char* t : {"Overview", "Items", "Adjustments", "Participants"}) tabBar_->addTab(QString::fromLatin1(t));
    column->addWidget(tabBar_);
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto holder = new QWidget(area);
    bodyLayout_ = new QVBoxLayout(holder);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(holder, 0, 0);
    floating_ = new QWidget(area);
    auto fl = new QVBoxLayout(floating_);
    fl->setContentsMargins(0, 0, 16, 16);
    // The panel goes into the same grid cell as the body holder, so it floats over the bottom
    // right corner instead of taking space away from the page.
    grid->addWidget(floating_, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
    // Connected only after the tabs are added and the body and floating panel exist. Adding the
    // first tab already changes the current index, and a rebuild at that point would use members
    // that are not set yet.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int) { rebuild(); });
    // This first drawing matters for a record without an id: loadDetails then returns at once, and
    // the record passed in is what stays on the page. With an id, the spinner takes its place
    // straight away.
    rebuild();
    loadDetails();
}

// Fetches the record with the body replaced by a spinner. It serves the first load, the refresh
// button, the pull to refresh and the reload after an action. Without an id there is nothing to
// ask for, so the page is left as it is.
void StockTakeDetailView::loadDetails() {
    if (!stockTake_.id) return;
    loading_ = true;
    rebuild();
    // Each request takes the next number, and an answer counts only if its number is still the
    // latest. If two loads take 4 and 5 and the answer to 4 comes last, 4 no longer equals
    // generation_ and it is dropped, so an older record cannot overwrite a newer one.
    const int generation = ++generation_;
    QPointer<StockTakeDetailView> self(this);
    StockTakeService::instance().getStockTakeDetails(
        *stockTake_.id,
        [self, generation](const StockTakeAnswer<StockTake>& a) {
            if (!self || self->generation_ != generation) return;
            self->loading_ = false;
            // On failure the previous record stays in place, and the rebuild below swaps the
            // spinner for a page drawn from it.
            if (a.ok) self->stockTake_ = a.value;
            else CommunicationServices::showErrorToast(a.error);
            self->rebuild();
        },
        this);
}

// Fetches the record without the spinner, so the tab the user is working in stays on screen while
// the answer is awaited. The adjustments tab calls this through its onChanged argument. It shares
// generation_ with loadDetails, so whichever of the two was started last wins.
void StockTakeDetailView::reloadQuietly() {
    if (!stockTake_.id) return;
    const int generation = ++generation_;
    QPointer<StockTakeDetailView> self(this);
    StockTakeService::instance().getStockTakeDetails(
        *stockTake_.id,
        [self, generation](const StockTakeAnswer<StockTake>& a) {
            if (!self || self->generation_ != generation) return;
            // This request may have overtaken a loadDetails that had set the flag. The answer to
            // that one is now ignored and will not clear it, so it is cleared here.
            self->loading_ = false;
            if (!a.ok) return CommunicationServices::showErrorToast(a.error);
            // Stored before the rebuild, so that the overview shows the new figures and an
            // adjustments tab that has not been opened yet is later created from the new record.
            // In that case the cast below gives null and there is no tab to tell.
            self->stockTake_ = a.value;
            // The kept adjustments tab follows the record's status.
            if (auto tab = qobject_cast<StockTakeAdjustmentsTab*>(self->tabPages_[2].data())) tab->setStockTake(a.value);
            self->rebuild();
        },
        this);
}

// Brings the widgets in line with running_ and must be called after each change to it. The refresh
// button and the small spinner share one place in the bar: the spinner shows while at least one
// action runs. Loading the record does not count here, as that has its own spinner in the body.
void StockTakeDetailView::updateBusy() {
    refresh_->setVisible(running_.isEmpty());
    busy_->setVisible(!running_.isEmpty());
    // One request per press: a running action's button stays disabled.
    for (QPushButton* b : std::as_const(actionButtons_))
        if (b) b->setEnabled(!running_.contains(b->property("action").toString()));
}

// Runs one service action from press to toast. The name must equal the "action" property of its
// button, or updateBusy will not disable that button. On success the page either closes or
// reloads; on failure it does neither, so the user can try again.
void StockTakeDetailView::runAction(const QString& name,
                                    const std::function<void(std::function<void(bool, QString)>)>& call,
                                    const QString& successToast, const QString& errorToast, bool reloadAfter,
                                    bool closeAfter) {
    // Callers check this before they open a dialog, but the action starts only after the answer to
    // it. The check here catches a second request that got through in between.
    if (running_.contains(name)) return;
    running_.insert(name);
    updateBusy();
    QPointer<StockTakeDetailView> self(this);
    // The call has to invoke the callback it is given when the answer arrives, whether good or
    // bad. Until then the name stays in running_, the button stays disabled and the bar keeps its
    // spinner.
    call([self, name, successToast, errorToast, reloadAfter, closeAfter](bool ok, QString error) {
        // The user may have left the page while the request ran. A success is still reported,
        // since the change was made, but a failure passes silently and no member is touched.
        if (!self) {
            if (ok) CommunicationServices::showSuccessToast(successToast);
            return;
        }
        // Removed before the result is looked at, so that the button comes back after a failure as
        // well.
        self->running_.remove(name);
        self->updateBusy();
        if (!ok) return CommunicationServices::showErrorToast(error.isEmpty() ? errorToast : error);
        CommunicationServices::showSuccessToast(successToast);
        // Closing takes priority over reloading: the return keeps a page that has just been popped
        // from starting another fetch.
        if (closeAfter) return NavigationService::pop(self);
        if (reloadAfter) self->loadDetails();
    });
}

// Asks for confirmation, then starts counting. The reload afterwards is what moves the page on,
// since the new status decides the banner, the action buttons and the floating buttons.
void StockTakeDetailView::startStockTake() {
    if (running_.contains("start")) return;
    QPointer<StockTakeDetailView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Start Stock Take"),
        QStringLiteral("This will create a snapshot of current inventory levels and allow counting to begin. Continue?"),
        QStringLiteral("Start"), QStringLiteral("Cancel"), [self](bool yes) {
            // All three are checked when the dialog is answered, not when it opens: the view may
            // be gone, the user may have declined, or the record may have no id.
            if (!self || !yes || !self->stockTake_.id) return;
            const int64_t id = *self->stockTake_.id;
            const auto op = StockTakeContext::of(self).operatorId;
            self->runAction(QStringLiteral("start"), [self, id, op](auto done) {
                StockTakeService::instance().startStockTake(id, op, [done](const StockTakeAnswer<bool>& a) {
                    done(a.ok, a.error);
                });
            }, QStringLiteral("Stock take started"), QStringLiteral("Error starting stock take"), true, false);
        });
}

// Follows the same path as startStockTake. After the reload, a record that is no longer in
// progress also loses its counting buttons.
void StockTakeDetailView::completeStockTake() {
    if (running_.contains("complete")) return;
    QPointer<StockTakeDetailView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Complete Stock Take"),
        QStringLiteral("This will end the counting phase and generate adjustments for review. No more items can be "
                       "counted after this. Continue?"),
        QStringLiteral("Complete"), QStringLiteral("Cancel"), [self](bool yes) {
            if (!self || !yes || !self->stockTake_.id) return;
            const int64_t id = *self->stockTake_.id;
            const auto op = StockTakeContext::of(self).operatorId;
            self->runAction(QStringLiteral("complete"), [id, op](auto done) {
                StockTakeService::instance().completeStockTake(id, op, [done](const StockTakeAnswer<bool>& a) {
                    done(a.ok, a.error);
                });
            }, QStringLiteral("Stock take completed"), QStringLiteral("Error completing stock take"), true, false);
        });
}

// Unlike starting and completing, this closes the page on success instead of reloading it, hence
// the false and true at the end of the runAction call.
void StockTakeDetailView::cancelStockTake() {
    if (running_.contains("cancel")) return;
    // Cancelling discards every count: the same right as managing the stock take.
    if (!StockTakeContext::of(this).rights.hasPermission(QStringLiteral("can_manage_stock_takes")))
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to cancel stock takes"));
    QPointer<StockTakeDetailView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Cancel Stock Take"),
        QStringLiteral("This will permanently cancel this stock take. All counted items will be discarded. This action "
                       "cannot be undone. Continue?"),
        QStringLiteral("Cancel Stock Take"), QStringLiteral("Keep"), [self](bool yes) {
            if (!self || !yes || !self->stockTake_.id) return;
            const int64_t id = *self->stockTake_.id;
            self->runAction(QStringLiteral("cancel"), [id](auto done) {
                StockTakeService::instance().cancelStockTake(id, [done](const StockTakeAnswer<bool>& a) {
                    done(a.ok, a.error);
                });
            }, QStringLiteral("Stock take cancelled"), QStringLiteral("Error cancelling stock take"), false, true);
        },
        true);
}

// Does by hand what runAction does, because runAction needs its success text before the request is
// sent. The name "finalize" must match the button's action property here too. One difference
// remains: if the view is gone when the answer arrives, no toast is shown at all.
void StockTakeDetailView::applyAdjustments() {
    if (running_.contains("finalize")) return;
    if (!StockTakeContext::of(this).rights.hasPermission(QStringLiteral("can_approve_stock_take_adjustments")))
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to apply adjustments"));
    QPointer<StockTakeDetailView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Finalize Stock Take"),
        QStringLiteral("This will apply all approved adjustments to inventory and finalize the stock take.\n\n"
                       "This action cannot be undone."),
        QStringLiteral("Finalize"), QStringLiteral("Cancel"), [self](bool yes) {
            if (!self || !yes || !self->stockTake_.id) return;
            const int64_t id = *self->stockTake_.id;
            // The success toast names the applied count, known only with the answer.
            if (self->running_.contains("finalize")) return;
            self->running_.insert(QStringLiteral("finalize"));
            self->updateBusy();
            StockTakeService::instance().applyAdjustments(id, [self](const ApplyResult& r) {
                if (!self) return;
                self->running_.remove(QStringLiteral("finalize"));
                self->updateBusy();
                if (!r.success)
                    return CommunicationServices::showErrorToast(r.message.value_or(QStringLiteral("Failed to apply adjustments")));
                CommunicationServices::showSuccessToast(QStringLiteral("Applied %1 adjustments to inventory").arg(r.appliedCount()));
                self->loadDetails();
            });
        });
}

// Opens the employee list in selection mode and adds the person picked there. No button in
// actionButtons_ carries the name "participant", so the floating button stays enabled during the
// request, and a second press is stopped by the check on running_.
void StockTakeDetailView::addParticipant() {
    if (running_.contains("participant")) return;
    if (!StockTakeContext::of(this).rights.hasPermission(QStringLiteral("can_manage_stock_takes")))
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to manage participants"));
    QPointer<StockTakeDetailView> self(this);
    NavigationService::push(
        this,
        PageFactory::create(pages::kAllBusinessUsersView,
                            {{"employeesOnly", true}, {"selectionMode", true}, {"initialTabIndex", 0},
                             {"title", QStringLiteral("Employees")}}),
        [self](const QVariant& result) {
            if (!self || !self->stockTake_.id) return;
            // If the page returns no selection, the QVariant does not hold this type and value()
            // gives an empty pointer, so the check below ends the action without a message.
            const auto member = result.value<std::shared_ptr<const BusinessUser>>();
            if (!member || !member->id) return;
            const int64_t id = *self->stockTake_.id, memberId = *member->id;
            self->runAction(QStringLiteral("participant"), [self, id, memberId](auto done) {
                StockTakeService::instance().addParticipant(memberId, id, self->participantKey_,
                                                            [done](const StockTakeAnswer<bool>& a) { done(a.ok, a.error); },
                                                            self);
            }, QStringLiteral("Participant added"), QStringLiteral("Failed to add participant"), true, false);
        });
}

void StockTakeDetailView::navigateToCountingScreen() {
    QPointer<StockTakeDetailView> self(this);
    NavigationService::push(this,
                            PageFactory::create(pages::kStockTakeCountingScreen,
                                                {{"title", QStringLiteral("Counting")}, {"json", jsonArg(stockTake_)}}),
                            [self](const QVariant&) {
                                // Counting changes the figures shown here, and perhaps the status,
                                // so the record is fetched again when the counting page returns.
                                if (self) self->loadDetails();
                            });
}

void StockTakeDetailView::navigateToReport() {
    NavigationService::push(this, PageFactory::create(pages::kStockTakeReportView,
                                                      {{"title", QStringLiteral("Stock Take Report")},
                                                       {"json", jsonArg(stockTake_)}}));
}

// Labels of the action buttons on show. Only buildOverview fills the list, so it is empty on the
// other tabs and while the spinner is up.
QStringList StockTakeDetailView::actionButtons() const {
    QStringList out;
    for (QPushButton* b : actionButtons_)
        if (b) out << b->text().trimmed();
    return out;
}

QString StockTakeDetailView::bannerTitle() const { return banner_; }
QStringList StockTakeDetailView::floatingButtons() const { return floatingTexts_; }

// Redraws the page from loading_, the current tab and stockTake_. It can be called at any time
// after construction, also from a click inside the very page it replaces.
void StockTakeDetailView::rebuild() {
    if (body_) {
        bodyLayout_->removeWidget(body_);
        body_->hide();
        // A kept tab page is only hidden, so it still has its state when the user comes back. A
        // spinner or an old overview is thrown away, with deleteLater because the click that led
        // here may come from one of its own children, such as the banner that switches to
        // Adjustments.
        if (std::find(tabPages_.begin(), tabPages_.end(), body_) == tabPages_.end()) {
            body_->setParent(nullptr);
            body_->deleteLater();
        }
    }
    body_ = nullptr;
    // These lists describe the old body, whose buttons may be about to go. buildOverview fills
    // them again; for a spinner or another tab they stay empty.
    actionButtons_.clear();
    banner_.clear();
    floatingTexts_.clear();
    auto* holder = bodyLayout_->parentWidget();
    if (loading_) {
        auto box = new QWidget(holder);
        auto l = new QVBoxLayout(box);
        l->addStretch(1);
        l->addWidget(new CircularSpinner(28, 3, rgb(kGreen), box), 0, Qt::AlignHCenter);
        l->addStretch(1);
        body_ = box;
    } else {
        const int tab = tabBar_->currentIndex();
        if (tab <= 0) {
            body_ = buildOverview();
        } else if (tabPages_[tab]) {
            body_ = tabPages_[tab];
        } else {
            // Indexed by tab number. Entry 0 is only a filler, as the overview was handled above.
            static const char* names[] = {"", pages::kStockTakeItemsTab, pages::kStockTakeAdjustmentsTab,
                                          pages::kStockTakeParticipantsTab};
            static const char* titles[] = {"", "Items", "Adjustments", "Participants"};
            QPointer<StockTakeDetailView> self(this);
            PageArgs args{{"title", QString::fromLatin1(titles[tab])}, {"json", jsonArg(stockTake_)}};
            // Only the adjustments tab reports changes back. It gets the quiet reload so that it
            // is not replaced by a spinner after each change the user makes in it.
            if (tab == 2)
                args.insert(QStringLiteral("onChanged"),
                            QVariant::fromValue(PageAction([self] { if (self) self->reloadQuietly(); })));
            body_ = PageFactory::create(QString::fromLatin1(names[tab]), args);
            body_->setParent(holder);
            tabPages_[tab] = body_;
        }
    }
    bodyLayout_->addWidget(body_);
    body_->show();
    // The floating buttons while counting is open.
    auto* fl = floating_->layout();
    widgets::clearLayout(fl);
    if (!loading_ && stockTake_.isInProgress()) {
        auto add = look::filledButton(QStringLiteral("Add Participant"), icons::Glyph::PersonAdd, rgb(kGreen), floating_);
        add->setObjectName(QStringLiteral("addParticipantFab"));
        connect(add, &QPushButton::clicked, this, &StockTakeDetailView::addParticipant);
        auto count = look::filledButton(QStringLiteral("Start Counting"), icons::Glyph::Barcode, rgb(kGreen), floating_);
        count->setObjectName(QStringLiteral("startCountingFab"));
        connect(count, &QPushButton::clicked, this, &StockTakeDetailView::navigateToCountingScreen);
        fl->addWidget(add);
        fl->addWidget(count);
        floatingTexts_ << QStringLiteral("Add Participant") << QStringLiteral("Start Counting");
    }
    // Hidden when it has no buttons, so that an empty panel does not lie over the corner of the
    // body.
    floating_->setVisible(!floatingTexts_.isEmpty());
    floating_->raise();
    // The buttons just built start out enabled. If an action is still running, this disables its
    // button again.
    updateBusy();
}

// Builds the overview from the current record: progress, banner, action buttons, figures and
// details. The result has no parent yet; it gets one when rebuild adds it to the body layout. As a
// side effect it sets banner_ and fills actionButtons_, so rebuild clears both first.
QWidget* StockTakeDetailView::buildOverview() {
    const StockTake& st = stockTake_;
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget(scroll);
    auto c = new QVBoxLayout(content);
    // The wide bottom margin lets the last card scroll clear of the floating buttons.
    c->setContentsMargins(16, 12, 16, 120);
    c->setSpacing(12);

    // Progress card.
    auto progress = new Card(content);
    progress->setObjectName(QStringLiteral("progressCard"));
    auto pc = new QVBoxLayout(progress);
    pc->setContentsMargins(16, 12, 16, 12);
    pc->addWidget(look::text(QStringLiteral("Progress"), 13, 700, QColor(), progress));
    const bool draft = st.isDraft(), counting = st.isInProgress();
    struct Step {
        const char* label;
        icons::Glyph glyph;
        bool completed, current;
    };
    const Step steps[4] = {{"Setup", icons::Glyph::Document, !draft, draft},
                           {"Counting", icons::Glyph::Barcode, !draft && !counting, counting},
                           {"Review", icons::Glyph::ListView, st.isApproved(), st.isPendingApproval()},
                           {"Complete", icons::Glyph::SuccessCircle, st.isApproved(), false}};
    auto circles = new QHBoxLayout;
    auto labels = new QHBoxLayout;
    QStringList state;
    for (int i = 0; i < 4; ++i) {
        const Step& s = steps[i];
        auto circle = new QLabel(progress);
        circle->setFixedSize(36, 36);
        circle->setAlignment(Qt::AlignCenter);
        const unsigned fill = s.completed ? kDone : s.current ? kGreen : 0xFFE0E0E0;
        circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(rgb(fill).name()));
        circle->setPixmap(icons::pixmap(s.completed ? icons::Glyph::Check : s.glyph,
                                        s.completed || s.current ? QColor(Qt::white) : QColor(0x75, 0x75, 0x75), 20));
        circles->addWidget(circle);
        state << (s.completed ? "done" : s.current ? "current" : "todo");
        // A bar joins each step to the next, so four circles get three bars. It takes its colour
        // from the step on its left: while counting, only the first bar is filled in.
        if (i < 3) {
            auto bar = new QWidget(progress);
            bar->setFixedHeight(3);
            bar->setStyleSheet(QStringLiteral("background: %1;").arg(rgb(s.completed ? kDone : 0xFFE0E0E0).name()));
            circles->addWidget(bar, 1);
        }
        auto label = look::text(QString::fromLatin1(s.label), 9, s.current ? 700 : 400,
                                s.current ? rgb(kGreen) : s.completed ? rgb(kDone) : QColor(0x9E, 0x9E, 0x9E), progress);
        label->setFixedWidth(60);
        label->setAlignment(Qt::AlignCenter);
        labels->addWidget(label);
        if (i < 3) labels->addStretch(1);
    }
    progress->setProperty("steps", state.join(','));
    pc->addLayout(circles);
    pc->addLayout(labels);
    c->addWidget(progress);

    // Action banner.
    QPointer<StockTakeDetailView> self(this);
    QString title, text;
    unsigned colour = kGreen;
    std::function<void()> tap;
    icons::Glyph glyph = icons::Glyph::Info;
    if (st.isDraft()) {
        title = QStringLiteral("Ready to Start"), text = QStringLiteral("Add participants and start counting");
        tap = [self] { if (self) self->startStockTake(); };
        glyph = icons::Glyph::Document;
    } else if (st.isInProgress()) {
        title = QStringLiteral("Counting in Progress");
        text = figure(st.itemsCounted) + " of " + figure(st.totalProducts) + " items counted";
        tap = [self] { if (self) self->navigateToCountingScreen(); };
        glyph = icons::Glyph::Barcode;
    } else if (st.isPendingApproval()) {
        title = QStringLiteral("Review Adjustments");
        text = figure(st.pendingAdjustments) + " adjustments need approval";
        // Changing the tab triggers rebuild at once, which removes the overview holding this
        // banner while its tap is still being handled.
        tap = [self] { if (self) self->tabBar_->setCurrentIndex(2); };
        glyph = icons::Glyph::ListView;
    } else if (st.isApproved()) {
        title = QStringLiteral("Stock Take Complete"), text = QStringLiteral("All adjustments have been applied");
        colour = kDone;
        tap = [self] { if (self) self->navigateToReport(); };
        glyph = icons::Glyph::SuccessCircle;
    }
    // A status that matches none of the branches above leaves the title empty, and the page then
    // has no banner.
    if (!title.isEmpty()) {
        banner_ = title;
        auto banner = new Banner(tap, content);
        banner->setObjectName(QStringLiteral("actionBanner"));
        auto bl = new QHBoxLayout(banner);
        bl->setContentsMargins(14, 12, 14, 12);
        auto icon = look::iconLabel(glyph, rgb(colour), 24, banner);
        // The tile holds the glyph at its own size, centred.
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                                .arg(look::css(look::withAlpha(rgb(colour), 0.25))));
        bl->addWidget(icon);
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(title, 12, 700, rgb(colour), banner));
        texts->addWidget(look::text(text, 10, 400, QColor(0x75, 0x75, 0x75), banner));
        bl->addLayout(texts, 1);
        bl->addWidget(look::iconLabel(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 18, banner));
        c->addWidget(banner);
    }

    // Action buttons by status.
    QList<QWidget*> buttons;
    auto add = [&](const QString& label, const char* action, icons::Glyph g, bool filled, unsigned col,
                   void (StockTakeDetailView::*slot)()) {
        QPushButton* b = filled ? look::filledButton(label, g, rgb(col), content) : look::outlinedButton(label, g, rgb(col), content);
        // This is the key that updateBusy compares with running_. "count" and "report" only open
        // pages and are never entered there, so those two buttons stay enabled.
        b->setProperty("action", QString::fromLatin1(action));
        b->setObjectName(QStringLiteral("action_") + QString::fromLatin1(action));
        connect(b, &QPushButton::clicked, this, slot);
        actionButtons_ << b;
        buttons << b;
    };
    if (st.isDraft()) add(QStringLiteral("Start Stock Take"), "start", icons::Glyph::Sync, true, kGreen, &StockTakeDetailView::startStockTake);
    if (st.isInProgress()) {
        add(QStringLiteral("Count Items"), "count", icons::Glyph::Barcode, true, kGreen, &StockTakeDetailView::navigateToCountingScreen);
        add(QStringLiteral("Complete Counting"), "complete", icons::Glyph::Check, false, kGreen, &StockTakeDetailView::completeStockTake);
    }
    if (st.isPendingApproval())
        add(QStringLiteral("Finalize Stock Take"), "finalize", icons::Glyph::SuccessCircle, true, kGreen, &StockTakeDetailView::applyAdjustments);
    if (st.isPendingApproval() || st.isApproved())
        add(QStringLiteral("View Report"), "report", icons::Glyph::Chart, false, 0xFF616161, &StockTakeDetailView::navigateToReport);
    // Tested apart from the other buttons, so Cancel can appear beside those of whichever statuses
    // canCancel allows.
    if (st.canCancel()) add(QStringLiteral("Cancel"), "cancel", icons::Glyph::Close, false, kRed, &StockTakeDetailView::cancelStockTake);
    if (!buttons.isEmpty()) c->addWidget(look::wrap(buttons, 8, content));

    // Stat cards.
    auto stats = new QGridLayout;
    stats->setSpacing(10);
    auto stat = [&](int i, const QString& label, const std::optional<int64_t>& value, unsigned col, icons::Glyph g) {
        auto card = new Card(content);
        card->setObjectName(QStringLiteral("statCard"));
        auto l = new QVBoxLayout(card);
        l->setContentsMargins(12, 10, 12, 10);
        l->addWidget(look::iconLabel(g, rgb(col), 22, card));
        l->addWidget(look::text(figure(value), 16, 700, QColor(), card));
        l->addWidget(look::text(label, 10, 400, QColor(0x75, 0x75, 0x75), card));
        // Fills two columns row by row: card 0 lands at row 0, column 0, and card 3 at 3 / 2 = 1,
        // 3 % 2 = 1.
        stats->addWidget(card, i / 2, i % 2);
    };
    stat(0, QStringLiteral("Items Counted"), st.itemsCounted, kDone, icons::Glyph::Check);
    stat(1, QStringLiteral("Total Products"), st.totalProducts, kBlue, icons::Glyph::Box);
    stat(2, QStringLiteral("Participants"), st.participantCount, kOrange, icons::Glyph::People);
    stat(3, QStringLiteral("Pending Adjustments"), st.pendingAdjustments, kPurple, icons::Glyph::Hourglass);
    c->addLayout(stats);
    if (st.description && !st.description->isEmpty()) {
        auto card = new Card(content);
        auto l = new QVBoxLayout(card);
        l->setContentsMargins(14, 10, 14, 10);
        l->addWidget(look::text(QStringLiteral("Description"), 12, 700, QColor(), card));
        auto d = look::text(*st.description, 11, 400, QColor(), card);
        d->setWordWrap(true);
        l->addWidget(d);
        c->addWidget(card);
    }
    if (st.createdBy) {
        auto card = new Card(content);
        auto l = new QHBoxLayout(card);
        l->setContentsMargins(14, 10, 14, 10);
        l->addWidget(look::iconLabel(icons::Glyph::Person, rgb(kGreen), 28, card));
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(st.createdBy->name.isEmpty() ? QStringLiteral("No name") : st.createdBy->name, 12, 700,
                                    QColor(), card));
        texts->addWidget(look::text(QStringLiteral("Created by"), 10, 400, QColor(0x75, 0x75, 0x75), card));
        l->addLayout(texts, 1);
        c->addWidget(card);
    }
    c->addStretch(1);
    // Handed over only now, because QScrollArea expects the widget to have its layout already.
    // From here on the scroll area owns it.
    scroll->setWidget(content);
    auto refresher = new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
        if (self) self->loadDetails();
        // Called without waiting for the answer, as loadDetails shows its own spinner in the body.
        // That call also retires this indicator, but through deleteLater, so it still exists when
        // this line runs.
        finished();
    }, rgb(kGreen));
    return refresher;
}

}  // namespace app
