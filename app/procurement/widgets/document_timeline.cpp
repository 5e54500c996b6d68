/*
 * Loads a document's status history and draws it, with one method, show(), turning the current
 * state into a single body widget. fetch() marks a first load as loading and sends the request;
 * its callback stores the answer and calls show() again. The answer is kept twice: rows_ holds
 * what arrived, in order, and entries_ the records that could be read, and show() walks both
 * together. Once entries_ is set it stays set, so the loading and failure views belong to the time
 * before the first good answer.
 */
#include "procurement/widgets/document_timeline.h"

#include "procurement/models/document_view_rules.h"
#include "procurement/models/procurement_status.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/loading_widget.h"
#include "widgets/shared_kit.h"
#include "theming/palette.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

DocumentTimeline::DocumentTimeline(const QString& resource, int64_t documentId, QWidget* parent)
    : QWidget(parent), resource_(resource), id_(documentId), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("documentTimeline"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // This is the class's own show(), which hides QWidget::show(): it rebuilds the body and does
    // not make the widget visible.
    show();
    fetch();
}

void DocumentTimeline::fetch() {
    // Numbers each request so that a late answer cannot overwrite a newer one: after two quick
    // calls generation_ is 2, and the answer carrying 1 is dropped whenever it arrives.
    const int generation = ++generation_;
    // A refresh skips this block, so the events already loaded stay on screen while the request
    // runs.
    if (!entries_) {
        loading_ = true;
        failed_ = false;
        show();
    }
    QPointer<DocumentTimeline> self(this);
    ApiService(this).get(QStringLiteral("%1/%2/timeline").arg(resource_).arg(id_), [self, generation](const ApiResponse& r) {
        // The widget may be gone by the time the answer comes, so self is tested before any member
        // is read.
        if (!self || generation != self->generation_) return;
        self->loading_ = false;
        // The list itself, or wrapped under "data".
        const AnswerReader answer = AnswerReader::listMaybeUnder(r, "data");
        if (answer.ok()) {
            // An entry that cannot be read keeps its place, said as such.
            self->rows_ = readRows<DocumentStatusLog>(answer.value());
            // Unreadable rows are left out here, so after the first of them the indexes of
            // entries_ and rows_ no longer agree.
            QList<DocumentStatusLog> out;
            for (const auto& row : self->rows_)
                if (row.readable()) out << *row.record;
            self->entries_ = out;
            self->failed_ = false;
        } else if (!self->entries_) {
            self->failed_ = true;  // a failure is not an empty history
        }
        self->show();
    });
}

// The event type is tried before the status, so a created event keeps its plus sign even when
// toStatus is set. An unlisted type without a status gets the circle.
QString DocumentTimeline::iconOf(const DocumentStatusLog& e) {
    const QString type = e.eventType.value_or(QString());
    const QString to = e.toStatus.value_or(QString());
    if (type == QLatin1String("payment_received")) return QStringLiteral("payments");
    if (type == QLatin1String("file_uploaded")) return QStringLiteral("attach_file");
    if (type == QLatin1String("created")) return QStringLiteral("add_circle");
    if (type == QLatin1String("stock_updated")) return QStringLiteral("inventory");
    if (!to.isEmpty()) return ProcurementStatus::icon(to);
    return QStringLiteral("circle");
}

// Here a status outranks the created type, unlike in iconOf(): a created event with a toStatus
// takes the status colour, and its blue applies only without one. A stock_updated event has no
// colour of its own and falls to its status or the grey.
QColor DocumentTimeline::colorOf(const DocumentStatusLog& e) {
    const QString type = e.eventType.value_or(QString());
    const QString to = e.toStatus.value_or(QString());
    if (type == QLatin1String("payment_received")) return palette::fromArgb(0xFF4CAF50);
    if (type == QLatin1String("file_uploaded")) return palette::fromArgb(0xFF2196F3);
    if (!to.isEmpty()) return ProcurementStatus::color(to);
    if (type == QLatin1String("created")) return palette::fromArgb(0xFF2196F3);
    return palette::fromArgb(0xFF9E9E9E);
}

std::optional<qint64> DocumentTimeline::gapToNext(const QList<DocumentStatusLog>& entries, int index) {
    if (index < 0 || index + 1 >= entries.size()) return std::nullopt;
    const auto& a = entries[index].createdAt;
    const auto& b = entries[index + 1].createdAt;
    if (!a || !b) return std::nullopt;
    // In milliseconds, made positive so that newest-first and oldest-first lists give the same
    // gap: 10:00 and 10:05 yield 300000 in either order.
    return std::llabs(a->msecsTo(*b));
}

namespace document_timeline_cpp {

// Covers the names iconOf() returns itself; the status icons go on to glyphNamed().
icons::Glyph timelineGlyphOf(const QString& name) {
    if (name == QLatin1String("payments")) return icons::Glyph::Payments;
    if (name == QLatin1String("attach_file")) return icons::Glyph::Document;
    if (name == QLatin1String("add_circle")) return icons::Glyph::Plus;
    if (name == QLatin1String("inventory")) return icons::Glyph::Box;
    if (name == QLatin1String("circle")) return icons::Glyph::Info;
    return icons::glyphNamed(name);
}

// Leaves the layout without a closing stretch so that the caller can add a button under the text
// and then the stretch that centres it all. show() casts the layout back, so it must stay a
// QVBoxLayout.
QWidget* timelineNotice(icons::Glyph glyph, const QString& text, const QString& name, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(name);
    auto v = new QVBoxLayout(w);
    v->addStretch(1);
    v->addWidget(look::iconLabel(glyph, look::argb(0xFFBDBDBD), 64, w), 0, Qt::AlignHCenter);
    auto t = look::text(text, 11, 400, look::argb(look::kGrey), w);
    t->setObjectName(QStringLiteral("noticeText"));
    v->addWidget(t, 0, Qt::AlignHCenter);
    return w;
}

}  // namespace document_timeline_cpp

