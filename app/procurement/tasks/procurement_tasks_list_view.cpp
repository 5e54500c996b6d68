/*
 * Shows the pending tasks of the current business as a paged list of cards under a title bar. The
 * list posts its query to the back end, and the item builder parses each record with
 * ProcurementTask::fromJson and wraps it in a TaskCard. A tap runs the card's callback, which
 * passes the task to navigateToDocument to push the document's page. Pulling to refresh goes
 * through refresh_, the listener shared between the view and the list.
 */
#include "procurement/tasks/procurement_tasks_list_view.h"

#include "widgets/listing_context.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

// The parameter is moved into task_, so the body must read task_ and not task, which is left in a
// moved-from state.
TaskCard::TaskCard(ProcurementTask task, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), task_(std::move(task)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("taskCard"));
    setCursor(Qt::PointingHandCursor);
    // One colour marks the priority throughout the card: the border, the label's text and, at 15
    // percent opacity, the label's background.
    const QColor color = task_.priorityColor();
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto card = look::plainCard(this);
    card->setBorder(color, 1);
    outer->addWidget(card);
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(6);
    auto first = new QHBoxLayout;
    first->setSpacing(8);
    auto priority = look::text(task_.priorityLabel(), 8, 700, color, card);
    priority->setContentsMargins(8, 2, 8, 2);
    priority->setStyleSheet(QStringLiteral("background:%1; border-radius:4px;").arg(look::css(look::withAlpha(color, 0.15))));
    priority->setObjectName(QStringLiteral("taskPriority"));
    // Exposes the colour as text, such as "#f44336" for a high priority, so it can be read without
    // parsing the style sheet.
    priority->setProperty("color", color.name());
    first->addWidget(priority);
    if (task_.taskType) {
        auto type = look::text(*task_.taskType, 9, 600, look::argb(look::kBlue), card);
        type->setObjectName(QStringLiteral("taskType"));
        first->addWidget(type);
    }
    // Added whether or not there is a type, so the age stays at the right edge.
    first->addStretch(1);
    if (task_.createdAt) {
        auto age = look::text(ProcurementTask::timeAgo(*task_.createdAt), 9, 400, look::argb(look::kGrey), card);
        age->setObjectName(QStringLiteral("taskAge"));
        first->addWidget(age);
    }
    v->addLayout(first);
    auto title = look::text(task_.title.value_or(QStringLiteral("Task")), 11, 600, QColor(), card);
    title->setObjectName(QStringLiteral("taskTitle"));
    v->addWidget(title);
    if (task_.description && !task_.description->isEmpty()) {
        auto d = new ElidedLabel(*task_.description, 2, card);
        d->setObjectName(QStringLiteral("taskDescription"));
        d->setStyleSheet(QStringLiteral("color:#757575;"));
        v->addWidget(d);
    }
}

void TaskCard::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the card does nothing, which lets a press be cancelled by dragging away.
    // onTap_ may be empty, and calling an empty std::function would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// Page, id and title all come from the same target, so they cannot disagree about the kind. A task
// without a document id leaves the screen as it is.
void ProcurementTasksListView::navigateToDocument(QWidget* context, const ProcurementTask& task) {
    const auto target = task.documentTarget();
    if (!target) return;
    NavigationService::push(context, PageFactory::create(ProcurementTask::detailPageOf(target->kind),
                                                         {{QStringLiteral("id"), qlonglong(target->id)},
                                                          {QStringLiteral("title"), procurement_doc_type::label(target->kind)}}));
}

ProcurementTasksListView::ProcurementTasksListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("procurementTasksListView"));
    setAutoFillBackground(true);
    // Created before the options because o.listeners takes the pointer; the refresh callback at
    // the end uses the same object.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Tasks");
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("tasks/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.emptyText = QStringLiteral("No data found");
    o.emptyView = [] {
        auto w = new QWidget;
        auto l = new QVBoxLayout(w);
        l->addStretch(1);
        l->addWidget(look::iconLabel(icons::Glyph::DoneAll, look::argb(look::kGrey), 64, w), 0, Qt::AlignHCenter);
        auto t = look::text(QStringLiteral("No pending tasks"), 11, 400, look::argb(look::kGrey), w);
        t->setObjectName(QStringLiteral("noPendingTasks"));
        l->addWidget(t, 0, Qt::AlignHCenter);
        l->addStretch(1);
        return w;
    };
    o.insets = QMargins(16, 8, 16, 16);
    o.listeners = {refresh_};
    // The business is read once, while the view is built, so this query does not follow a later
    // change of business. Without one, business_id is sent as JSON null; both branches are wrapped
    // in the JSON type so that the conditional has a single type.
    const auto id = ListingContext::of(this).businessId();
    o.setExtraParams(nlohmann::ordered_json{{"business_id", id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr)},
                                            {"status", "pending"},
                                            {"per_page", 20}});
    // The callbacks below may run after the view is gone. A QPointer turns null when its object is
    // destroyed, where a captured this would dangle.
    QPointer<ProcurementTasksListView> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto task = ProcurementTask::fromJson(items.at(index), &why);
        // An unreadable record becomes a row with the reason, so it keeps its place and the other
        // tasks still appear.
        if (!task) return look::text(QStringLiteral("This task cannot be shown: %1").arg(why), 10, 400, QColor(), nullptr);
        // The holder adds the 8 pixel gap below the card, outside its border and its clickable
        // area.
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 8);
        // The card and the tap callback each take a copy, so neither depends on items or on this
        // local after the builder returns.
        const ProcurementTask t = *task;
        l->addWidget(new TaskCard(t, [self, t] {
            if (self) navigateToDocument(self, t);
        }, holder));
        return holder;
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("procurementTasks"));
    // finished is called as soon as the flag is set, without waiting for the reload, and also when
    // the view is gone, so the indicator is not left running.
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->refresh_->setRefreshed(true);
        finished();
    }, look::argb(look::kGreen), this), 1);
}

}  // namespace app
