/*
 * Shows one procurement document and runs its workflow steps, taking what differs between kinds
 * from the functions in Config. load() asks the loader, the answer sets record_ or loadError_, and
 * rebuild() picks one of four stacked states and redraws header, tabs and foot from record_. An
 * action goes through runAction(), which locks the foot through busy_ and on success calls load()
 * again, so the new status comes from the answer and is not assumed. Answers to calls, dialogs and
 * pushed pages can come after the screen is gone, so their callbacks hold a QPointer and stop when
 * it is null.
 */
#include "procurement/widgets/generic_procurement_detail_view.h"

#include "widgets/listing_context.h"
#include "procurement/widgets/document_status_badge.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/document_attachments.h"
#include "procurement/widgets/document_timeline.h"
#include "procurement/widgets/form_states.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/loading_widget.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

namespace generic_procurement_detail_view_cpp {

constexpr const char* kRejectReasonQuestion = "reason";

// "Reject Document": a three-line reason and Cancel / Reject.
class DocumentRejectReasonDialog : public QWidget {
public:
    // The dialog reports through the value it pops: Cancel gives an invalid QVariant, Reject the
    // trimmed text, which may be empty. The Reject button stays enabled on an empty field;
    // reject() is what drops an empty reason.
    DocumentRejectReasonDialog(const QString& title, const QString& hint) {
        setObjectName(QStringLiteral("rejectDocumentDialog"));
        setMinimumWidth(380);
        auto card = look::plainCard(this);
        card->setRadius(16);
        auto outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto column = new QVBoxLayout(card);
        column->setContentsMargins(20, 18, 20, 16);
        column->setSpacing(10);
        column->addWidget(look::text(title, 13, 700, QColor(), card));
        auto field = new QPlainTextEdit(card);
        field->setObjectName(QStringLiteral("rejectReasonField"));
        field->setPlaceholderText(hint);
        // Room for three lines plus 16 pixels for the frame and margins: with a line spacing of 17
        // the field is 17 * 3 + 16 = 67 pixels high.
        field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 16);
        column->addWidget(field);
        auto buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto no = look::outlinedButton(QStringLiteral("Cancel"), icons::Glyph::Close, look::argb(look::kTextGrey), card);
        auto yes = look::filledButton(QStringLiteral("Reject"), icons::Glyph::Close, look::argb(look::kRed), card);
        yes->setObjectName(QStringLiteral("confirmReject"));
        buttons->addWidget(no);
        buttons->addWidget(yes);
        column->addLayout(buttons);
        connect(no, &QPushButton::clicked, this, [this] { NavigationService::pop(this, QVariant()); });
        connect(yes, &QPushButton::clicked, this,
                [this, field] { NavigationService::pop(this, field->toPlainText().trimmed()); });
    }
};

// Puts `content` in place of whatever the holder showed. The cast is unchecked, so the holder must
// come from detailHolderWidget(), which gives it a QVBoxLayout. Null content leaves the holder
// empty, which is how a tab without a builder ends up blank.
QWidget* replaceDetailContent(QWidget* holder, QWidget* content) {
    auto l = static_cast<QVBoxLayout*>(holder->layout());
    widgets::clearLayout(l, {.keep = {content}});
    if (content) {
        content->setParent(holder);
        l->addWidget(content);
    }
    return content;
}

// An empty page whose margin-free column replaceDetailContent() fills later. Holders live as long
// as the screen, so the tab indexes stay the same while their contents are replaced on each load.
QWidget* detailHolderWidget(QWidget* parent) {
    auto w = new QWidget(parent);
    auto l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

}  // namespace generic_procurement_detail_view_cpp

using namespace generic_procurement_detail_view_cpp;