using namespace document_timeline_cpp;

QWidget* DocumentTimeline::entryView(const QList<DocumentStatusLog>& all, int i, QWidget* parent) {
    const DocumentStatusLog& e = all[i];
    const bool last = i == all.size() - 1;
    const QColor color = colorOf(e);
    auto row = new QWidget(parent);
    row->setObjectName(QStringLiteral("timelineEntry"));
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(16, 0, 16, 0);
    h->setSpacing(12);
    auto rail = new QVBoxLayout;
    rail->setSpacing(0);
    auto badge = look::tintedCard(color, 0.15, 1.0, row);
    // Half of the 36 pixel side, which makes the badge a circle.
    badge->setRadius(18);
    badge->setFixedSize(36, 36);
    auto bl = new QHBoxLayout(badge);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(look::iconLabel(timelineGlyphOf(iconOf(e)), color, 18, badge), 0, Qt::AlignCenter);
    rail->addWidget(badge, 0, Qt::AlignHCenter);
    if (!last) {
        auto line = new QFrame(row);
        line->setObjectName(QStringLiteral("railLine"));
        line->setFixedWidth(2);
        line->setMinimumHeight(24);
        line->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
        rail->addWidget(line, 1, Qt::AlignHCenter);
    } else {
        rail->addStretch(1);
    }
    h->addLayout(rail);

    auto panel = look::tintedCard(color, 0.06, 0.3, row);
    auto p = new QVBoxLayout(panel);
    p->setContentsMargins(12, 10, 12, 10);
    p->setSpacing(4);
    QString title = e.title.value_or(QString());
    if (title.isEmpty()) title = e.eventType.value_or(QString());
    if (title.isEmpty()) title = QStringLiteral("Event");
    auto t = look::text(title, 11, 700, color, panel);
    t->setObjectName(QStringLiteral("entryTitle"));
    p->addWidget(t);
    if (e.description && !e.description->isEmpty()) {
        auto d = look::text(*e.description, 10, 400, look::argb(look::kTextGrey), panel);
        d->setWordWrap(true);
        p->addWidget(d);
    }
    QString who = e.createdByName();
    if (e.createdAt) who += QStringLiteral("   ") + procurement_view::englishDate(*e.createdAt, QStringLiteral("MMM dd, yyyy - HH:mm"));
    auto byline = look::text(who, 9, 400, look::argb(look::kTextGrey), panel);
    byline->setObjectName(QStringLiteral("entryByline"));
    p->addWidget(byline);
    if (!last)
        if (const auto gap = gapToNext(all, i)) {
            auto g = look::text(procurement_view::formatDuration(*gap), 9, 400, look::argb(look::kGrey), panel);
            g->setObjectName(QStringLiteral("entryDuration"));
            QFont f = g->font();
            f.setItalic(true);
            g->setFont(f);
            p->addWidget(g);
        }
    auto holder = new QVBoxLayout;
    // The gap between events is a margin inside the row rather than spacing between rows, so the
    // rail line beside it runs on unbroken to the next badge.
    holder->setContentsMargins(0, 0, 0, last ? 0 : 12);
    holder->addWidget(panel);
    h->addLayout(holder, 1);
    return row;
}

void DocumentTimeline::show() {
    // Deletion is deferred because the Retry button whose click can lead here is a child of the
    // old body and is still handling that click.
    if (body_) body_->deleteLater();
    body_ = nullptr;
    QPointer<DocumentTimeline> self(this);
    if (loading_ && !entries_) {
        showing_ = Showing::loading;
        body_ = new LoadingWidget(look::argb(look::kGreen), this);
    } else if (failed_ && !entries_) {
        showing_ = Showing::failed;
        body_ = timelineNotice(icons::Glyph::ErrorOutline, QStringLiteral("Could not load the timeline"),
                       QStringLiteral("timelineFailed"), this);
        auto retry = look::outlinedButton(QStringLiteral("Retry"), icons::Glyph::Refresh, look::argb(look::kGreen), body_);
        retry->setObjectName(QStringLiteral("timelineRetry"));
        connect(retry, &QPushButton::clicked, this, [this] { fetch(); });
        auto v = static_cast<QVBoxLayout*>(body_->layout());
        v->addWidget(retry, 0, Qt::AlignHCenter);
        v->addStretch(1);
    } else if (!entries_ || rows_.isEmpty()) {
        // rows_ decides this rather than entries_, so a history in which no event could be read
        // lists its unreadable rows instead of claiming to be empty.
        showing_ = Showing::empty;
        body_ = timelineNotice(icons::Glyph::History, QStringLiteral("No timeline events yet"), QStringLiteral("timelineEmpty"), this);
        static_cast<QVBoxLayout*>(body_->layout())->addStretch(1);
    } else {
        showing_ = Showing::entries;
        auto scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto list = new QWidget(scroll);
        auto v = new QVBoxLayout(list);
        v->setContentsMargins(0, 16, 0, 16);
        v->setSpacing(0);
        // Advances on readable rows only, to stay in step with entries_. For readable, unreadable,
        // readable, the third row is drawn from entry 1, and the first shows its gap to that entry
        // across the unreadable one.
        int read = 0;
        for (const auto& row : rows_)
            v->addWidget(row.readable() ? entryView(*entries_, read++, list)
                                        : unreadableRow(QStringLiteral("This event could not be read"), row.unreadable, list));
        v->addStretch(1);
        scroll->setWidget(list);
        body_ = new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
            if (self) self->fetch();
            finished();
        }, look::argb(look::kGreen), this);
    }
    layout_->addWidget(body_);
}

}  // namespace app
