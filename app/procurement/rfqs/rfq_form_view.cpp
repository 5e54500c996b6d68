#include "procurement/rfqs/rfq_form_view.h"

#include "business_price/business_price.h"
#include "business_price/ui/listing_context.h"
#include "currency/ui/currency_selector_widget.h"
#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "products/product_model.h"
#include "products/ui/details_look.h"
#include "sales_leads/ui/leads_ui_kit.h"
#include "services_and_utils/api_response.h"
#include "services_and_utils/communication_services.h"
#include "services_and_utils/lenient_json.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/record_reader.h"
#include "suppliers/supplier_model.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace rfq_form_view_cpp {




}  // namespace rfq_form_view_cpp

using namespace rfq_form_view_cpp;

RfqFormView::RfqFormView(SharedRfq document, std::shared_ptr<const BusinessPrice> listing, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    setObjectName(QStringLiteral("rfqFormView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = editing() ? QStringLiteral("Edit RFQ") : QStringLiteral("New RFQ");
    column->addWidget(new BackBar(bar, this));
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto page = new QWidget(scroll);
    auto v = new QVBoxLayout(page);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    v->addWidget(look::text(QStringLiteral("Supplier"), 12, 700, QColor(), page));
    supplierBox_ = look::outlinedButton(QStringLiteral("Select Supplier"), icons::Glyph::Truck, look::argb(look::kTextGrey), page);
    supplierBox_->setObjectName(QStringLiteral("supplierBox"));
    supplierBox_->setMinimumHeight(44);
    connect(supplierBox_, &QPushButton::clicked, this, &RfqFormView::pickSupplier);
    v->addWidget(supplierBox_);

    v->addWidget(look::text(QStringLiteral("Details"), 12, 700, QColor(), page));
    auto dateButton = [this](bool deadline) {
        auto b = new QPushButton;
        b->setObjectName(deadline ? QStringLiteral("response_deadline") : QStringLiteral("request_date"));
        b->setMinimumHeight(36);
        connect(b, &QPushButton::clicked, this, [this, deadline] {
            const auto now = deadline ? deadline_ : requestDate_;
            QPointer<RfqFormView> self(this);
            leadsui::askDate(this, QString(), now.value_or(QDate::currentDate()), QDate(2020, 1, 1),
                             purchasing::lastPickableDay(), [self, deadline](std::optional<QDate> d) {
                                 if (self && d) self->setDate(deadline, d);
                             });
        });
        return b;
    };
    requestButton_ = dateButton(false);
    deadlineButton_ = dateButton(true);
    auto dates = new QHBoxLayout;
    dates->addWidget(purchasing::labelled(QStringLiteral("Request Date"), requestButton_), 1);
    dates->addWidget(purchasing::labelled(QStringLiteral("Response Deadline"), deadlineButton_), 1);
    v->addLayout(dates);
    QPointer<RfqFormView> self(this);
    currencyField_ = new CurrencySelectorWidget(std::nullopt, [self](const QString& code) {
        if (self) self->currency_ = code.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(code.trimmed());
    });
    v->addWidget(currencyField_);

    lines_ = new LineItemEditor(false, page);
    v->addWidget(lines_);

    v->addWidget(look::text(QStringLiteral("Notes"), 12, 700, QColor(), page));
    notes_ = new QPlainTextEdit(page);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setPlaceholderText(QStringLiteral("Internal Notes"));
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 3 + 18);
    v->addWidget(purchasing::labelled(QStringLiteral("Internal Notes"), notes_));
    v->addStretch(1);

    ProceedButton::Options po;
    po.label = editing() ? QStringLiteral("Update") : QStringLiteral("Save Draft");
    po.onTap = [this] { save(); };
    save_ = new ProceedButton(po, this);
    save_->setObjectName(QStringLiteral("saveRfq"));
    auto foot = new QHBoxLayout;
    foot->setContentsMargins(16, 8, 16, 12);
    foot->addWidget(save_);
    column->addLayout(foot);

    requestDate_ = QDate::currentDate();
    if (document_) {
        const ProcurementRfq& r = *document_;
        supplierId_ = r.supplierId;
        supplierName_ = r.supplier ? r.supplier->name : QString();
        if (r.currency) setCurrency(*r.currency);
        notes_->setPlainText(r.notes.value_or(QString()));
        requestDate_ = purchasing::dayOf(r.requestDate);
        deadline_ = purchasing::dayOf(r.responseDeadline);
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const RfqItem& i : r.items.value_or(QList<RfqItem>{})) items.push_back(i.toJson());
        lines_->model()->setStoredLines(items);
    } else if (listing) {
        const QString name = listing->product && !listing->product->name.isEmpty() ? listing->product->name : QStringLiteral("Product");
        lines_->model()->addProduct(listing->id, name, listing->unit, 0);
    }
    purchasing::showDay(requestButton_, requestDate_);
    purchasing::showDay(deadlineButton_, deadline_);
    showSupplier();
    if (editing()) baseline_ = body();
}

