/*
 * Builds the details screen of one appointment, with the staff sheet and the reason dialog it
 * opens, and runs the actions that move the appointment from one status to the next. The view
 * holds its own copy of the appointment, and the cards and the action bar are drawn from it again
 * whenever a service call returns a newer one. An action passes through an optional question to
 * the user, then a service call, then either a redraw or leaving the screen. The busy flag spans
 * that whole path, so a second action can't start before the first has ended or been dismissed.
 */
#include "appointment/ui/appointment_details_view.h"
#include "widgets/shared_kit.h"

#include "appointment/appointment_service.h"
#include "appointment/appointment_texts.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "services_and_utils/ui/my_app.h"
#include "theming/notification_icons.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/support/utils.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace appointmenttexts;

namespace appointment_details_view_cpp {

const QColor kAdGreen(0x00, 0xAD, 0x30);
const QColor kAdGrey(0x75, 0x75, 0x75);

// The radius of 20 is half of the fixed 40 by 40 size, which makes the background a full circle.
// Changing the size means changing the radius with it. The letter has the full colour, the fill
// the same colour at 0.15 alpha.
QLabel* avatar(const QString& letter, const QColor& color, QWidget* parent) {
    auto a = new QLabel(letter, parent);
    a->setFixedSize(40, 40);
    a->setAlignment(Qt::AlignCenter);
    QFont f = a->font();
    f.setBold(true);
    f.setPointSizeF(12);
    a->setFont(f);
    a->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:20px;}")
                         .arg(look::css(look::withAlpha(color, 0.15)), color.name()));
    return a;
}

// Blanks around the name don't count: " anna" gives "A", while an empty or all-blank name gives
// the fallback as it was passed.
QString firstLetter(const QString& name, const QString& fallback) {
    const QString t = name.trimmed();
    return t.isEmpty() ? fallback : t.left(1).toUpper();
}

// Hands back two things: the card, for the caller to name and add to a column, and through `body`
// the card's layout, for the rows. An empty title leaves the heading out, as the status card does.
// `body` must not be null, since it is written without a check.
Card* section(const QString& title, QWidget* parent, QVBoxLayout** body) {
    auto card = look::plainCard(parent);
    auto l = new QVBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(8);
    if (!title.isEmpty()) l->addWidget(look::text(title, 11, 700, QColor(), card));
    *body = l;
    return card;
}

// A row of the staff sheet.
using StaffRow = TapTarget<QFrame>;

}  // namespace appointment_details_view_cpp

using namespace appointment_details_view_cpp;

// ---- StaffSelectionSheet ----

