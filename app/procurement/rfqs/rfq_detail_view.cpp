/*
 * Fills in the generic detail view for a request for quotation. configFor supplies the texts, the
 * tab builders and the callbacks, and the generic view calls them with the loaded record.
 * Duplicating starts in duplicateRfq, which asks for the supplier choice: the same supplier goes
 * straight through runAction, a different one through the supplier picker and then duplicateFor.
 * Dialogs, pages and answers may arrive after the view is gone, so their callbacks hold a QPointer
 * and test it first.
 */
#include "procurement/rfqs/rfq_detail_view.h"

#include "widgets/listing_context.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/pdf/rfq_pdf_service.h"
#include "procurement/widgets/line_items_table.h"
#include "procurement/widgets/purchasing_parts.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/supplier_model.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace rfq_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;

// The cast is unchecked: the record must be non-null and a ProcurementRfq, which holds for views
// configured with forRecord<ProcurementRfq>.
const ProcurementRfq& rfqOf(const Record& r) { return static_cast<const ProcurementRfq&>(*r); }

QWidget* rfqOverview(const Record& r) {
    const auto& q = rfqOf(r);
    QVBoxLayout* column = nullptr;
    // The call returns the page and sets column to the layout inside it, so it has to come before
    // the cards are added.
    QWidget* page = purchasing::overviewColumn(&column);
    using purchasing::dayText;
    // Missing values are passed on as nullopt rather than as made-up text; the status is tested
    // first so that displayStatus is not asked about a status that isn't there.
    purchasing::addCard(column, {{QStringLiteral("Reference"), q.referenceNumber},
                                 {QStringLiteral("Status"), q.status ? std::optional<QString>(q.displayStatus()) : std::nullopt},
                                 {QStringLiteral("Supplier"), q.supplier ? std::optional<QString>(q.supplier->name) : std::nullopt},
                                 {QStringLiteral("Currency"), q.currency},
                                 {QStringLiteral("Request Date"), dayText(q.requestDate)},
                                 {QStringLiteral("Response Deadline"), dayText(q.responseDeadline)}});
    purchasing::addCard(column, {{QStringLiteral("Supplier Response"), q.supplierResponseNotes}});
    purchasing::addCard(column, {{QStringLiteral("Internal Notes"), q.notes}});
    purchasing::addRejection(column, q.rejectedReason);
    // The document can be downloaded once the request is sent or responded; in other states the
    // button is not built.
    if (q.isSent() || q.isResponded()) {
        QPointer<QWidget> holder(page);
        // The button gets its own copy of the request, so a click doesn't depend on the record
        // this page was built from.
        auto copy = std::make_shared<const ProcurementRfq>(q);
        purchasing::addDownload(column, QStringLiteral("Download RFQ Document"), [holder, copy](QPushButton* button) {
            if (holder) RfqPdfService::exportToPdf(holder, *copy, purchasing::pdfOutcome(holder, "RFQ", button));
        });
    }
    column->addStretch(1);
    return page;
}

QWidget* rfqLines(const Record& r) {
    const auto& q = rfqOf(r);
    // Only a missing list gives this text; a list that is present but empty still goes to the
    // table.
    if (!q.items) {
        auto none = look::text(QStringLiteral("No items"), 11, 400, look::argb(look::kTextGrey));
        none->setAlignment(Qt::AlignCenter);
        return none;
    }
    return new LineItemsTableFromRfqItems(*q.items);
}

// "Duplicate RFQ": Cancel, Different Supplier, Same Supplier; closes with
// the chosen label.
class DuplicateChoiceDialog : public QWidget {
public:
    // Builds the card with its three buttons. Each button closes the dialog with its own label as
    // the answer, so the labels are also the values that duplicateRfq compares: changing one here
    // means changing it there, or that choice does nothing.
    DuplicateChoiceDialog() {
        setObjectName(QStringLiteral("duplicateRfqDialog"));
        setMinimumWidth(420);
        auto card = look::plainCard(this);
        card->setRadius(16);
        auto outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto column = new QVBoxLayout(card);
        column->setContentsMargins(20, 18, 20, 16);
        column->setSpacing(10);
        column->addWidget(look::text(QStringLiteral("Duplicate RFQ"), 13, 700, QColor(), card));
        column->addWidget(look::text(QStringLiteral("Send to a different supplier, or duplicate as-is?"), 10, 400, QColor(), card));
        auto buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (const char* label : {"Cancel", "Different Supplier", "Same Supplier"}) {
            // The click handler captures this QString by value, so the answer outlives the loop.
            const QString text = QString::fromLatin1(label);
            QPushButton* b = text == QLatin1String("Cancel")
                                 ? look::outlinedButton(text, icons::Glyph::Close, look::argb(look::kTextGrey), card)
                                 : look::filledButton(text, icons::Glyph::Share, look::argb(look::kGreen), card);
            connect(b, &QPushButton::clicked, this, [this, text] { NavigationService::pop(this, text); });
            buttons->addWidget(b);
        }
        column->addLayout(buttons);
    }
};

}  // namespace rfq_detail_view_cpp

using namespace rfq_detail_view_cpp;