// Fills in the calls and the names of a kind but none of the builders. Until the caller sets
// overviewBuilder and linesBuilder those two tabs stay blank, and without formBuilder edit()
// returns at once.
GenericProcurementDetailView::Config GenericProcurementDetailView::Config::forKind(
    ProcurementDocType kind, int64_t id, std::function<Record(const nlohmann::ordered_json&)> read) {
    Config c;
    c.documentId = id;
    c.kind = kind;
    c.title = procurement_doc_type::label(kind);
    c.resource = procurement_doc_type::resource(kind);
    // The lambdas capture `kind` and `read` by value, because they run long after forKind() has
    // returned.
    c.loader = [kind, read](int64_t docId, LoadDone done, QObject* ctx) {
        DocumentCalls::fetch(kind, docId, [read, done](const AnswerReader& a) {
            Loaded out;
            out.notFound = a.notFound();
            out.error = a.errorText();
            if (a.ok()) {
                // A successful answer can still give no record, when the body does not read or no
                // `read` was handed in. It then gets an error text of its own, since load() and
                // rebuild() tell a failed load from a missing document by that text.
                out.record = read ? read(a.value()) : nullptr;
                if (!out.record) out.error = AnswerReader::unreadableText();
            }
            done(std::move(out));
        }, ctx);
    };
    c.submit = [kind](int64_t docId, Done d, QObject* ctx) { DocumentCalls::submit(kind, docId, std::move(d), ctx); };
    c.approve = [kind](int64_t docId, Done d, QObject* ctx) { DocumentCalls::approve(kind, docId, std::move(d), ctx); };
    c.reject = [kind](int64_t docId, const QString& why, Done d, QObject* ctx) {
        DocumentCalls::reject(kind, docId, why, std::move(d), ctx);
    };
    c.duplicate = [kind](int64_t docId, Done d, QObject* ctx) { DocumentCalls::duplicate(kind, docId, std::move(d), ctx); };
    // The advance call is set just for kinds that offer it. rebuild() tests c_.advance before it
    // offers the step, so for other kinds the button stays away even when advanceTarget is set.
    if (DocumentCalls::offers(kind, DocumentCalls::Operation::advanceStatus))
        c.advance = [kind](int64_t docId, const QString& to, Done d, QObject* ctx) {
            DocumentCalls::advanceStatus(kind, docId, to, std::move(d), ctx);
        };
    return c;
}