StaffSelectionSheet::StaffSelectionSheet(QList<BusinessUser> staff, QWidget* parent) : QWidget(parent), staff_(std::move(staff)) {
    setObjectName(QStringLiteral("staffSelectionSheet"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(look::text(QStringLiteral("Select Staff Member"), 14, 700, QColor(), this));
    auto line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    // Walks the member, not the constructor's parameter, which was moved from in the initialiser
    // list and no longer holds the staff.
    for (const BusinessUser& member : staff_) {
        const QString name = member.user && !member.user->name.isEmpty() ? member.user->name : QStringLiteral("Staff Member");
        // A member without an id gets 0 here. The view looks the answer up among the members' ids,
        // where a missing id doesn't equal 0, so tapping such a row ends like a dismissal unless
        // another member really has the id 0.
        const qlonglong id = member.id.value_or(0);
        QPointer<StaffSelectionSheet> self(this);
        // Tapping a row closes the sheet with the staff id as its result; this is the value that
        // the view's answer handler later reads as a number.
        auto row = new StaffRow([self, id] { if (self) NavigationService::pop(self, id); }, this);
        row->setObjectName(QStringLiteral("staffRow"));
        row->setProperty("staffId", id);
        auto rl = new QHBoxLayout(row);
        rl->setContentsMargins(4, 6, 4, 6);
        rl->addWidget(avatar(firstLetter(member.user ? member.user->name : QString(), QStringLiteral("S")), kAdGreen, row));
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(name, 11, 600, QColor(), row));
        if (member.role && member.role->name && !member.role->name->isEmpty())
            texts->addWidget(look::text(*member.role->name, 9, 400, kAdGrey, row));
        rl->addLayout(texts, 1);
        column->addWidget(row);
    }
    // Takes the spare height, so a short list stays at the top instead of spreading its rows over
    // the sheet.
    column->addStretch(1);
}

// ---- ReasonDialog ----

ReasonDialog::ReasonDialog(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reasonDialog"));
    setAutoFillBackground(true);
    setMinimumWidth(360);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    column->addWidget(look::text(title, 14, 700, QColor(), this));
    field_ = new QTextEdit(this);
    field_->setObjectName(QStringLiteral("reasonField"));
    field_->setPlaceholderText(QStringLiteral("Enter reason..."));
    // Pasted formatting is dropped, so the field shows the same plain text that submit() reads.
    field_->setAcceptRichText(false);
    // Room for three lines of the field's own font plus 16 pixels for the frame and margins: a
    // line spacing of 17 gives 17 * 3 + 16 = 67.
    field_->setFixedHeight(field_->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(field_);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("reasonCancel"));
    submit_ = new QPushButton(QStringLiteral("Submit"), this);
    submit_->setObjectName(QStringLiteral("reasonSubmit"));
    buttons->addWidget(cancel);
    buttons->addWidget(submit_);
    column->addLayout(buttons);
    QPointer<ReasonDialog> self(this);
    // Closes without a result. The view takes an answer that isn't a non-empty string as "no
    // reason given" and drops the action.
    connect(cancel, &QPushButton::clicked, this, [self] { if (self) NavigationService::pop(self); });
    connect(submit_, &QPushButton::clicked, this, [self] {
        if (!self) return;
        // With a blank field submit() returns nothing and the dialog stays open, so Submit can't
        // close it without a reason.
        if (const auto reason = self->submit()) NavigationService::pop(self, *reason);
    });
}

// Reads the field only and closes nothing; closing is left to the button's handler. A reason of
// blanks alone counts as none, and "  late " comes back as "late".
std::optional<QString> ReasonDialog::submit() {
    const QString reason = field_->toPlainText().trimmed();
    if (reason.isEmpty()) return std::nullopt;
    return reason;
}

// ---- AppointmentDetailsView ----

AppointmentDetailsView::AppointmentDetailsView(AppointmentModel appointment, QWidget* parent)
    : QWidget(parent), a_(std::move(appointment)) {
    setObjectName(QStringLiteral("appointmentDetailsView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Appointment Details");
    column->addWidget(new BackBar(bar, this));
    auto area = new QWidget(this);
    // The stack shows either the cards or the loading view. The scroll area has to be added first,
    // because setLoading() finds it again as widget 0.
    stack_ = new QStackedLayout(area);
    auto scroll = new QScrollArea(area);
    scroll->setObjectName(QStringLiteral("appointmentScroll"));
    // The content follows the width of the viewport, which is what allows the horizontal scroll
    // bar to be switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto content = new QWidget(scroll);
    cards_ = new QVBoxLayout(content);
    cards_->setContentsMargins(16, 16, 16, 24);
    cards_->setSpacing(12);
    scroll->setWidget(content);
    stack_->addWidget(scroll);
    loadingView_ = new LoadingWidget(area);
    loadingView_->setObjectName(QStringLiteral("appointmentLoading"));
    stack_->addWidget(loadingView_);
    column->addWidget(area, 1);
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("appointmentActionBar"));
    // The layout installs itself on the bar and isn't kept in a field; rebuildBar() fetches it
    // through bar_->layout() and relies on it being a QHBoxLayout.
    new QHBoxLayout(bar_);
    column->addWidget(bar_);
    // Has to come last: it fills cards_ and, through rebuildBar(), bar_, so both must exist by
    // now.
    rebuild();
}

// Only switches the page and notes the state. It leaves busy_ alone, so each action has to clear
// that flag itself when its call ends.
void AppointmentDetailsView::setLoading(bool loading) {
    loading_ = loading;
    stack_->setCurrentWidget(loading ? loadingView_ : stack_->widget(0));
}

// Throws the cards away and builds them again from a_, so it can be called after any change of a_.
// One layout pointer `l` serves all sections: each call of section() points it at the new card,
// and rows must be added before the next section begins. Ends with the action bar, which depends
// on the same status.
void AppointmentDetailsView::rebuild() {
    widgets::clearLayout(cards_);
    QWidget* parent = cards_->parentWidget();
    QVBoxLayout* l = nullptr;

    // Status, with the total at the right.
    auto status = section(QString(), parent, &l);
    status->setObjectName(QStringLiteral("statusCard"));
    auto sr = new QHBoxLayout;
    // name() writes the colour as #rrggbb, so the dot is drawn opaque even if the status colour
    // carries an alpha value.
    const QColor sc = QColor::fromRgba(a_.statusColor());
    auto dot = new QLabel(status);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:5px;").arg(sc.name()));
    sr->addWidget(dot);
    auto label = look::text(a_.statusDisplayText(), 12, 700, sc, status);
    label->setObjectName(QStringLiteral("statusLabel"));
    sr->addWidget(label, 1);
    if (a_.totalPrice) {
        auto price = look::text(amount(a_.currencySymbol(), *a_.totalPrice), 13, 700, kAdGreen, status);
        price->setObjectName(QStringLiteral("totalPrice"));
        sr->addWidget(price);
    }
    l->addLayout(sr);
    cards_->addWidget(status);

    // Customer.
    auto customer = section(QStringLiteral("Customer"), parent, &l);
    customer->setObjectName(QStringLiteral("customerCard"));
    auto cr = new QHBoxLayout;
    const QString name = a_.customer && !a_.customer->name.isEmpty() ? a_.customer->name : QStringLiteral("Customer");
    cr->addWidget(avatar(firstLetter(a_.customer ? a_.customer->name : QString(), QStringLiteral("C")), kAdGreen, customer));
    auto who = new QVBoxLayout;
    who->addWidget(look::text(name, 12, 600, QColor(), customer));
    // A number made of blanks counts as missing. Both the line under the name and the call button
    // hang on this one value, so they appear or stay away together.
    const std::optional<QString> phone =
        a_.customer && a_.customer->phoneNumber && !a_.customer->phoneNumber->trimmed().isEmpty() ? a_.customer->phoneNumber : std::nullopt;
    if (phone) who->addWidget(look::text(*phone, 10, 400, kAdGrey, customer));
    cr->addLayout(who, 1);
    if (phone) {
        auto call = new QToolButton(customer);
        call->setObjectName(QStringLiteral("callButton"));
        call->setToolTip(QStringLiteral("Call"));
        call->setIcon(icons::icon(icons::Glyph::Phone, kAdGreen, 22));
        call->setAutoRaise(true);
        connect(call, &QToolButton::clicked, this, &AppointmentDetailsView::callCustomer);
        cr->addWidget(call);
    }
    l->addLayout(cr);
    cards_->addWidget(customer);

    // Schedule.
    auto schedule = section(QStringLiteral("Schedule"), parent, &l);
    schedule->setObjectName(QStringLiteral("scheduleCard"));
    const auto start = a_.scheduledStartDateTime();
    auto date = look::text(scheduleDate(start), 11, 500, QColor(), schedule);
    date->setObjectName(QStringLiteral("scheduleDate"));
    auto calendar = new QWidget(schedule);
    auto calRow = new QHBoxLayout(calendar);
    calRow->setContentsMargins(0, 0, 0, 0);
    auto calIcon = new QLabel(calendar);
    calIcon->setPixmap(notificationicons::pixmap(notificationicons::Kind::calendar, kAdGrey, 18));
    calRow->addWidget(calIcon);
    date->setParent(calendar);
    calRow->addWidget(date, 1);
    l->addWidget(calendar);
    auto time = look::text(scheduleTime(start, a_.scheduledEndDateTime()), 11, 500, QColor(), schedule);
    time->setObjectName(QStringLiteral("scheduleTime"));
    l->addWidget(look::iconRow(icons::Glyph::Clock, kAdGrey, time, schedule));
    if (a_.totalDurationMinutes) {
        auto d = look::text(QStringLiteral("Duration: ") + a_.formattedDuration(), 11, 400, QColor(), schedule);
        d->setObjectName(QStringLiteral("scheduleDuration"));
        l->addWidget(look::iconRow(icons::Glyph::Hourglass, kAdGrey, d, schedule));
    }
    cards_->addWidget(schedule);

    // Services.
    auto services = section(QStringLiteral("Services"), parent, &l);
    services->setObjectName(QStringLiteral("servicesCard"));
    if (a_.services.isEmpty()) l->addWidget(look::text(QStringLiteral("No services listed"), 10, 400, kAdGrey, services));
    // An entry may be null or lack its product. It still gets a row, titled "Appointment", and a
    // null entry is shown with a price of 0 and no duration.
    for (const auto& s : a_.services) {
        auto row = new QHBoxLayout;
        const QString n = s && s->product && !s->product->name.isEmpty() ? s->product->name : QStringLiteral("Appointment");
        auto nl = look::text(n, 11, 500, QColor(), services);
        nl->setObjectName(QStringLiteral("serviceName"));
        row->addWidget(nl, 1);
        if (s && s->durationMinutes) row->addWidget(look::text(QString::number(*s->durationMinutes) + QStringLiteral(" min"), 10, 400, kAdGrey, services));
        row->addWidget(look::text(amount(a_.currencySymbol(), s ? s->price : 0), 11, 600, QColor(), services));
        l->addLayout(row);
    }
    cards_->addWidget(services);

    if (a_.assignedStaff) {
        auto staff = section(QStringLiteral("Assigned Staff"), parent, &l);
        staff->setObjectName(QStringLiteral("staffCard"));
        auto row = new QHBoxLayout;
        row->addWidget(look::iconLabel(icons::Glyph::Person, kAdGreen, 24, staff));
        const QString sn = a_.assignedStaff->user && !a_.assignedStaff->user->name.isEmpty() ? a_.assignedStaff->user->name
                                                                                             : QStringLiteral("Staff Member");
        auto sl = look::text(sn, 11, 600, QColor(), staff);
        sl->setObjectName(QStringLiteral("staffName"));
        row->addWidget(sl, 1);
        l->addLayout(row);
        cards_->addWidget(staff);
    }
    // Holds pointers to the appointment's own optionals, so no text is copied to build the table.
    // In the loop `*text` is the optional and `**text` the string: a missing note gets no card,
    // but one that is present and empty does.
    const std::pair<const char*, const std::optional<QString>*> notes[] = {
        {"Customer Notes", &a_.customerNotes}, {"Staff Notes", &a_.staffNotes},
        {"Cancellation Reason", &a_.cancellationReason}, {"Rejection Reason", &a_.rejectionReason}};
    for (const auto& [title, text] : notes) {
        if (!*text) continue;
        auto card = section(QString::fromLatin1(title), parent, &l);
        card->setObjectName(QStringLiteral("notesCard"));
        auto t = look::text(**text, 10, 400, QColor(), card);
        t->setWordWrap(true);
        l->addWidget(t);
        cards_->addWidget(card);
    }
    // Keeps the cards at the top when they are shorter than the viewport.
    cards_->addStretch(1);
    rebuildBar();
}

// Decides from the status which buttons exist, and wires them to pressMain() and pressSecondary(),
// which look at the status again when pressed. The label and the action therefore agree only as
// long as this runs after each change of a_.
void AppointmentDetailsView::rebuildBar() {
    auto* row = static_cast<QHBoxLayout*>(bar_->layout());
    widgets::clearLayout(row);
    // Cleared before the early return below, so a button that isn't built this time is null and
    // doesn't keep pointing at the one from the last round.
    cancel_ = nullptr;
    secondary_ = nullptr;
    main_ = nullptr;
    const ActionBar actions = actionsFor(a_.status);
    bar_->setVisible(actions.shown());
    if (!actions.shown()) return;
    row->setContentsMargins(16, 10, 16, 14);
    row->setSpacing(10);
    // Two conditions must hold: the status offers cancelling, and the appointment itself says it
    // can still be cancelled.
    if (actions.cancel && a_.isCancellable()) {
        cancel_ = new QToolButton(bar_);
        cancel_->setObjectName(QStringLiteral("cancelAppointmentButton"));
        cancel_->setToolTip(QStringLiteral("Cancel Appointment"));
        cancel_->setIcon(icons::icon(icons::Glyph::Close, QColor(0xF4, 0x43, 0x36), 22));
        cancel_->setAutoRaise(true);
        connect(cancel_, &QToolButton::clicked, this, &AppointmentDetailsView::_cancelAppointment);
        row->addWidget(cancel_);
    }
    if (!actions.secondary.isEmpty()) {
        // Red for turning down a pending appointment, orange for the other secondary actions. A
        // missing status compares unequal to "pending" and so falls to orange.
        const QColor c = a_.status == QStringLiteral("pending") ? QColor(0xF4, 0x43, 0x36) : QColor(0xFF, 0x98, 0x00);
        secondary_ = new QPushButton(actions.secondary, bar_);
        secondary_->setObjectName(QStringLiteral("secondaryAction"));
        secondary_->setMinimumHeight(42);
        secondary_->setStyleSheet(QStringLiteral("QPushButton{border:1.5px solid %1;color:%1;border-radius:10px;font-weight:600;padding:6px 12px;}").arg(c.name()));
        connect(secondary_, &QPushButton::clicked, this, &AppointmentDetailsView::pressSecondary);
        row->addWidget(secondary_, 1);
    }
    const QColor mc = a_.status == QStringLiteral("in_progress") ? QColor(0x4C, 0xAF, 0x50) : kAdGreen;
    main_ = new QPushButton(actions.main, bar_);
    main_->setObjectName(QStringLiteral("mainAction"));
    main_->setMinimumHeight(42);
    main_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:10px;font-weight:700;padding:6px 12px;}").arg(mc.name()));
    connect(main_, &QPushButton::clicked, this, &AppointmentDetailsView::pressMain);
    // Beside a secondary button, which has stretch 1, the main one gets twice the share: of 300
    // free pixels about 200 against 100. Alone it takes the whole width.
    row->addWidget(main_, actions.secondary.isEmpty() ? 1 : 2);
}