GenericProcurementDetailView::Config RfqDetailView::configFor(int64_t id) {
    auto c = Config::forRecord<ProcurementRfq>(ProcurementDocType::rfq, id);
    c.title = QStringLiteral("Request for Quotation");
    c.headerFallback = QStringLiteral("RFQ");
    c.notFoundTitle = QStringLiteral("RFQ");
    c.notFoundText = QStringLiteral("Not found");
    c.rejectTitle = QStringLiteral("Reject RFQ");
    c.rejectHint = QStringLiteral("Reason...");
    c.advance = nullptr;
    // Names the page on which the copy is opened after a duplicate.
    c.duplicateOpens = QString::fromLatin1(pages::kRfqDetailView);  // the copy for another supplier
    c.overviewBuilder = rfqOverview;
    c.linesBuilder = rfqLines;
    c.extraTabLabel = QStringLiteral("Purchase Orders");
    // The tab reuses the purchase orders list, limited to this request by rfqId and told that it
    // is embedded. The id is captured by value, as the callback outlives this function.
    c.extraTab = [id] {
        return PageFactory::create(pages::kPurchaseOrdersListView,
                                   {{QStringLiteral("rfqId"), qlonglong(id)}, {QStringLiteral("embedded"), true}});
    };
    // Cast back to ProcurementRfq before it goes into the variant, because the variant's stored
    // type decides what the form page can read.
    c.formBuilder = [](const Record& r) {
        return PageFactory::create(pages::kRfqFormView,
                                   {{QStringLiteral("document"), QVariant::fromValue(std::static_pointer_cast<const ProcurementRfq>(r))}});
    };
    // The callback receives the generic view; with a view of another class the cast gives null and
    // nothing happens.
    c.duplicateAction = [](GenericProcurementDetailView* view) {
        if (auto self = qobject_cast<RfqDetailView*>(view)) self->duplicateRfq();
    };
    c.footExtra = [](const Record& r, GenericProcurementDetailView* view) -> QWidget* {
        const auto& q = rfqOf(r);
        // Null means no extra button: a purchase order can be started only from a sent or
        // responded request.
        if (!q.isSent() && !q.isResponded()) return nullptr;
        auto b = look::filledButton(QStringLiteral("Create Purchase Order"), icons::Glyph::Cart, look::argb(look::kGreen));
        b->setObjectName(QStringLiteral("createPurchaseOrder"));
        QPointer<GenericProcurementDetailView> self(view);
        // The shared pointer in the click handler keeps this request alive, even if the view loads
        // a newer record meanwhile.
        auto request = std::static_pointer_cast<const ProcurementRfq>(r);
        QObject::connect(b, &QPushButton::clicked, b, [self, request] {
            if (!self || self->isBusy()) return;
            // Opened without waiting for its result: this request stays as shown.
            if (QWidget* form = PageFactory::create(pages::kPurchaseOrderFormView, {{QStringLiteral("rfq"), QVariant::fromValue(request)}}))
                NavigationService::push(self, form);
        });
        return b;
    };
    return c;
}

RfqDetailView::RfqDetailView(int64_t id, QWidget* parent) : GenericProcurementDetailView(configFor(id), parent) {
    setObjectName(QStringLiteral("rfqDetailView"));
}

// Null as long as the view has no record, so callers must test it.
const ProcurementRfq* RfqDetailView::rfq() const { return record() ? &rfqOf(record()) : nullptr; }

// Asks which supplier the copy is for, then acts on the label that comes back. The first callback
// shows the dialog and the second receives the answer.
void RfqDetailView::duplicateRfq() {
    if (isBusy() || !record()) return;
    QPointer<RfqDetailView> self(this);
    DialogService::ask(
        this, {QStringLiteral("choice"), QStringLiteral("Duplicate RFQ"), QStringLiteral("Send to a different supplier, or duplicate as-is?")},
        [self](DialogService::Completion answer) {
            // If the view is gone or the dialog can't be shown, an empty answer is given instead,
            // so the question doesn't stay open.
            if (!self || !DialogService::showDialog(self, new DuplicateChoiceDialog, answer, true)) answer(QVariant());
        },
        [self](const QVariant& answer) {
        // Anything but a string, such as an empty answer, becomes an empty text. Like "Cancel", it
        // matches neither branch below, so nothing is duplicated.
        const QString chosen = answer.typeId() == QMetaType::QString ? answer.toString() : QString();
        if (!self) return;
        if (chosen == QLatin1String("Same Supplier")) {
            self->runAction([](int64_t docId, Done d, QObject* ctx) {
                // No supplier id is passed here, which stands for keeping the request's own
                // supplier.
                ProcurementRfq::duplicate(docId, std::nullopt, std::move(d), ctx);
            }, QStringLiteral("Done"));
        } else if (chosen == QLatin1String("Different Supplier")) {
            // Without a known business the picker is given 0.
            const int64_t business = ListingContext::of(self).businessId().value_or(0);
            QWidget* picker = PageFactory::create(pages::kSelectSupplierView, {{QStringLiteral("businessId"), qlonglong(business)}});
            if (!picker) return;
            NavigationService::push(self, picker, [self](const QVariant& result) {
                // The picker may close without a choice, and a chosen supplier may lack an id;
                // both end here without a copy.
                if (!self || !result.canConvert<SupplierModel>()) return;
                const auto supplier = result.value<SupplierModel>();
                if (supplier.id) self->duplicateFor(*supplier.id);
            });
        }
    });
}

void RfqDetailView::duplicateFor(int64_t supplierId) {
    // Tested again although duplicateRfq did so, because the view may have become busy or lost its
    // record while the dialog and picker were open.
    if (isBusy() || !record() || !record()->id) return;
    setBusy(true);
    QPointer<RfqDetailView> self(this);
    ProcurementRfq::duplicate(*record()->id, supplierId, [self](const ApiResponse& r) {
        if (!self) return;
        // Busy is cleared before the outcome is looked at, so a failed copy leaves the view usable
        // for another try.
        self->setBusy(false);
        if (!r.created()) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        CommunicationServices::showSuccessToast(QStringLiteral("Duplicated"));
        self->openCopy(r);
    }, this);
}

}  // namespace app
