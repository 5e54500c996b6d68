#pragma once
// The detail screen shared by the sales-side kinds that have no screen of
// their own: one document under "Overview", "Items", "Timeline" and
// "Attachments", a pinned header with its reference and status, and the
// workflow buttons at its foot for members who are not directors. The kind
// hands in its calls and its tab contents.

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_document.h"

#include <QPair>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTabBar;
class QStackedWidget;
class QVBoxLayout;

namespace app {

class ApiResponse;
class DocumentActionButtons;
class DocumentTimeline;

class GenericProcurementDetailView : public QWidget {
    Q_OBJECT
public:
    using Record = std::shared_ptr<const ProcurementDocument>;
    using Done = DocumentCalls::Done;
    // A load's outcome: the document, or why there is none (not found only
    // for a 404).
    struct Loaded {
        Record record;
        QString error;
        bool notFound = false;
    };
    using LoadDone = std::function<void(Loaded)>;
    struct Config {
        int64_t documentId = 0;
        QString title;     // "Proforma Invoice"
        QString resource;  // "proforma-invoices"
        ProcurementDocType kind = ProcurementDocType::proformaInvoice;
        std::function<void(int64_t, LoadDone, QObject*)> loader;
        std::function<void(int64_t, Done, QObject*)> submit;
        std::function<void(int64_t, Done, QObject*)> approve;
        std::function<void(int64_t, const QString&, Done, QObject*)> reject;
        std::function<void(int64_t, Done, QObject*)> duplicate;
        std::function<void(int64_t, const QString&, Done, QObject*)> advance;
        std::optional<QString> advanceLabel;
        std::optional<QString> advanceTarget;
        std::function<QWidget*(const Record&)> overviewBuilder;
        std::function<QWidget*(const Record&)> linesBuilder;
        std::function<QWidget*(const Record&)> formBuilder;

        // What the purchasing kinds change on the shared screen.
        QString notFoundTitle;                             // empty: the title
        QString notFoundText = QStringLiteral("Document not found");
        QString headerFallback;                            // shown without a reference; empty: the title
        QString rejectTitle = QStringLiteral("Reject Document");
        QString rejectHint = QStringLiteral("Enter rejection reason...");
        struct Toasts {
            QString submit = QStringLiteral("Done"), approve = QStringLiteral("Done"), reject = QStringLiteral("Done"),
                    duplicate = QStringLiteral("Done"), advance = QStringLiteral("Done");
        } toasts;
        // A successful duplicate opens this page with the copy's "id" in
        // place of a reload; an answer without a readable id opens nothing.
        QString duplicateOpens;
        // Runs in place of the duplicate step once the row confirmed it.
        std::function<void(GenericProcurementDetailView*)> duplicateAction;
        // One more tab between "Items" and "Timeline", built once and kept.
        QString extraTabLabel;
        std::function<QWidget*()> extraTab;
        // The same tab drawn from the document, again after each load.
        std::function<QWidget*(const Record&)> extraTabFor;
        // Statuses shown as badges before the document's own ("overdue").
        std::function<QStringList(const Record&)> headerBadges;
        bool attachmentsTab = true;
        // Where the advance step is offered; empty: every status outside the
        // approval round.
        QStringList advanceStatuses;
        // The step and its label from the status (a chain of steps); none: no
        // advance button. Set, it takes the place of advanceLabel and advanceTarget.
        std::function<std::optional<QPair<QString, QString>>(const QString& status)> advanceStep;
        // Above the workflow row (for members who are not directors); it is
        // disabled while an action runs.
        std::function<QWidget*(const Record&, GenericProcurementDetailView*)> footExtra;
        // The document an "Attach Document" button files under; none: no button.
        struct AttachTarget {
            ProcurementDocType kind;
            int64_t id;
            QString reference;
        };
        std::function<std::optional<AttachTarget>(const Record&)> attachTarget;
        // Why the document cannot be submitted (approving false) or approved
        // (true) as it stands: the sentence is shown and nothing is sent.
        std::function<std::optional<QString>(const Record&, bool approving)> notReadyFor;

        // The kind's calls through its resource, with loader `read` turning
        // the answer's body into the kind's record.
        static Config forKind(ProcurementDocType kind, int64_t id,
                              std::function<Record(const nlohmann::ordered_json&)> read);
        // forKind with the body read as the record type R (its fromJson).
        template <class R>
        static Config forRecord(ProcurementDocType kind, int64_t id) {
            return forKind(kind, id, [](const nlohmann::ordered_json& body) -> Record {
                auto r = R::fromJson(body);
                return r ? std::make_shared<const R>(std::move(*r)) : nullptr;
            });
        }
    };

    explicit GenericProcurementDetailView(Config config, QWidget* parent = nullptr);

    enum class Showing { loading, notFound, failed, document };
    Showing showing() const { return showing_; }
    // Why the last load failed ("failed"), or why a reload failed while the
    // document stays on screen; empty otherwise.
    const QString& loadError() const { return loadError_; }
    const Record& record() const { return record_; }
    bool isBusy() const { return busy_; }
    DocumentActionButtons* foot() const { return foot_; }
    QTabBar* tabs() const { return tabs_; }
    DocumentTimeline* timeline() const { return timeline_; }
    void selectTab(int index);

    QPushButton* attachButton() const { return attach_; }
    QWidget* footExtra() const { return footExtra_; }
    QWidget* extraTabPage() const { return extraPage_; }

    void load();
    // One workflow call: busy until its answer, then the toast and a reload
    // on success, the answer's message otherwise.
    void runAction(const std::function<void(int64_t, Done, QObject*)>& call, const QString& toast);
    void setBusy(bool busy);
    // After a duplicate: the copy's page when its id reads as one.
    void openCopy(const ApiResponse& answer);

private:
    void duplicate();
    void reject();
    void upload();
    void attach(const Config::AttachTarget& target);
    void edit();
    void rebuild();
    void showRefreshFailure();
    int tabIndexOf(QWidget* holder) const;

    Config c_;
    Record record_;
    bool loading_ = true;
    bool busy_ = false;
    Showing showing_ = Showing::loading;
    QString loadError_;
    QStackedLayout* states_;
    QLabel* failedText_ = nullptr;
    QWidget* refreshBanner_ = nullptr;
    QLabel* refreshText_ = nullptr;
    QWidget* document_ = nullptr;
    QVBoxLayout* documentColumn_ = nullptr;
    QWidget* header_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* overviewHolder_ = nullptr;
    QWidget* itemsHolder_ = nullptr;
    QWidget* timelineHolder_ = nullptr;
    QWidget* attachmentsHolder_ = nullptr;
    DocumentTimeline* timeline_ = nullptr;
    DocumentActionButtons* foot_ = nullptr;
    QWidget* footExtra_ = nullptr;
    QPushButton* attach_ = nullptr;
    QWidget* extraHolder_ = nullptr;
    QWidget* extraPage_ = nullptr;
};

}  // namespace app
