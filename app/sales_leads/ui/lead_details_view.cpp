/*
 * Builds the page for one sales lead from a copy taken at construction and runs the actions on
 * that lead. The constructor lays out the header, a busy bar, the tabs and their pages, with the
 * add button floating over the pages. A change of state or a deletion raises its own flag, sends
 * the request and lowers the flag in the callback; isBusy() joins the two flags and setBusyLook()
 * shows them. The copy is not altered afterwards: the page closes with true and leaves newer data
 * to its opener. A saved engagement keeps the page open and makes the list reload through
 * refresh_.
 */
#include "sales_leads/ui/lead_details_view.h"
#include "widgets/shared_kit.h"

#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "sales_leads/ui/add_edit_lead_view.h"
#include "sales_leads/ui/add_engagement_view.h"
#include "sales_leads/ui/leads_ui_kit.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "theming/app_theme.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace leadsui;

namespace lead_details_view_cpp {

// The time is made local before the date is taken, so the day is the user's own: 23:30 UTC on 4
// March reads as Mar 5 at UTC+2. The fixed English locale keeps the month names English in
// whatever language the page is shown.
QString leadDateText(const QDateTime& dt) {
    return QLocale(QLocale::English).toString(dt.toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

// The header: a diagonal gradient from the state colour at 70 % to the full colour.
class GradientHeader : public QWidget {
public:
    GradientHeader(const QColor& c, QWidget* parent) : QWidget(parent), colour_(c) {}

protected:
    // The gradient is built from the current rect at each paint, so it follows a change of size
    // without any state to update.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        QColor from = colour_;
        // At 70 % the page behind shows through this corner, so the tint there depends on the
        // background the page fills in.
        from.setAlphaF(0.7);
        g.setColorAt(0, from);
        g.setColorAt(1, colour_);
        p.fillRect(rect(), g);
    }

private:
    QColor colour_;
};

// The icon is drawn white for the coloured header and would vanish on a light ground. The button
// carries no text, and the caller connects its click.
QToolButton* barButton(icons::Glyph glyph, const QString& name, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(glyph, Qt::white, 22));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QWidget* leadDetailRow(icons::Glyph glyph, const QString& label, const QString& value, QWidget* parent) {
    auto row = new QWidget(parent);
    row->setObjectName(QStringLiteral("detailRow"));
    // The label is kept as a property too, so a row can be told apart without reading its child
    // labels.
    row->setProperty("label", label);
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    auto icon = new QLabel(row);
    icon->setPixmap(icons::pixmap(glyph, leadColor(0xFF009688), 20));
    h->addWidget(icon, 0, Qt::AlignTop);
    auto texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto l = new QLabel(label, row);
    l->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;"));
    texts->addWidget(l);
    auto v = new QLabel(value, row);
    v->setObjectName(QStringLiteral("detailValue"));
    v->setWordWrap(true);
    // Lets the user mark and copy a value such as a phone number.
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(v);
    h->addLayout(texts, 1);
    return row;
}

}  // namespace lead_details_view_cpp

using namespace lead_details_view_cpp;

// Keys other than "Engagements" fall back to the details label, so an unknown key gives a usable
// text instead of an empty tab.
QString LeadDetailsView::getTabLabel(const QString& key) {
    return key == QLatin1String("Engagements") ? translation().engagements() : translation().leadDetails();
}

// The order of construction matters: the tab pages are built into members that later code uses
// without a null check, and the engagements page needs refresh_ to exist.
LeadDetailsView::LeadDetailsView(const SalesLead& lead, QWidget* parent) : QWidget(parent), lead_(lead) {
    setObjectName(QStringLiteral("leadDetailsView"));
    // Fills the page with its own background, which also lies under the half-transparent part of
    // the header.
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeaderCard());
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("busyBar"));
    // A range of 0 to 0 makes the bar show endless motion, as the requests report no progress.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(3);
    progress_->hide();
    column->addWidget(progress_);
    tabBar_ = new QTabBar(this);
    tabBar_->setStyleSheet(AppTheme::tabBarStyleSheet());
    tabBar_->setObjectName(QStringLiteral("leadDetailTabs"));
    tabBar_->setExpanding(true);
    tabBar_->addTab(getTabLabel(QStringLiteral("Details")));
    tabBar_->addTab(getTabLabel(QStringLiteral("Engagements")));
    column->addWidget(tabBar_);
    stack_ = new QStackedWidget(this);
    // Must come before buildEngagementsTab(), which copies this pointer into the list's options;
    // built later, the list would get null and miss each refresh.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    // The pages go in by the order of the tabs, since the tab index is used directly as the page
    // index: 0 is the details, 1 the engagements. A new tab needs its page at the same place in
    // both.
    stack_->addWidget(buildDetailsTab());
    stack_->addWidget(buildEngagementsTab());
    connect(tabBar_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);

    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // The pages and the button's holder share one grid cell, which is what lets the button float
    // over them.
    grid->addWidget(stack_, 0, 0);
    // Created after the stack has moved into the area, so it lies above the stack; the other way
    // round the pages would cover the button.
    auto corner = new QWidget(area);
    auto cl = new QVBoxLayout(corner);
    cl->setContentsMargins(0, 0, 16, 16);
    auto add = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), translation().addEngagement(), corner);
    add->setObjectName(QStringLiteral("addEngagementButton"));
    add->setMinimumHeight(46);
    add->setCursor(Qt::PointingHandCursor);
    // The radius of 23 is half the minimum height of 46, which gives round ends.
    add->setStyleSheet(QStringLiteral("QPushButton{background:#009688;color:white;border:none;border-radius:23px;"
                                      "padding:0 20px;font-weight:600;}"));
    connect(add, &QPushButton::clicked, this, &LeadDetailsView::addEngagement);
    cl->addWidget(add);
    // With an alignment the holder keeps to its own size in the corner instead of filling the
    // cell, so the rest of the page still gets its clicks.
    grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
}

