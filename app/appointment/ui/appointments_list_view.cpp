/*
 * Shows the appointments of the current business as a tabbed, lazily built list. A change of tab
 * or chip, the refresh button, a pull or a retry all lead to _loadAppointments(), which turns the
 * tab and chip into a date and status filter, asks the service and stores the answer in list_.
 * rebuildBody() then swaps the page to match state_. The rows page is built once, on the first
 * answer with rows, and reused; its cells call buildRow(), which reads list_ by index. For that
 * reason list_ has to be replaced before the row model is reset.
 */
#include "appointment/ui/appointments_list_view.h"

#include "appointment/appointment_texts.h"
#include "appointment/ui/appointment_card.h"
#include "appointment/ui/appointment_details_view.h"
#include "business/entity_management.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "theming/notification_icons.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "pagination/ui/lazy_cell_view.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/swipe_detector.h"
#include "theming/app_theme.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QAbstractListModel>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace appointments_list_view_cpp {
// As many rows as the answer holds; the cards read the records themselves.
class RowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : count_; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    // A full reset rather than inserted or removed rows, because a new answer need not share any
    // row with the old one. Even going from 5 rows to 5 the cards have to be made again.
    void setRowCountAndReset(int count) {
        beginResetModel();
        count_ = count;
        endResetModel();
    }

private:
    int count_ = 0;
};
}  // namespace appointments_list_view_cpp

namespace {
const QColor kAlGreen(0x00, 0xAD, 0x30);

// Pairs the text on a chip with the status sent as the filter, which can differ: "Confirmed" asks
// for "accepted". A null status means no filter, so it must be tested before it is turned into a
// string.
struct StatusChip {
    const char* label;
    const char* status;
};
const StatusChip kStatusChips[] = {{"All", nullptr},           {"Pending", "pending"},     {"Confirmed", "accepted"},
                       {"In Progress", "in_progress"}, {"Completed", "completed"}, {"Cancelled", "cancelled"}};
}  // namespace

// The tab bar, chip row and body layout have to exist before rebuildChips() and rebuildBody() run
// at the end. state_ starts as loading, so the first picture is the loading view, even before the
// business is known.
AppointmentsListView::AppointmentsListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appointmentsListView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAutoRaise(true);
    refresh->setIcon(icons::icon(icons::Glyph::Refresh, QColor(0x61, 0x61, 0x61), 22));
    connect(refresh, &QToolButton::clicked, this, &AppointmentsListView::_loadAppointments);
    BackBar::Options bar;
    bar.title = QStringLiteral("Appointments");
    bar.action = refresh;
    column->addWidget(new BackBar(bar, this));
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("appointmentTabs"));
    tabs_->setExpanding(true);
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet());
    for (const QString& t : tabLabels()) tabs_->addTab(t);
    column->addWidget(tabs_);
    chips_ = new QWidget(this);
    chips_->setObjectName(QStringLiteral("statusChips"));
    // rebuildChips() fetches this layout back with a static_cast to QHBoxLayout, so the type here
    // and there must stay the same.
    new QHBoxLayout(chips_);
    column->addWidget(chips_);
    auto holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("appointmentPages"));
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder, 1);
    // The tabs' pages are also swiped: a sideways drag or touch-pad move over
    // them steps to the neighbouring tab, which then loads as a tap would.
    auto swipe = new SwipeDetector(holder, this);
    connect(swipe, &SwipeDetector::swiped, this, [this](int step) {
        // The tabs do not wrap round: on tab 0 a step of -1 gives -1, and on tab 2 a step of 1
        // gives 3, the tab count, so both are ignored.
        const int next = currentTab() + step;
        if (next >= 0 && next < tabs_->count()) setTab(next);
    });
    // Connected only after the tabs are added: the first addTab() makes its tab current and emits
    // currentChanged, and the slot would then use chips_ and body_ before they are set.
    connect(tabs_, &QTabBar::currentChanged, this, &AppointmentsListView::_onTabChanged);
    rebuildChips();
    rebuildBody();
    QPointer<AppointmentsListView> self(this);
    // Once placed in its root, so the current business can be read.
    QMetaObject::invokeMethod(this, [self] { if (self) self->_loadAppointments(); }, Qt::QueuedConnection);
}