// Builds all four states once and then starts the first load. The order of the addWidget() calls
// on states_ is a contract with rebuild(), which switches by number: 0 loading, 1 not found, 2
// failed, 3 the document. A state inserted between them shifts the numbers there.
GenericProcurementDetailView::GenericProcurementDetailView(Config config, QWidget* parent)
    : QWidget(parent), c_(std::move(config)) {
    setObjectName(QStringLiteral("genericProcurementDetailView"));
    setAutoFillBackground(true);
    states_ = new QStackedLayout(this);
    states_->addWidget(new LoadingWidget(look::argb(look::kGreen), this));

    auto notFound = new QWidget(this);
    auto nf = new QVBoxLayout(notFound);
    nf->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = c_.notFoundTitle.isEmpty() ? c_.title : c_.notFoundTitle;
    nf->addWidget(new BackBar(bar, notFound));
    nf->addStretch(1);
    auto missing = look::text(c_.notFoundText, 12, 400, look::argb(look::kTextGrey), notFound);
    missing->setObjectName(QStringLiteral("documentNotFound"));
    nf->addWidget(missing, 0, Qt::AlignHCenter);
    nf->addStretch(1);
    states_->addWidget(notFound);

    // A load that failed for any other reason says why and offers Retry.
    states_->addWidget(loadFailedPage(this, c_.title, &failedText_, [this] { load(); }));

    document_ = new QWidget(this);
    documentColumn_ = new QVBoxLayout(document_);
    documentColumn_->setContentsMargins(0, 0, 0, 0);
    documentColumn_->setSpacing(0);
    BackBar::Options top;
    top.title = c_.title;
    documentColumn_->addWidget(new BackBar(top, document_));
    // A reload that fails keeps the document and says so above it.
    refreshBanner_ = new QWidget(document_);
    refreshBanner_->setObjectName(QStringLiteral("refreshFailedBanner"));
    auto rb = new QHBoxLayout(refreshBanner_);
    rb->setContentsMargins(16, 6, 16, 6);
    refreshText_ = look::text(QString(), 10, 400, look::argb(look::kRed), refreshBanner_);
    refreshText_->setObjectName(QStringLiteral("refreshFailedText"));
    refreshText_->setWordWrap(true);
    rb->addWidget(refreshText_, 1);
    auto refreshAgain =
        look::outlinedButton(QStringLiteral("Retry"), icons::Glyph::Refresh, look::argb(look::kGreen), refreshBanner_);
    refreshAgain->setObjectName(QStringLiteral("refreshRetry"));
    connect(refreshAgain, &QPushButton::clicked, this, [this] { load(); });
    rb->addWidget(refreshAgain);
    refreshBanner_->hide();
    documentColumn_->addWidget(refreshBanner_);
    // The header sits in the column above the tabs, outside the stacked pages, so it stays in view
    // whichever tab is open. The column order is bar, banner, header, tabs, pages; rebuild()
    // appends the attach button and the foot after these.
    header_ = detailHolderWidget(document_);
    documentColumn_->addWidget(header_);
    tabs_ = new QTabBar(document_);
    tabs_->setObjectName(QStringLiteral("documentTabs"));
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    pages_ = new QStackedWidget(document_);
    overviewHolder_ = detailHolderWidget(pages_);
    itemsHolder_ = detailHolderWidget(pages_);
    timelineHolder_ = detailHolderWidget(pages_);
    attachmentsHolder_ = detailHolderWidget(pages_);
    // Each tab is added together with its page, so a tab's index is also its page's index, and
    // selectTab() relies on that. With an extra tab, Timeline is at 3 and Attachments at 4;
    // without it they are at 2 and 3.
    tabs_->addTab(QStringLiteral("Overview"));
    pages_->addWidget(overviewHolder_);
    tabs_->addTab(QStringLiteral("Items"));
    pages_->addWidget(itemsHolder_);
    if (c_.extraTab || c_.extraTabFor) {
        extraHolder_ = detailHolderWidget(pages_);
        tabs_->addTab(c_.extraTabLabel);
        pages_->addWidget(extraHolder_);
    }
    tabs_->addTab(QStringLiteral("Timeline"));
    pages_->addWidget(timelineHolder_);
    if (c_.attachmentsTab) {
        tabs_->addTab(QStringLiteral("Attachments"));
        pages_->addWidget(attachmentsHolder_);
    }
    documentColumn_->addWidget(tabs_);
    documentColumn_->addWidget(pages_, 1);
    // Connected after the tabs are in place, because QTabBar emits currentChanged for the first
    // tab added, and selectTab() would then run on a half-built set of pages.
    connect(tabs_, &QTabBar::currentChanged, this, &GenericProcurementDetailView::selectTab);
    states_->addWidget(document_);
    // Comes last because a loader may answer before it returns, and rebuild() needs every widget
    // made above.
    load();
}

void GenericProcurementDetailView::selectTab(int index) {
    // A call from code first moves the tab bar and returns; the bar's currentChanged signal then
    // calls this method again with the indexes equal, and that second pass switches the page. This
    // keeps bar and page in step whether the person or the code chose the tab.
    if (tabs_->currentIndex() != index) return tabs_->setCurrentIndex(index);
    pages_->setCurrentIndex(index);
    // The history and an embedded list are fetched when first shown and
    // kept while tabs change.
    QWidget* shown = pages_->widget(index);
    if (shown == timelineHolder_ && !timeline_)
        replaceDetailContent(timelineHolder_, timeline_ = new DocumentTimeline(c_.resource, c_.documentId));
    // extraHolder_ is null when the kind has no extra tab, and `shown` is null for an index
    // without a page, so the second test keeps two nulls from counting as a match. A page already
    // drawn by extraTabFor fills extraPage_ and is not replaced here.
    if (shown == extraHolder_ && extraHolder_ && !extraPage_ && c_.extraTab) replaceDetailContent(extraHolder_, extraPage_ = c_.extraTab());
}