// Sets edit_ and menu_ as it goes, which setBusyLook() and showMenu() rely on. The texts and the
// colour are read from the lead once, so the header does not follow a later change.
QWidget* LeadDetailsView::buildHeaderCard() {
    const QColor colour = leadColor(lead_.getStatusColor());
    auto header = new GradientHeader(colour, this);
    header->setObjectName(QStringLiteral("leadHeaderCard"));
    header->setMinimumHeight(180);
    auto column = new QVBoxLayout(header);
    column->setContentsMargins(8, 8, 8, 16);
    auto top = new QHBoxLayout;
    auto back = barButton(icons::Glyph::Back, QStringLiteral("backButton"), header);
    QPointer<LeadDetailsView> self(this);
    // Closes without a result, unlike the pops after a change, which pass true. The opener can
    // thus tell a mere look from a change.
    connect(back, &QToolButton::clicked, this, [self] { if (self) NavigationService::pop(self); });
    top->addWidget(back);
    top->addStretch(1);
    edit_ = barButton(icons::Glyph::Edit, QStringLiteral("editLeadButton"), header);
    edit_->setToolTip(translation().edit());
    connect(edit_, &QToolButton::clicked, this, &LeadDetailsView::editLead);
    top->addWidget(edit_);
    menu_ = barButton(icons::Glyph::Menu, QStringLiteral("leadMenuButton"), header);
    connect(menu_, &QToolButton::clicked, this, &LeadDetailsView::showMenu);
    top->addWidget(menu_);
    column->addLayout(top);
    auto avatar = new QLabel(lead_.initial(), header);
    avatar->setObjectName(QStringLiteral("headerAvatar"));
    avatar->setAlignment(Qt::AlignCenter);
    // A fixed square of 64 with a radius of 32 makes a circle.
    avatar->setFixedSize(64, 64);
    avatar->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.25);color:white;border-radius:32px;font-size:26px;"
                                         "font-weight:700;"));
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    auto name = new QLabel(lead_.displayName(), header);
    name->setObjectName(QStringLiteral("headerName"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("color:white;font-size:20px;font-weight:700;"));
    column->addWidget(name);
    auto chips = new QHBoxLayout;
    // This stretch and its twin after the chips keep them centred, with or without the value.
    chips->addStretch(1);
    auto state = new QLabel(lead_.getStatusLabel(), header);
    state->setObjectName(QStringLiteral("headerState"));
    state->setStyleSheet(QStringLiteral("color:white;background:rgba(255,255,255,0.25);border-radius:10px;padding:2px 10px;"
                                        "font-weight:600;"));
    chips->addWidget(state);
    if (lead_.potentialMoney) {
        // The temporary context lives until the end of this statement, so the pointer from get()
        // serves while the amount is formatted. It must not be kept beyond that.
        auto value = new QLabel(lead_.getFormattedPotentialMoney(LeadsContext::of(this).business.get()), header);
        value->setObjectName(QStringLiteral("headerValue"));
        value->setStyleSheet(QStringLiteral("color:white;font-weight:600;"));
        chips->addWidget(value);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    return header;
}

// Rows are made just for the fields the lead has, so a bare lead leaves the card empty under its
// heading.
QWidget* LeadDetailsView::buildDetailsTab() {
    auto& t = translation();
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget(scroll);
    details_ = content;
    content->setObjectName(QStringLiteral("leadDetailsTab"));
    auto column = new QVBoxLayout(content);
    // The bottom margin of 90 lets the last row scroll clear of the floating button, which takes
    // up at least 46 of height plus 16 below it, 62 in all.
    column->setContentsMargins(16, 16, 16, 90);
    auto heading = new QLabel(t.contactInformation(), content);
    heading->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    column->addWidget(heading);
    auto card = roundedCard(QStringLiteral("contactCard"), content);
    auto rows = new QVBoxLayout(card);
    rows->setContentsMargins(14, 8, 14, 8);
    if (lead_.phoneNumber) rows->addWidget(leadDetailRow(icons::Glyph::Phone, t.phoneNumber(), *lead_.phoneNumber, card));
    if (lead_.email) rows->addWidget(leadDetailRow(icons::Glyph::Mail, t.email(), *lead_.email, card));
    // Notes that are set but empty get no row.
    if (lead_.notes && !lead_.notes->isEmpty()) rows->addWidget(leadDetailRow(icons::Glyph::Document, t.notes(), *lead_.notes, card));
    // A creator without a name still gets a row, with "-" as the value; the assignee is treated
    // the same way.
    if (lead_.creator)
        rows->addWidget(leadDetailRow(icons::Glyph::Person, t.createdBy(), lead_.creator->name.value_or(QStringLiteral("-")), card));
    if (lead_.assignee)
        rows->addWidget(leadDetailRow(icons::Glyph::People, t.assignedTo(), lead_.assignee->name.value_or(QStringLiteral("-")), card));
    if (lead_.createdAt) rows->addWidget(leadDetailRow(icons::Glyph::Clock, t.createdAt(), leadDateText(*lead_.createdAt), card));
    column->addWidget(card);
    column->addStretch(1);
    // The scroll area takes ownership of the content here. Its layout has to be in place by now,
    // or the content may not show.
    scroll->setWidget(content);
    return scroll;
}

// Each part is added just when its field is there, so the card's height varies. It uses no state
// of the page, and the caller's parent owns the result.
QWidget* buildEngagementCard(const LeadEngagement& e, QWidget* parent) {
    auto& t = translation();
    auto card = roundedCard(QStringLiteral("engagementCard"), parent);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    // Stars and date share one line, which is left out when both are missing so that no empty gap
    // remains.
    if (e.rating || e.createdAt) {
        auto top = new QHBoxLayout;
        top->setSpacing(2);
        if (e.rating) {
            for (int i = 1; i <= 5; ++i) {
                // A rating of 3 fills stars 1 to 3 and outlines 4 and 5. A value out of range does
                // no harm to the row: 0 outlines all five and 7 fills all five.
                const bool filled = i <= *e.rating;
                auto star = new QLabel(filled ? QStringLiteral("\u2605") : QStringLiteral("\u2606"), card);
                star->setObjectName(filled ? QStringLiteral("starFilled") : QStringLiteral("starOutlined"));
                star->setStyleSheet(QStringLiteral("color:#FFC107;font-size:18px;"));
                top->addWidget(star);
            }
        }
        // Pushes the date to the right edge, also when there are no stars before it.
        top->addStretch(1);
        if (e.createdAt) {
            auto date = new QLabel(leadDateText(*e.createdAt), card);
            date->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;"));
            top->addWidget(date);
        }
        column->addLayout(top);
    }
    if (e.notes && !e.notes->isEmpty()) {
        auto notes = new QLabel(*e.notes, card);
        notes->setObjectName(QStringLiteral("engagementNotes"));
        notes->setWordWrap(true);
        column->addWidget(notes);
    }
    // Shows the day alone, in local time; a follow-up's time of day does not appear on the card.
    if (e.nextFollowupDate) {
        auto line = new QHBoxLayout;
        auto icon = new QLabel(card);
        icon->setPixmap(icons::pixmap(icons::Glyph::Clock, leadColor(0xFF2196F3), 16));
        line->addWidget(icon);
        auto text = new QLabel(t.followUpOn() + QStringLiteral(": ") + leadDateText(*e.nextFollowupDate), card);
        text->setObjectName(QStringLiteral("followUp"));
        text->setStyleSheet(QStringLiteral("color:#2196F3;"));
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    if (e.wasClosingEngagement) {
        auto chip = leadPill(t.closingEngagement(), leadColor(0xFF4CAF50), card);
        chip->setObjectName(QStringLiteral("closingChip"));
        // The alignment keeps the chip as wide as its text; without it the column would stretch it
        // across the card.
        column->addWidget(chip, 0, Qt::AlignLeft);
    }
    if (e.creator) {
        auto by = new QLabel(t.by() + QStringLiteral(" ") + e.creator->name.value_or(QStringLiteral("-")), card);
        by->setObjectName(QStringLiteral("engagementAuthor"));
        by->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;"));
        column->addWidget(by);
    }
    return card;
}

// Sets up the paged list for this lead and wraps it for refreshing. The request body is put
// together once here, so a later change of business does not reach it.
QWidget* LeadDetailsView::buildEngagementsTab() {
    const auto ctx = LeadsContext::of(this);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // Ids are sent as text, so lead 42 goes out as "42". Without a business the key is still sent,
    // with null as its value.
    body["lead_id"] = lead_.id ? std::to_string(*lead_.id) : std::string();
    body["business_id"] = ctx.businessId ? nlohmann::ordered_json(std::to_string(*ctx.businessId)) : nlohmann::ordered_json();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("lead_engagements/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(body);
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    // The link between page and list: refreshEngagements() signals this listener, and the list
    // reacts.
    o.listeners = {refresh_};
    // The same 90 at the bottom as on the details page, for the same button.
    o.insets = QMargins(12, 8, 12, 90);
    // Makes a new widget without a parent at each call, as the other builders here do.
    o.initialLoader = [] {
        auto w = new QWidget;
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        c->addStretch(1);
        return w;
    };
    o.emptyView = [] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("noEngagements"));
        auto c = new QVBoxLayout(w);
        // One part of stretch above and two below place the message at a third of the spare
        // height, a little over the middle.
        c->addStretch(1);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(icons::Glyph::Chat, QColor(0xBD, 0xBD, 0xBD), 56));
        icon->setAlignment(Qt::AlignCenter);
        c->addWidget(icon);
        auto title = new QLabel(translation().noEngagementsYet(), w);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
        c->addWidget(title);
        auto hint = new QLabel(translation().tapToAddEngagement(), w);
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(QStringLiteral("color:#757575;"));
        c->addWidget(hint);
        c->addStretch(2);
        return w;
    };
    // An entry that cannot be parsed becomes a row with the reason, so one bad record neither
    // hides the others nor shifts the indexes.
    o.itemBuilder = [](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto e = LeadEngagement::fromJson(items.at(index), &why);
        if (!e) return unreadableRow(QStringLiteral("This engagement could not be read"), why);
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        // 4 above and 4 below make a gap of 8 between neighbouring cards.
        l->setContentsMargins(0, 4, 0, 4);
        l->addWidget(buildEngagementCard(*e, holder));
        return holder;
    };
    engagements_ = new PaginateLaravel(o);
    QPointer<LeadDetailsView> self(this);
    // finished() is called even if the page is gone, so the indicator is told to stop in either
    // case. It follows the request for a reload at once and does not wait for the new entries.
    return new DesktopRefreshIndicator(engagements_, [self](std::function<void()> finished) {
        if (self) self->refreshEngagements();
        finished();
    });
}

