/*
 * Counts today's appointments of the current business and draws them as tiles that lead to the
 * full list. Everything goes through load(): it finds the business holder at the root, follows it
 * for changes, sends the request and stores three counts from the answer. Each step sets state_
 * and then calls rebuild(), which throws the contents away and draws them again from state_ and
 * the counts. generation_ ties an answer to the load that asked for it, and loadedFor_ remembers
 * the business so that only a different one triggers a new load.
 */
#include "appointment/ui/appointments_dashboard_widget.h"

#include "appointment/appointment_texts.h"
#include "appointment/ui/appointments_list_view.h"
#include "business/entity_management.h"
#include "widgets/shared_kit.h"
#include "services_and_utils/ui/my_app.h"
#include "theming/notification_icons.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace appointments_dashboard_widget_cpp {

// A count tile: the icon (with a red dot when flagged), the count and label.
class AppointmentStatCard : public TapTarget<QFrame> {
public:
    AppointmentStatCard(QPixmap icon, const QString& label, int count, const QColor& color, bool dot,
                        std::function<void()> tap, QWidget* parent)
        : TapTarget(std::move(tap), parent) {
        // Spaces are removed because the name is also used as a style sheet selector below: "In
        // Progress" becomes statCard_InProgress, while a space would split the selector in two.
        setObjectName(QStringLiteral("statCard_") + QString(label).remove(QLatin1Char(' ')));
        setProperty("count", count);
        setProperty("redDot", dot);
        setFixedHeight(120);
        setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;border-radius:12px;} QLabel{border:none;background:transparent;}")
                          .arg(objectName(), look::css(look::withAlpha(color, 0.08)), look::css(look::withAlpha(color, 0.4))));
        auto l = new QVBoxLayout(this);
        l->setContentsMargins(10, 10, 10, 10);
        auto i = new QLabel(this);
        // Painting detaches this copy, since QPixmap shares its data implicitly, so any other
        // holder of the same pixmap keeps its icon without the dot.
        QPixmap pm = icon;
        if (dot) {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF4, 0x43, 0x36));
            // The painter works in logical units, so the width is divided by the pixel ratio. A
            // pixmap 48 pixels wide at ratio 2 gives s = 24: the dot is centred at (20, 4) with
            // radius 4 and just touches the top and right edges.
            const qreal s = pm.width() / pm.devicePixelRatio();
            p.drawEllipse(QPointF(s - 4, 4), 4, 4);
        }
        i->setPixmap(pm);
        l->addWidget(i, 0, Qt::AlignHCenter);
        auto n = look::text(QString::number(count), 20, 700, color, this);
        n->setObjectName(QStringLiteral("statCount"));
        n->setAlignment(Qt::AlignCenter);
        l->addWidget(n);
        auto t = look::text(label, 9, 500, color, this);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
    }
};

}  // namespace appointments_dashboard_widget_cpp

using namespace appointments_dashboard_widget_cpp;

// Makes only the empty column; the contents first appear when the queued load() runs and calls
// rebuild().
AppointmentsDashboardWidget::AppointmentsDashboardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appointmentsDashboardWidget"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(10);
    QPointer<AppointmentsDashboardWidget> self(this);
    // Once placed, so the card knows its root and business.
    QMetaObject::invokeMethod(this, [self] { if (self) self->load(); }, Qt::QueuedConnection);
}

// Keeps one connection to the holder of the current business. load() calls this every time, so the
// early return for the same holder is what prevents a second connection and doubled loads.
void AppointmentsDashboardWidget::follow(EntityManagement* entities) {
    if (followed_ == entities) return;
    // Without this the previous holder would still run the lambda below on its own changes.
    // followed_ is a QPointer and turns null by itself if that holder was destroyed.
    if (followed_) disconnect(followed_, nullptr, this, nullptr);
    followed_ = entities;
    if (!entities) return;
    // A change of business asks again; other changes of the holder do not.
    connect(entities, &EntityManagement::changed, this, [this] {
        // With loadedFor_ at 7, a change that leaves the business at 7 does nothing and one that
        // makes it 8 loads. Losing the business also differs from 7, so load() runs and hides the
        // card.
        if (followed_ && followed_->getCurrentBusinessID() != loadedFor_) load();
    });
}

// Can be called at any time: by the queued first call, a change of business, the home's reload or
// the error box. A missing root or holder is treated like having no current business.
void AppointmentsDashboardWidget::load() {
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    follow(entities);
    const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
    // Raised before the business is checked, so that an answer still on its way is dropped even
    // when this call ends without a request.
    const quint64 generation = ++generation_;
    if (!businessId) {
        // Cleared so that any business chosen later counts as different and starts a load through
        // the connection made in follow().
        loadedFor_.reset();
        state_ = State::none;
        rebuild();
        return;
    }
    // Set before the request goes out, not when it is answered: a change signalled meanwhile for
    // the same business then does not ask a second time.
    loadedFor_ = businessId;
    state_ = State::loading;
    rebuild();
    QPointer<AppointmentsDashboardWidget> self(this);
    AppointmentService::getBusinessAppointments(
        *businessId, appointmenttexts::now().date(), std::nullopt, this, [self, generation](const AppointmentList& list) {
            // If load 4 starts while load 3 is waiting, the answer to 3 finds generation_ at 4 and
            // leaves without touching the counts, whichever answer comes first.
            if (!self || generation != self->generation_) return;
            // The counts keep their earlier values on failure; rebuild() does not draw them in the
            // error state.
            if (!list.ok) {
                self->state_ = State::error;
                self->rebuild();
                return;
            }
            // Unreadable rows count here but can't be sorted by status below. Five rows, of which
            // one is unreadable, two are pending and one is in progress, give Today 5, Pending 2
            // and In Progress 1.
            self->today_ = int(list.rows.size());
            self->pending_ = self->inProgress_ = 0;
            for (const AppointmentRow& row : list.rows) {
                if (!row.appointment) continue;
                if (row.appointment->status == QStringLiteral("pending")) ++self->pending_;
                if (row.appointment->status == QStringLiteral("in_progress")) ++self->inProgress_;
            }
            self->state_ = State::shown;
            self->rebuild();
        });
}