// A missing status becomes an empty string and matches no branch, so the press does nothing; the
// same holds for a status not named here.
void AppointmentDetailsView::pressMain() {
    const QString s = a_.status.value_or(QString());
    if (s == QLatin1String("pending")) _acceptAppointment();
    else if (s == QLatin1String("accepted")) _startAppointment();
    else if (s == QLatin1String("in_progress")) _completeAppointment();
}

void AppointmentDetailsView::pressSecondary() {
    const QString s = a_.status.value_or(QString());
    if (s == QLatin1String("pending")) _rejectAppointment();
    else if (s == QLatin1String("accepted")) _markNoShow();
}

void AppointmentDetailsView::callCustomer() {
    if (a_.customer && a_.customer->phoneNumber) Utils().launchTheThing(Utils::telLink(*a_.customer->phoneNumber));
}

// Accepting takes two steps before the service is told: read the staff able to do these services,
// then let the user pick one. busy_ is set only after the guards, which is why they can return
// without clearing it. From there on, each way out clears it, or accept() takes it over.
void AppointmentDetailsView::_acceptAppointment() {
    if (busy_) return;
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
    if (!businessId) return;
    const QList<int64_t> ids = a_.serviceIds();
    if (ids.isEmpty()) return;
    busy_ = true;
    QPointer<AppointmentDetailsView> self(this);
    AppointmentService::getStaffForServices(*businessId, ids, this, [self](std::optional<QList<BusinessUser>> staff) {
        if (!self) return;
        // No value means that the read failed, an empty list that it worked but found nobody. Only
        // the second case needs a message here.
        if (!staff || staff->isEmpty()) {
            // The failure of the read was shown as it came.
            if (staff) CommunicationServices::showErrorToast(QStringLiteral("No staff available for this service"));
            self->busy_ = false;
            return;
        }
        // The list is copied into both lambdas below, which run after this callback has returned:
        // one shows it in the sheet, the other checks the answer against it.
        const QList<BusinessUser> members = *staff;
        DialogService::ask(
            self, {QStringLiteral("staff"), QStringLiteral("Select Staff Member"), QString()},
            [self, members](DialogService::Completion answer) {
                // The question is completed even when the view is gone, with an invalid answer, so
                // the asker isn't left waiting.
                if (!self) return answer(QVariant());
                UIServices::showFittedSheet(new StaffSelectionSheet(members), self, answer);
            },
            [self, members](const QVariant& chosen) {
                if (!self) return;
                bool ok = false;
                const qlonglong id = chosen.toLongLong(&ok);
                bool known = false;
                // Accepts only an id from the list that was offered. With members 4 and 9, an
                // answer of 9 passes; a dismissed sheet gives a value that doesn't convert, `ok`
                // stays false and nothing matches, so the action ends quietly.
                for (const BusinessUser& m : members) known = known || (ok && m.id == id);
                if (!known) {
                    self->busy_ = false;
                    return;
                }
                self->accept(id);
            });
    });
}