// Repeats the conditions of showMenu() without opening a menu, so the two must be changed
// together. For a lead that is just closed it gives failed, pending, "-" and delete.
QStringList LeadDetailsView::menuEntries() const {
    auto& t = translation();
    QStringList entries;
    if (!lead_.isClosed) entries << t.markAsClosed();
    if (!lead_.isFailed) entries << t.markAsFailed();
    if (!lead_.isPending) entries << t.markAsPending();
    entries << QStringLiteral("-") << t.delete_();
    return entries;
}

// Offers the states the lead is not in, from the flags of the page's copy. The check at the top
// covers calls that do not come through the button, which is disabled while busy.
void LeadDetailsView::showMenu() {
    if (isBusy()) return;
    auto& t = translation();
    auto menu = new QMenu(this);
    // popup() returns at once and the menu lives on, so it has to delete itself on closing;
    // otherwise each opening would leave one more menu as a child of the page.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<LeadDetailsView> self(this);
    if (!lead_.isClosed)
        menu->addAction(icons::icon(icons::Glyph::Check, leadColor(0xFF4CAF50), 18), t.markAsClosed(), this,
                        [self] { if (self) self->markAsClosed(); });
    if (!lead_.isFailed)
        menu->addAction(icons::icon(icons::Glyph::Close, leadColor(0xFFF44336), 18), t.markAsFailed(), this,
                        [self] { if (self) self->markAsFailed(); });
    if (!lead_.isPending)
        menu->addAction(icons::icon(icons::Glyph::Hourglass, leadColor(0xFFFF9800), 18), t.markAsPending(), this,
                        [self] { if (self) self->markAsPending(); });
    menu->addSeparator();
    menu->addAction(icons::icon(icons::Glyph::Delete, leadColor(0xFFF44336), 18), t.delete_(), this,
                    [self] { if (self) self->deleteLead(); });
    // The point is the button's lower left corner, so the menu drops down from it.
    menu->popup(menu_->mapToGlobal(QPoint(0, menu_->height())));
}