int GenericProcurementDetailView::tabIndexOf(QWidget* holder) const { return pages_->indexOf(holder); }

// Serves the first load, both Retry buttons and the reload after an action. What is on screen
// stays there until the answer comes, because loading_ starts out true and is not set again for a
// reload.
void GenericProcurementDetailView::load() {
    if (!c_.loader) return;
    QPointer<GenericProcurementDetailView> self(this);
    c_.loader(c_.documentId, [self](Loaded loaded) {
        if (!self) return;
        self->loading_ = false;
        // A reload that fails for want of an answer keeps the document
        // already shown; only a 404 says the document is gone.
        if (!loaded.record && !loaded.notFound && self->record_) {
            // The old record_ is left alone here and rebuild() is not called, so tabs, scroll
            // positions and the header stay as they were.
            self->loadError_ = loaded.error;
            return self->showRefreshFailure();
        }
        self->record_ = std::move(loaded.record);
        // The error is kept just for a load that truly failed. A 404 may carry an error text too,
        // but it is cleared here because rebuild() reads an empty loadError_ without a record as
        // "not found".
        self->loadError_ = self->record_ || loaded.notFound ? QString() : loaded.error;
        self->rebuild();
    }, this);
}

// Expects loadError_ to be set already. The banner stays up until rebuild() draws a freshly loaded
// document and hides it. Both foot pointers can be null, for a director or a kind without an extra
// foot.
void GenericProcurementDetailView::showRefreshFailure() {
    refreshText_->setText(AnswerReader::refreshFailedText(loadError_));
    refreshBanner_->show();
    // The steps offered belong to the status before the action: none is
    // offered again until a reload tells the document's present status.
    if (foot_) foot_->setEnabled(false);
    if (footExtra_) footExtra_->setEnabled(false);
}