AppointmentsListView::~AppointmentsListView() = default;

int AppointmentsListView::currentTab() const { return tabs_->currentIndex(); }

// Loads through currentChanged, which QTabBar emits only for a real change; setting the tab that
// is already current does not ask again.
void AppointmentsListView::setTab(int index) { tabs_->setCurrentIndex(index); }

// chosen_ is left alone, so coming back to the "All" tab restores the chip picked there earlier.
void AppointmentsListView::_onTabChanged(int) {
    rebuildChips();
    _loadAppointments();
}

void AppointmentsListView::chooseChip(const std::optional<QString>& status) {
    // With "pending" chosen, "pending" again gives none and "completed" replaces it; passing none
    // always clears.
    chosen_ = status && status != chosen_ ? status : std::nullopt;
    rebuildChips();
    _loadAppointments();
}

// Makes the chips anew from chosen_, so it has to be called after each change of chosen_ or of the
// tab.
void AppointmentsListView::rebuildChips() {
    auto* row = static_cast<QHBoxLayout*>(chips_->layout());
    widgets::clearLayout(row);
    // Index 2 is the "All" tab, the only one whose request uses chosen_. The number follows the
    // order in tabLabels() and the switch in _loadAppointments().
    chips_->setVisible(currentTab() == 2);
    row->setContentsMargins(12, 8, 12, 4);
    row->setSpacing(6);
    for (const StatusChip& c : kStatusChips) {
        const std::optional<QString> status = c.status ? std::optional<QString>(QString::fromLatin1(c.status)) : std::nullopt;
        auto b = new QPushButton(QString::fromLatin1(c.label), chips_);
        b->setObjectName(QStringLiteral("chip_") + (c.status ? QString::fromLatin1(c.status) : QStringLiteral("all")));
        b->setCheckable(true);
        // Two empty optionals compare equal, so the "All" chip is checked when nothing is chosen.
        // A click also toggles a checkable button by itself; the rebuild after it brings the
        // checks back in line with chosen_.
        b->setChecked(status == chosen_);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #BDBDBD;border-radius:14px;padding:4px 12px;}"
                                        "QPushButton:checked{background:rgba(0,173,48,0.15);border-color:#00AD30;color:#00AD30;}"));
        connect(b, &QPushButton::clicked, this, [this, status] {
            if (!status) {
                chosen_.reset();
                rebuildChips();
                _loadAppointments();
            } else {
                chooseChip(status);
            }
        });
        row->addWidget(b);
    }
    row->addStretch(1);
}

// Starts a load for the present tab and chip and makes any earlier one obsolete. It may be called
// while another is waiting, as the newest generation wins.
void AppointmentsListView::_loadAppointments() {
    const quint64 generation = ++generation_;
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
    if (!businessId) {
        // The raised generation means an earlier request can no longer end the loading state, so
        // it is ended here, falling back to the records still held. An error, empty or rows state
        // stays as it is.
        if (state_ == State::loading) state_ = list_.isEmpty() ? State::empty : State::rows;
        rebuildBody();
        return;
    }
    state_ = State::loading;
    rebuildBody();
    std::optional<QDate> date;
    std::optional<QString> status;
    // Today filters by date alone, Upcoming by two statuses without a date, and All by the chosen
    // chip or by nothing. On the first two tabs chosen_ has no effect.
    switch (currentTab()) {
    case 0: date = appointmenttexts::now().date(); break;
    case 1: status = QStringLiteral("pending,accepted"); break;
    default: status = chosen_; break;
    }
    QPointer<AppointmentsListView> self(this);
    // The records are read as their cards are built: a long day's answer
    // shows its first page without reading the rest.
    AppointmentService::getBusinessAppointmentRecords(*businessId, date, status, this, [self, generation](const AppointmentRecords& list) {
        if (!self || generation != self->generation_) return;  // a newer load owns the list
        if (!list.ok) {
            self->state_ = State::error;
            // The old records are dropped and only the error text is kept, so shown() does not go
            // on offering rows from before the failure.
            self->list_ = AppointmentRecords{};
            self->list_.error = list.error;
        } else {
            self->list_ = list;
            self->state_ = list.isEmpty() ? State::empty : State::rows;
        }
        self->rebuildBody();
    });
}