// Expects busy_ to be set already by _acceptAppointment() and clears it on both ways out. If the
// call brings no appointment, a_ stays as it was and the rebuild shows the old state, ready for
// another try.
void AppointmentDetailsView::accept(int64_t staffId) {
    if (!a_.id) {
        busy_ = false;
        return;
    }
    setLoading(true);
    QPointer<AppointmentDetailsView> self(this);
    AppointmentService::acceptAppointment(*a_.id, staffId, this, [self](std::optional<AppointmentModel> updated) {
        if (!self) return;
        if (updated) self->a_ = std::move(*updated);
        self->setLoading(false);
        self->busy_ = false;
        self->rebuild();
    });
}

// Expects the caller to have set busy_. `then` runs only with a trimmed, non-empty reason and only
// while the view lives, and the flag is still set at that point, so `then` has to see that it gets
// cleared. On any other answer the flag is cleared here and `then` isn't called.
void AppointmentDetailsView::askReason(const QString& title, std::function<void(const QString&)> then) {
    QPointer<AppointmentDetailsView> self(this);
    DialogService::ask(
        this, {QStringLiteral("reason"), title, QString()},
        [self, title](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            DialogService::showDialog(self, new ReasonDialog(title), answer);
        },
        [self, then](const QVariant& answer) {
            if (!self) return;
            // The type is checked first, so a number or an invalid value isn't turned into text
            // and sent as a reason.
            const QString reason = answer.typeId() == QMetaType::QString ? answer.toString().trimmed() : QString();
            if (reason.isEmpty()) {
                self->busy_ = false;
                return;
            }
            then(reason);
        });
}