RfqFormView::~RfqFormView() = default;

void RfqFormView::setCurrency(const QString& code) {
    currency_ = code;
    currencyField_->setValue(code);
}

void RfqFormView::setDate(bool deadline, const std::optional<QDate>& day) {
    if (deadline) purchasing::showDay(deadlineButton_, deadline_ = day);
    else purchasing::showDay(requestButton_, requestDate_ = day);
}

void RfqFormView::applySupplier(const SupplierModel& s) {
    supplierId_ = s.id;
    supplierName_ = s.name;
    // A chosen currency is never overwritten.
    if (s.defaultCurrency && !s.defaultCurrency->isEmpty() && (!currency_ || currency_->isEmpty())) setCurrency(*s.defaultCurrency);
    showSupplier();
}

void RfqFormView::showSupplier() {
    supplierBox_->setText(supplierName_.isEmpty() ? QStringLiteral("Select Supplier") : supplierName_);
    supplierBox_->setStyleSheet(supplierName_.isEmpty() ? QStringLiteral("color: #9e9e9e;") : QString());
}

void RfqFormView::pickSupplier() {
    const int64_t business = ListingContext::of(this).businessId().value_or(0);
    QPointer<RfqFormView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectSupplierView, {{QStringLiteral("businessId"), qlonglong(business)}}),
                            [self](const QVariant& r) {
                                if (self && r.canConvert<SupplierModel>()) self->applySupplier(r.value<SupplierModel>());
                            });
}

RfqFormView::Json RfqFormView::body() const {
    const ProcurementRfq* stored = document_.get();
    Json b = Json::object();
    const auto business = ListingContext::of(this).businessId();
    b["business_id"] = business ? Json(*business) : Json(nullptr);
    b["supplier_id"] = supplierId_ ? Json(*supplierId_) : Json(nullptr);
    if (currency_ && !currency_->isEmpty()) b["currency"] = currency_->toStdString();
    else if (stored && stored->currency && !stored->currency->isEmpty()) b["currency"] = nullptr;
    auto day = [&](const char* key, const std::optional<QDate>& d, bool had) {
        if (d) b[key] = d->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        else if (had) b[key] = nullptr;
    };
    day("request_date", requestDate_, stored && stored->requestDate);
    day("response_deadline", deadline_, stored && stored->responseDeadline);
    // Cleared notes of an edited request are cleared on the back end too.
    const QString notes = notes_->toPlainText().trimmed();
    if (!notes.isEmpty()) b["notes"] = notes.toStdString();
    else if (stored && stored->notes && !stored->notes->trimmed().isEmpty()) b["notes"] = nullptr;
    if (editing() ? lines_->model()->changed() : lines_->model()->count() > 0) b["items"] = lines_->model()->lines();
    return b;
}

void RfqFormView::setBusy(bool busy) {
    busy_ = busy;
    save_->setBusy(busy);
}

void RfqFormView::save() {
    if (busy_) return;
    if (!supplierId_) return CommunicationServices::showErrorToast(QStringLiteral("Please select a supplier"));
    const Json b = body();
    if (editing() && baseline_ && b == *baseline_) return NavigationService::pop(this, QVariant());
    setBusy(true);
    QPointer<RfqFormView> self(this);
    auto done = [self](const ApiResponse& r) {
        if (!self) return;
        self->setBusy(false);
        if (!DocumentCalls::succeeded(r)) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        CommunicationServices::showSuccessToast(self->editing() ? QStringLiteral("Updated") : QStringLiteral("Created"));
        std::optional<int64_t> id;
        if (!self->editing() && r.data().is_object()) id = wholeNumber(lenient::at(r.data(), "id"));
        QPointer<QWidget> opener(self->parentWidget());
        NavigationService::pop(self, true);
        if (id && *id > 0 && opener) purchasing::openDetail(opener, pages::kRfqDetailView, id);
    };
    if (editing() && document_->id) ProcurementRfq::update(*document_->id, b, done, this);
    else ProcurementRfq::create(b, done, this);
}

}  // namespace app