// Makes a new list on each call, so a tab or status chosen on an earlier visit does not carry
// over.
void AppointmentsDashboardWidget::openList() { NavigationService::push(this, new AppointmentsListView); }

// Draws the card for the current state_. The header comes first in every visible state; loading
// and error then add one widget and return, so the tiles and banner below are reached only in
// State::shown, when the counts are fresh.
void AppointmentsDashboardWidget::rebuild() {
    widgets::clearLayout(column_);
    // With no business the whole widget hides and takes no room in the home; the next load that
    // finds one makes it visible again.
    setVisible(state_ != State::none);
    if (state_ == State::none) return;
    const QColor blue(0x21, 0x96, 0xF3), orange(0xFF, 0x98, 0x00), green(0x00, 0xAD, 0x30);
    auto header = new QHBoxLayout;
    auto title = look::text(QStringLiteral("Today's Appointments"), 13, 700, QColor(), this);
    title->setObjectName(QStringLiteral("appointmentsCardTitle"));
    header->addWidget(title, 1);
    if (state_ == State::shown) {
        auto all = new QPushButton(QStringLiteral("See All"), this);
        all->setObjectName(QStringLiteral("seeAllAppointments"));
        all->setFlat(true);
        all->setCursor(Qt::PointingHandCursor);
        all->setStyleSheet(QStringLiteral("QPushButton{color:#2196F3;font-weight:600;border:none;}"));
        connect(all, &QPushButton::clicked, this, &AppointmentsDashboardWidget::openList);
        header->addWidget(all);
    }
    column_->addLayout(header);
    if (state_ == State::loading) {
        auto w = new LoadingWidget(this);
        w->setObjectName(QStringLiteral("appointmentsCardLoading"));
        column_->addWidget(w, 0, Qt::AlignHCenter);
        return;
    }
    if (state_ == State::error) {
        QPointer<AppointmentsDashboardWidget> self(this);
        auto error = new DashboardErrorWidget([self] { if (self) self->load(); }, blue, this);
        error->setObjectName(QStringLiteral("appointmentsCardError"));
        column_->addWidget(error);
        return;
    }
    QPointer<AppointmentsDashboardWidget> self(this);
    // Shared by the three tiles: whichever is tapped, the list opens the same way, with no status
    // preselected.
    auto open = [self] { if (self) self->openList(); };
    auto tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    tiles->addWidget(new AppointmentStatCard(notificationicons::pixmap(notificationicons::Kind::calendar, blue, 24),
                                             QStringLiteral("Today"), today_, blue, false, open, this), 1);
    // The only tile that can carry the red dot, under the same condition as the banner below, so
    // the two appear and disappear together.
    tiles->addWidget(new AppointmentStatCard(icons::pixmap(icons::Glyph::Clock, orange, 24), QStringLiteral("Pending"), pending_,
                                             orange, pending_ > 0, open, this), 1);
    tiles->addWidget(new AppointmentStatCard(icons::pixmap(icons::Glyph::Sync, green, 24), QStringLiteral("In Progress"),
                                             inProgress_, green, false, open, this), 1);
    column_->addLayout(tiles);
    if (pending_ > 0) {
        auto banner = new QFrame(this);
        banner->setObjectName(QStringLiteral("pendingBanner"));
        banner->setStyleSheet(QStringLiteral("QFrame#pendingBanner{background:#FFF3E0;border-radius:10px;} QLabel{background:transparent;}"));
        auto row = new QHBoxLayout(banner);
        row->setContentsMargins(12, 8, 8, 8);
        auto bell = new QLabel(banner);
        bell->setPixmap(notificationicons::pixmap(notificationicons::Kind::bell, orange, 18));
        row->addWidget(bell);
        auto text = look::text(appointmenttexts::pendingBanner(pending_), 10, 600, QColor(0xE6, 0x51, 0x00), banner);
        text->setObjectName(QStringLiteral("pendingBannerText"));
        row->addWidget(text, 1);
        auto review = new QPushButton(QStringLiteral("Review"), banner);
        review->setObjectName(QStringLiteral("reviewAppointments"));
        review->setFlat(true);
        review->setCursor(Qt::PointingHandCursor);
        review->setStyleSheet(QStringLiteral("QPushButton{color:#EF6C00;font-weight:700;border:none;}"));
        connect(review, &QPushButton::clicked, this, &AppointmentsDashboardWidget::openList);
        row->addWidget(review);
        column_->addWidget(banner);
    }
}

}  // namespace app