// Asks for a reason, then calls the service. Success leaves the screen with the loading view still
// up; failure brings the cards back unchanged, so the user can try again.
void AppointmentDetailsView::_rejectAppointment() {
    if (busy_ || !a_.id) return;
    busy_ = true;
    QPointer<AppointmentDetailsView> self(this);
    // Copied now, since the reason arrives later and the lambda then needn't reach into a_.
    const int64_t id = *a_.id;
    askReason(QStringLiteral("Rejection Reason"), [self, id](const QString& reason) {
        // No check of `self` is needed here: askReason() has just made sure that the view lives
        // before calling this. The service's answer comes later and has to check again.
        self->setLoading(true);
        AppointmentService::rejectAppointment(id, reason, self, [self](bool ok) {
            if (!self) return;
            self->busy_ = false;
            if (ok) return NavigationService::pop(self);
            self->setLoading(false);
        });
    });
}

// Runs the same course as a rejection, with its own title and service call; it is reached from the
// close icon in the bar, not through the status switches.
void AppointmentDetailsView::_cancelAppointment() {
    if (busy_ || !a_.id) return;
    busy_ = true;
    QPointer<AppointmentDetailsView> self(this);
    const int64_t id = *a_.id;
    askReason(QStringLiteral("Cancellation Reason"), [self, id](const QString& reason) {
        self->setLoading(true);
        AppointmentService::cancelAppointment(id, reason, self, [self](bool ok) {
            if (!self) return;
            self->busy_ = false;
            if (ok) return NavigationService::pop(self);
            self->setLoading(false);
        });
    });
}