// Derives the look from the flags alone and changes none of them, so it has to be called after
// each change of deleting_ or updating_. The back and add buttons stay enabled.
void LeadDetailsView::setBusyLook() {
    progress_->setVisible(isBusy());
    menu_->setEnabled(!isBusy());
    edit_->setEnabled(!isBusy());
}

// Common path of the three markAs methods. The page changes nothing in its lead_ and closes on
// success; on failure it stays open and can be used again.
void LeadDetailsView::updateStatus(SalesLead::State state) {
    if (isBusy()) return;  // one change at a time
    const auto ctx = LeadsContext::of(this);
    // Checked before the flag is raised, so a missing id ends in a message and does not leave the
    // page busy.
    if (!ctx.businessId || !lead_.id) {
        CommunicationServices::showErrorToast(translation().errorUpdatingStatus());
        return;
    }
    updating_ = true;
    setBusyLook();
    QPointer<LeadDetailsView> self(this);
    SalesLead::update(*ctx.businessId, *lead_.id, SalesLead::stateFields(state), [self](const ApiResponse& r) {
        // The answer may arrive after the page was closed; the QPointer is null by then and no
        // member may be touched.
        if (!self) return;
        // Lowered before the result is looked at, so success and failure both leave the page
        // ready.
        self->updating_ = false;
        self->setBusyLook();
        if (r.succeeded()) {
            CommunicationServices::showSuccessToast(translation().statusUpdatedSuccessfully());
            NavigationService::pop(self, true);
            return;
        }
        CommunicationServices::showErrorToast(r.messageToShow(translation().errorUpdatingStatus()));
    }, this);
}

