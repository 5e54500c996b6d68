#pragma once
// The detail screen shared by the sales-side kinds that have no screen of
// their own: one document under "Overview", "Items", "Timeline" and
// "Attachments", a pinned header with its reference and status, and the
// workflow buttons at its foot for members who are not directors. The kind
// hands in its calls and its tab contents.

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_document.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;
class QTabBar;
class QStackedWidget;
class QVBoxLayout;

namespace app {

class DocumentActionButtons;
class DocumentTimeline;

class GenericProcurementDetailView : public QWidget {
    Q_OBJECT
public:
    using Record = std::shared_ptr<const ProcurementDocument>;
    using Done = DocumentCalls::Done;
    struct Config {
        int64_t documentId = 0;
        QString title;     // "Proforma Invoice"
        QString resource;  // "proforma-invoices"
        ProcurementDocType kind = ProcurementDocType::proformaInvoice;
        std::function<void(int64_t, std::function<void(Record)>, QObject*)> loader;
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

        // What the kinds with a screen of their own change; left alone, the
        // shared words and tabs.
        QString notFoundText = QStringLiteral("Document not found");
        QString rejectTitle = QStringLiteral("Reject Document");
        QString rejectHint = QStringLiteral("Enter rejection reason...");
        // Tabs between "Items" and "Timeline", built with each load.
        QList<QPair<QString, std::function<QWidget*(const Record&)>>> extraTabs;
        // The step and its label from the status; none: no advance button.
        // Set, it takes the place of advanceLabel and advanceTarget.
        std::function<std::optional<QPair<QString, QString>>(const QString& status)> advanceStep;
        // Shown above the workflow row to members who are not directors;
        // a widget given to guardWhileBusy() is disabled while a step runs.
        std::function<QWidget*(const Record&, GenericProcurementDetailView*)> footExtra;
        // A floating "Attach Document" button for members who are not directors.
        bool attachButton = false;

        // The kind's calls through its resource, with loader `read` turning
        // the answer's body into the kind's record.
        static Config forKind(ProcurementDocType kind, int64_t id,
                              std::function<Record(const nlohmann::ordered_json&)> read);
    };

    explicit GenericProcurementDetailView(Config config, QWidget* parent = nullptr);

    enum class Showing { loading, notFound, document };
    Showing showing() const { return showing_; }
    const Record& record() const { return record_; }
    bool isBusy() const { return busy_; }
    DocumentActionButtons* foot() const { return foot_; }
    QTabBar* tabs() const { return tabs_; }
    DocumentTimeline* timeline() const { return timeline_; }
    void selectTab(int index);

    void load();
    // Disabled while a workflow step runs (until it is destroyed).
    void guardWhileBusy(QWidget* w);
    void upload();

private:
    void action(const std::function<void(int64_t, Done, QObject*)>& call);
    void reject();
    void edit();
    void rebuild();
    void setBusy(bool busy);

    Config c_;
    Record record_;
    bool loading_ = true;
    bool busy_ = false;
    Showing showing_ = Showing::loading;
    QStackedLayout* states_;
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
    QWidget* attach_ = nullptr;
    QList<QWidget*> extraHolders_;
    QList<QPointer<QWidget>> guarded_;
    int timelineIndex_ = 2;
};

}  // namespace app