// Draws the state that record_ and loadError_ describe. For a document it replaces the header, tab
// contents and foot as a whole, since a new status can change the steps offered, the badges and
// the attach button together.
void GenericProcurementDetailView::rebuild() {
    if (loading_) {
        showing_ = Showing::loading;
        states_->setCurrentIndex(0);
        return;
    }
    if (!record_) {
        showing_ = loadError_.isEmpty() ? Showing::notFound : Showing::failed;
        failedText_->setText(loadError_);
        states_->setCurrentIndex(showing_ == Showing::notFound ? 1 : 2);
        return;
    }
    showing_ = Showing::document;
    refreshBanner_->hide();
    // Rights are read again on each rebuild. A director gets no foot, no extra foot and no attach
    // button; being a manager matters for approve and reject.
    const auto rights = ListingContext::of(this).rights();
    const bool director = rights.isDirector();
    const bool manager = rights.isManager();
    const QString status = record_->status.value_or(QString());
    const QString fallback = c_.headerFallback.isEmpty() ? c_.title : c_.headerFallback;
    // A reference that is missing and one that is empty are treated alike: both fall back to
    // headerFallback, or to the title when that is empty too. upload() follows the same rule, so
    // the library form names the document as the header does.
    const QString reference =
        record_->referenceNumber && !record_->referenceNumber->isEmpty() ? *record_->referenceNumber : fallback;

    auto head = new QWidget;
    auto h = new QHBoxLayout(head);
    h->setContentsMargins(16, 10, 16, 10);
    auto texts = new QVBoxLayout;
    auto ref = look::text(reference, 14, 700, QColor(), head);
    ref->setObjectName(QStringLiteral("headerReference"));
    texts->addWidget(ref);
    auto sub = look::text(c_.title, 9, 400, look::argb(look::kGrey), head);
    sub->setObjectName(QStringLiteral("headerSubtitle"));
    texts->addWidget(sub);
    h->addLayout(texts, 1);
    if (c_.headerBadges)
        for (const QString& badge : c_.headerBadges(record_)) h->addWidget(new DocumentStatusBadge(badge, 11, head));
    if (record_->status) h->addWidget(new DocumentStatusBadge(status, 11, head));
    replaceDetailContent(header_, head);

    replaceDetailContent(overviewHolder_, c_.overviewBuilder ? c_.overviewBuilder(record_) : nullptr);
    replaceDetailContent(itemsHolder_, c_.linesBuilder ? c_.linesBuilder(record_) : nullptr);
    if (c_.extraTabFor && extraHolder_) replaceDetailContent(extraHolder_, extraPage_ = c_.extraTabFor(record_));
    QPointer<GenericProcurementDetailView> self(this);
    if (c_.attachmentsTab)
        replaceDetailContent(attachmentsHolder_,
                  new DocumentAttachments(record_->libraryItems.value_or(QList<ProcurementLibraryItem>{}), !director,
                                          [self] { if (self) self->upload(); }, [self] { if (self) self->load(); }));

    // Takes a widget out of the column at once but deletes it later from the event loop. A rebuild
    // can start inside a click on one of these very buttons, and deleting the button on the spot
    // would destroy it while its signal is still being delivered.
    auto drop = [this](QWidget* w) {
        if (!w) return;
        documentColumn_->removeWidget(w);
        w->deleteLater();
    };
    drop(attach_);
    drop(footExtra_);
    drop(foot_);
    // The pointers are cleared because the widgets may not be made again below. setBusy() and
    // showRefreshFailure() test them for null and would otherwise reach a deleted widget.
    attach_ = nullptr;
    footExtra_ = nullptr;
    foot_ = nullptr;
    const auto target = !director && c_.attachTarget ? c_.attachTarget(record_) : std::nullopt;
    if (target) {
        attach_ = look::filledButton(QStringLiteral("Attach Document"), icons::Glyph::Document, look::argb(look::kGreen), document_);
        attach_->setObjectName(QStringLiteral("attachDocument"));
        // The target is copied into the lambda, since the local one is gone by the time the button
        // is clicked.
        connect(attach_, &QPushButton::clicked, this, [self, t = *target] { if (self) self->attach(t); });
        documentColumn_->addWidget(attach_, 0, Qt::AlignRight);
    }
    if (!director && c_.footExtra) {
        footExtra_ = c_.footExtra(record_, this);
        if (footExtra_) {
            footExtra_->setParent(document_);
            // A rebuild can happen while an action is still running, so the new widget takes over
            // the present busy state; in.busy does the same for the foot.
            footExtra_->setEnabled(!busy_);
            documentColumn_->addWidget(footExtra_);
        }
    }
    if (!director) {
        // A step is offered by filling in its function; those left unset have nothing to run.
        // Submit and edit need a document that can be edited, approve and reject need a pending
        // document and a manager, and duplicate does not depend on the status.
        DocumentActionButtons::Inputs in;
        in.status = status;
        in.manager = manager;
        const bool canEdit = record_->canBeEdited();
        // A step the document is not ready for is refused with its sentence,
        // before the question whether to take it.
        auto refused = [self](bool approving) {
            if (!self || !self->c_.notReadyFor) return false;
            const auto why = self->c_.notReadyFor(self->record_, approving);
            if (why) CommunicationServices::showErrorToast(*why);
            return bool(why);
        };
        in.refuses = [refused](procurement_view::ActionButton b) {
            using B = procurement_view::ActionButton;
            // Submit and resubmit are the same call, so they share the check with approving false.
            // Steps other than these and approve are not held back by notReadyFor.
            if (b == B::submit || b == B::resubmit) return refused(false);
            return b == B::approve && refused(true);
        };
        // Asks `refused` again when the step is really taken, because a reload may have replaced
        // record_ while the confirmation was open.
        auto step = [self, refused](bool approving) {
            if (!self || refused(approving)) return;
            self->runAction(approving ? self->c_.approve : self->c_.submit,
                            approving ? self->c_.toasts.approve : self->c_.toasts.submit);
        };
        if (canEdit && c_.submit) in.submit = [step] { step(false); };
        if (status == QLatin1String("pending_approval") && manager) {
            if (c_.approve) in.approve = [step] { step(true); };
            if (c_.reject) in.reject = [self] { if (self) self->reject(); };
        }
        if (canEdit) in.edit = [self] { if (self) self->edit(); };
        if (c_.duplicate || c_.duplicateAction) in.duplicate = [self] { if (self) self->duplicate(); };
        const bool workflow = status == QLatin1String("draft") || status == QLatin1String("pending_approval") ||
                              status == QLatin1String("rejected");
        // With no advanceStatuses the step is offered outside the approval round: "approved" gives
        // true, "draft" gives false. With a list, just the statuses in it count, so a list holding
        // "draft" would offer the step there.
        const bool advances = c_.advanceStatuses.isEmpty() ? !workflow : c_.advanceStatuses.contains(status);
        std::optional<QString> target = c_.advanceTarget;
        in.advanceLabel = c_.advanceLabel;
        // advanceStep gives a pair of label and target status. When it is set, its answer replaces
        // both fixed values, and no pair for this status means no target and so no button.
        if (c_.advanceStep) {
            const auto step = c_.advanceStep(status);
            target = step ? std::optional<QString>(step->second) : std::nullopt;
            in.advanceLabel = step ? std::optional<QString>(step->first) : std::nullopt;
        }
        if (c_.advance && target && advances)
            in.advance = [self, to = *target] {
                if (!self) return;
                auto call = self->c_.advance;
                self->runAction([call, to](int64_t id, Done d, QObject* ctx) { call(id, to, std::move(d), ctx); },
                                self->c_.toasts.advance);
            };
        in.busy = busy_;
        foot_ = new DocumentActionButtons(in, document_);
        documentColumn_->addWidget(foot_);
    }
    // Switched to last, once the contents are in place, so the first document appears complete.
    states_->setCurrentIndex(3);
}