// Puts the view for state_ into the body. Loading, error and empty each build a throwaway box and
// return; only the rows state gets past the switch to the lasting page.
void AppointmentsListView::rebuildBody() {
    // The rows' page stays for the next answer; the others are made anew.
    widgets::clearLayout(body_, {.keep = {rowsPage_}});
    if (rowsPage_ && state_ != State::rows) {
        // Its cards go now, not in the frame that shows the next ones, and
        // the next ones start at the top.
        rowsModel_->setRowCountAndReset(0);
        cells_->jumpTo(0);
    }
    QWidget* holder = body_->parentWidget();
    auto centred = [&](QWidget* w) {
        auto box = new QWidget(holder);
        auto l = new QVBoxLayout(box);
        l->addStretch(1);
        l->addWidget(w, 0, Qt::AlignHCenter);
        l->addStretch(1);
        body_->addWidget(box);
    };
    switch (state_) {
    case State::loading: {
        auto w = new LoadingWidget(holder);
        w->setObjectName(QStringLiteral("appointmentsLoading"));
        centred(w);
        return;
    }
    case State::error: {
        auto box = new QWidget(holder);
        box->setObjectName(QStringLiteral("appointmentsError"));
        auto l = new QVBoxLayout(box);
        l->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, QColor(0xF4, 0x43, 0x36), 48, box), 0, Qt::AlignHCenter);
        auto text = look::text(QStringLiteral("Could not load the appointments"), 13, 700, QColor(), box);
        text->setAlignment(Qt::AlignCenter);
        l->addWidget(text);
        // The second line appears only when the service gave a reason; the general sentence above
        // it is shown either way.
        if (!list_.error.isEmpty()) {
            auto why = look::text(list_.error, 10, 400, QColor(0x75, 0x75, 0x75), box);
            why->setObjectName(QStringLiteral("errorText"));
            why->setWordWrap(true);
            why->setAlignment(Qt::AlignCenter);
            l->addWidget(why);
        }
        auto retry = look::outlinedButton(translation().retry(), icons::Glyph::Refresh, kAlGreen, box);
        retry->setObjectName(QStringLiteral("retryButton"));
        connect(retry, &QPushButton::clicked, this, &AppointmentsListView::_loadAppointments);
        l->addWidget(retry, 0, Qt::AlignHCenter);
        centred(box);
        return;
    }
    // Reached by a successful answer without records, and also when a load finds no business while
    // nothing is held.
    case State::empty: {
        auto box = new QWidget(holder);
        box->setObjectName(QStringLiteral("appointmentsEmpty"));
        auto l = new QVBoxLayout(box);
        auto icon = new QLabel(box);
        icon->setPixmap(notificationicons::pixmap(notificationicons::Kind::calendar, QColor(0xBD, 0xBD, 0xBD), 64));
        l->addWidget(icon, 0, Qt::AlignHCenter);
        auto text = look::text(QStringLiteral("No appointments found"), 13, 600, QColor(0x75, 0x75, 0x75), box);
        text->setAlignment(Qt::AlignCenter);
        l->addWidget(text);
        centred(box);
        return;
    }
    case State::rows: break;
    }
    // rowsPage_, cells_ and rowsModel_ are set together, so a non-null rowsPage_ means the other
    // two can be used as well.
    if (!rowsPage_) buildRowsPage(holder);
    // From the top: the cards are built only where they are shown.
    if (cells_->scrollPixels() != 0) {
        // Needed when rows follow rows with no loading view between them, as when a refresh finds
        // no business; in the other cases the block near the top has already emptied the model and
        // gone back to 0.
        rowsModel_->setRowCountAndReset(0);
        cells_->jumpTo(0);
    }
    // By now list_ holds the records to show, and its size bounds the indexes that buildRow() will
    // be asked for.
    rowsModel_->setRowCountAndReset(list_.size());
    body_->addWidget(rowsPage_);
    rowsPage_->show();
}