// Works in two steps, the question and then the request, each with its own callback and its own
// check that the page still exists.
void LeadDetailsView::deleteLead() {
    if (isBusy()) return;
    auto& t = translation();
    QPointer<LeadDetailsView> self(this);
    DialogService::confirm(this, t.deleteLead(), t.deleteLeadConfirmation(), t.delete_(), t.cancel(), [self](bool yes) {
        // The first check is out of date once the user answers: the page may be gone, or a change
        // of state may have begun meanwhile.
        if (!self || !yes || self->isBusy()) return;
        // Read after the answer, so the business is the one current when the request is sent.
        const auto ctx = LeadsContext::of(self);
        if (!ctx.businessId || !self->lead_.id) {
            CommunicationServices::showErrorToast(translation().errorDeletingLead());
            return;
        }
        self->deleting_ = true;
        self->setBusyLook();
        SalesLead::remove(*ctx.businessId, *self->lead_.id, [self](const ApiResponse& r) {
            if (!self) return;
            self->deleting_ = false;
            self->setBusyLook();
            // Judged by deleted(), not by succeeded() as a change of state is.
            if (r.deleted()) {
                CommunicationServices::showSuccessToast(translation().leadDeletedSuccessfully());
                NavigationService::pop(self, true);
                return;
            }
            CommunicationServices::showErrorToast(r.messageToShow(translation().errorDeletingLead()));
        }, self);
    }, true);
}

void LeadDetailsView::editLead() {
    if (isBusy()) return;
    QPointer<LeadDetailsView> self(this);
    // The editor gets the page's own copy of the lead. When it returns true this page closes too
    // and passes true on, since its header and rows still show the old values; a cancelled edit
    // leaves it open.
    NavigationService::push(this, new AddEditLeadView(lead_), [self](const QVariant& result) {
        if (self && result.toBool()) NavigationService::pop(self, true);
    });
}

// A true result reloads the list and the page stays, so the header and details remain as they
// were.
void LeadDetailsView::addEngagement() {
    QPointer<LeadDetailsView> self(this);
    NavigationService::push(this, new AddEngagementView(lead_), [self](const QVariant& result) {
        if (self && result.toBool()) self->refreshEngagements();
    });
}

// Only signals the listener; the loading is the list's work. Both a saved engagement and the
// refresh indicator come through here.
void LeadDetailsView::refreshEngagements() { refresh_->setRefreshed(true); }

}  // namespace app