void GenericProcurementDetailView::setBusy(bool busy) {
    busy_ = busy;
    if (foot_) foot_->setBusy(busy);
    if (footExtra_) footExtra_->setEnabled(!busy);
}

// A second call while one is running is dropped, which stops a double click from sending the step
// twice. The busy state ends before load() starts, so the foot that rebuild() makes is enabled
// again. A failed action does not reload, since the record shown is still the last one known.
void GenericProcurementDetailView::runAction(const std::function<void(int64_t, Done, QObject*)>& call,
                                             const QString& toast) {
    if (!call || busy_) return;
    setBusy(true);
    QPointer<GenericProcurementDetailView> self(this);
    call(c_.documentId, [self, toast](const ApiResponse& r) {
        if (!self) return;  // closed meanwhile: no toast, no reload
        self->setBusy(false);
        if (r.created()) {
            CommunicationServices::showSuccessToast(toast);
            self->load();
        } else {
            CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        }
    }, this);
}

// Asks for the reason first and sends the call from the second lambda. The first one opens the
// dialog and must see that the question is answered: when the screen is gone or showDialog()
// returns false, it answers with an invalid value itself.
void GenericProcurementDetailView::reject() {
    if (busy_ || !c_.reject) return;
    QPointer<GenericProcurementDetailView> self(this);
    DialogService::ask(
        this, {QString::fromLatin1(kRejectReasonQuestion), c_.rejectTitle, c_.rejectHint},
        [self](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            if (!DialogService::showDialog(self, new DocumentRejectReasonDialog(self->c_.rejectTitle, self->c_.rejectHint), answer, true)) answer(QVariant());
        },
        [self](const QVariant& answer) {
            // Cancel arrives as an invalid value and ends here, as does anything that is not a
            // string. A reason of blanks, such as "   ", trims to nothing and is not sent either;
            // no toast is shown in these cases.
            if (!self || !answer.isValid() || answer.isNull() || answer.typeId() != QMetaType::QString) return;
            const QString reason = answer.toString().trimmed();
            if (reason.isEmpty()) return;
            auto call = self->c_.reject;
            self->runAction([call, reason](int64_t id, Done d, QObject* ctx) { call(id, reason, std::move(d), ctx); },
                            self->c_.toasts.reject);
        });
}