void AppointmentsListView::buildRowsPage(QWidget* holder) {
    // Cards are built as they come into view: a long day costs the few on
    // screen. The page is made once and serves every answer.
    rowsModel_ = new appointments_list_view_cpp::RowsModel(this);
    QPointer<AppointmentsListView> self(this);
    cells_ = new LazyCellView(rowsModel_, [self](int index) -> QWidget* {
        // If the view is already gone, the cell gets an empty widget instead of a null pointer.
        return self ? self->buildRow(index) : new QWidget;
    });
    cells_->setObjectName(QStringLiteral("appointmentsScroll"));
    cells_->setFrameShape(QFrame::NoFrame);
    // A card is four times a row's estimate: built by estimates, a page
    // would build four pages of cards.
    cells_->setBuildToMeasure(true);
    // Each row brings its own 10 below its card, so cards stand 10 apart and the last one has 10 +
    // 16 = 26 beneath it.
    cells_->setInsets(QMargins(12, 8, 12, 16));
    // Pulled down (or its button pressed), the rows load again; the loading
    // and empty views have no such pull.
    rowsPage_ = new DesktopRefreshIndicator(cells_, [self](std::function<void()> finished) {
        if (self) self->_loadAppointments();
        // Called at once, without waiting for the answer: with a business set, _loadAppointments()
        // has already put the loading view in place of the rows.
        finished();
    }, kAlGreen, holder);
    rowsPage_->setObjectName(QStringLiteral("appointmentsRefresh"));
}

// Builds the widget of one row, without a parent, for cells_ to place. It returns a widget in
// every case: a card, the unreadable notice or just the empty holder.
QWidget* AppointmentsListView::buildRow(int index) {
    auto holder = new QWidget;
    auto l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 10);
    // An index outside the present list_ yields only the empty holder, so a request that does not
    // match the current answer can't read past its end.
    if (index < 0 || index >= list_.size()) return holder;
    const AppointmentRow& row = list_.at(index);
    if (!row.appointment) {
        auto bad = look::tintedCard(QColor(0xF4, 0x43, 0x36), 0.06, 0.3, holder);
        bad->setObjectName(QStringLiteral("unreadableAppointment"));
        // The reason goes into the tooltip, leaving the same short sentence in the row whatever
        // went wrong.
        bad->setToolTip(row.error);
        auto r = new QHBoxLayout(bad);
        r->setContentsMargins(12, 10, 12, 10);
        r->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, QColor(0xF4, 0x43, 0x36), 20, bad));
        r->addWidget(look::text(QStringLiteral("This appointment could not be read"), 10, 400, QColor(0x61, 0x61, 0x61), bad), 1);
        l->addWidget(bad);
        return holder;
    }
    QPointer<AppointmentsListView> self(this);
    // Copied because the tap handler keeps it: the next load replaces list_, and a reference into
    // it would then dangle.
    const AppointmentModel a = *row.appointment;
    l->addWidget(new AppointmentCard(a, [self, a] { if (self) self->_openAppointmentDetails(a); }, holder));
    return holder;
}

// The details view takes the model by value, so one that is already open is not altered when a
// later load replaces list_.
void AppointmentsListView::_openAppointmentDetails(const AppointmentModel& appointment) {
    NavigationService::push(this, new AppointmentDetailsView(appointment));
}

}  // namespace app