// Needs only a yes or no, so it doesn't go through askReason() and must clear busy_ itself when
// the user declines.
void AppointmentDetailsView::_markNoShow() {
    if (busy_ || !a_.id) return;
    busy_ = true;
    QPointer<AppointmentDetailsView> self(this);
    const int64_t id = *a_.id;
    DialogService::confirm(
        this, QStringLiteral("Mark as No Show?"), QStringLiteral("Are you sure you want to mark this appointment as a no-show?"),
        QStringLiteral("Confirm"), QStringLiteral("Cancel"), [self, id](bool confirmed) {
            if (!self) return;
            if (!confirmed) {
                self->busy_ = false;
                return;
            }
            self->setLoading(true);
            AppointmentService::markNoShow(id, self, [self](bool ok) {
                if (!self) return;
                self->busy_ = false;
                if (ok) return NavigationService::pop(self);
                self->setLoading(false);
            });
        });
}

// Starts at once, without a question. Unlike rejecting or cancelling, it stays on the screen: the
// returned appointment replaces a_, and the rebuild gives the bar the buttons of the new status.
void AppointmentDetailsView::_startAppointment() {
    if (busy_ || !a_.id) return;
    busy_ = true;
    setLoading(true);
    QPointer<AppointmentDetailsView> self(this);
    AppointmentService::startAppointment(*a_.id, this, [self](std::optional<AppointmentModel> updated) {
        if (!self) return;
        if (updated) self->a_ = std::move(*updated);
        self->setLoading(false);
        self->busy_ = false;
        self->rebuild();
    });
}

void AppointmentDetailsView::_completeAppointment() {
    if (busy_ || !a_.id) return;
    busy_ = true;
    setLoading(true);
    QPointer<AppointmentDetailsView> self(this);
    // An empty result leaves a_ untouched. The flag and the loading view are reset in either case,
    // otherwise a failed call would lock the screen.
    AppointmentService::completeAppointment(*a_.id, this, [self](std::optional<AppointmentModel> updated) {
        if (!self) return;
        if (updated) self->a_ = std::move(*updated);
        self->setLoading(false);
        self->busy_ = false;
        self->rebuild();
    });
}

}  // namespace app