// Three routes, tried in this order: the kind's own duplicateAction, a plain runAction() that
// reloads this document, or a call that opens the copy. The last does not use runAction() because
// it needs the answer's body and has no reason to reload the original.
void GenericProcurementDetailView::duplicate() {
    if (busy_) return;
    if (c_.duplicateAction) return c_.duplicateAction(this);
    if (c_.duplicateOpens.isEmpty()) return runAction(c_.duplicate, c_.toasts.duplicate);
    if (!c_.duplicate) return;
    setBusy(true);
    QPointer<GenericProcurementDetailView> self(this);
    c_.duplicate(c_.documentId, [self](const ApiResponse& r) {
        if (!self) return;
        self->setBusy(false);
        if (!r.created()) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        CommunicationServices::showSuccessToast(self->c_.toasts.duplicate);
        self->openCopy(r);
    }, this);
}

// Runs after the success toast, so the copy exists even when no page opens. The body must be an
// object with a whole "id" above zero: 12 opens the copy, 0 or a missing id does not.
void GenericProcurementDetailView::openCopy(const ApiResponse& answer) {
    const auto& body = answer.data();
    if (!body.is_object() || c_.duplicateOpens.isEmpty()) return;
    const auto id = wholeNumber(lenient::at(body, "id"));
    if (!id || *id <= 0) return;  // an id that does not read opens nothing
    NavigationService::push(this, PageFactory::create(c_.duplicateOpens, {{QStringLiteral("id"), qlonglong(*id)}}));
}

void GenericProcurementDetailView::edit() {
    if (!record_ || !c_.formBuilder) return;
    QWidget* form = c_.formBuilder(record_);
    if (!form) return;
    QPointer<GenericProcurementDetailView> self(this);
    // The form answers with true when it changed the document. Going back without saving gives a
    // value that reads as false, and the reload is skipped.
    NavigationService::push(this, form, [self](const QVariant& result) {
        if (self && result.toBool()) self->load();
    });
}

void GenericProcurementDetailView::upload() {
    if (!record_) return;
    const QString fallback = c_.headerFallback.isEmpty() ? c_.title : c_.headerFallback;
    const QString reference =
        record_->referenceNumber && !record_->referenceNumber->isEmpty() ? *record_->referenceNumber : fallback;
    attach({c_.kind, c_.documentId, reference});
}

// Shared by the Attachments tab, which files under this document, and the "Attach Document"
// button, whose target may be another document. In both cases it is this screen that reloads when
// the pushed page answers true.
void GenericProcurementDetailView::attach(const Config::AttachTarget& target) {
    PageArgs args{{QStringLiteral("title"), QStringLiteral("Add Library Item")},
                  {QStringLiteral("kind"), int(target.kind)},
                  {QStringLiteral("documentId"), qlonglong(target.id)},
                  {QStringLiteral("reference"), target.reference}};
    QPointer<GenericProcurementDetailView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditLibraryItemView, args), [self](const QVariant& result) {
        if (self && result.toBool()) self->load();
    });
}

}  // namespace app
