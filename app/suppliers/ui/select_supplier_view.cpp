/*
 * Requests the suppliers of one business and shows them as cards, closing with the one that is
 * tapped. fetchSuppliers() drives the view: it sets the loading state, sends the request and
 * stores either a list or an error text, and rebuild() then draws the body from those members. The
 * constructor, the retry button, a returning add form and the cards' refresh action lead back into
 * it. A counter raised with each request makes answers to older requests drop out.
 */
#include "suppliers/ui/select_supplier_view.h"
#include "language/locale_controller.h"

#include "pagination/ui/api_list_states.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/ui/shared/single_supplier.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

SelectSupplierView::SelectSupplierView(int64_t businessId, QWidget* parent) : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("selectSupplierView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Select Supplier");
    column->addWidget(new BackBar(bar, this));
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget(area);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(body_, 0, 0);
    auto add = look::filledButton(QStringLiteral("New Supplier"), icons::Glyph::Plus, look::argb(look::kGreen), area);
    add->setObjectName(QStringLiteral("newSupplierFab"));
    connect(add, &QPushButton::clicked, this, &SelectSupplierView::addSupplier);
    auto fabHolder = new QWidget(area);
    auto fabLayout = new QVBoxLayout(fabHolder);
    fabLayout->setContentsMargins(0, 0, 16, 16);
    fabLayout->addWidget(add);
    // Shares its cell with body_ and was created later, so the button stays above whatever
    // rebuild() puts into the body, in the loading and error states too.
    grid->addWidget(fabHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
    // Comes last because it calls rebuild() at once, which needs body_ and bodyLayout_ in place.
    fetchSuppliers();
}

void SelectSupplierView::fetchSuppliers() {
    loading_ = true;
    error_ = false;
    rebuild();
    // Only the newest request may fill the view. If a second fetch starts while the first is
    // pending, generation_ goes from 1 to 2 and the answer carrying 1 is ignored, whichever
    // arrives first.
    const int generation = ++generation_;
    QPointer<SelectSupplierView> self(this);
    ApiService(this).get(QStringLiteral("suppliers?business_id=") + QString::number(businessId_),
                         [self, generation](const ApiResponse& r) {
                             // The pointer is tested first, since generation_ belongs to a view
                             // that may be gone when the answer arrives.
                             if (!self || generation != self->generation_) return;
                             self->loading_ = false;
                             if (!r.succeeded() || !r.hasData()) {
                                 self->error_ = true;
                                 self->errorText_ = r.messageToShow(QStringLiteral("Failed to load suppliers"));
                                 self->rebuild();
                                 return;
                             }
                             const Json& body = r.data();
                             const Json* list = nullptr;
                             // Two shapes are accepted: an object with the list under "data", or a
                             // bare array. With another shape list stays null and the answer ends
                             // as an error below.
                             if (body.is_object() && body.contains("data")) list = &body["data"];
                             else if (body.is_array()) list = &body;
                             // Read into a local list, so a failure halfway leaves suppliers_ as
                             // it was.
                             QList<SupplierModel> read;
                             QString why;
                             if (!list || !list->is_array()) why = QStringLiteral("Unexpected suppliers answer");
                             else
                                 for (const Json& element : *list) {
                                     auto s = SupplierModel::fromJson(element, &why);
                                     // One unreadable record ends the loop, and the reason left in
                                     // why rejects the whole answer: with three records and a bad
                                     // second one, the first is not shown on its own.
                                     if (!s) break;
                                     read.append(std::move(*s));
                                 }
                             // An empty why means success. An empty array passes too and leads to
                             // the "No Suppliers Found" state.
                             if (!why.isEmpty()) {
                                 self->error_ = true;
                                 self->errorText_ = why;
                             } else {
                                 self->suppliers_ = read;
                             }
                             self->rebuild();
                         },
                         ApiService::GetOptions{std::nullopt, true});
}

void SelectSupplierView::addSupplier() {
    QPointer<SelectSupplierView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditSupplierView,
                                                      {{QStringLiteral("title"), QStringLiteral("Add New Supplier")}}),
                            [self](const QVariant& r) {
                                // A valid result reloads the list whatever its value; an empty
                                // QVariant does not.
                                if (self && r.isValid()) self->fetchSuppliers();
                            });
}

// Empties the body and draws exactly one state, tested in the order loading, error, empty, list.
// The error has to come before the list, because suppliers_ can still hold the rows of an earlier
// successful fetch.
void SelectSupplierView::rebuild() {
    widgets::clearLayout(bodyLayout_);
    // Places the items in a column between two stretches, which keep them at mid height. Items may
    // come without a parent; setParent() gives them to the wrapper, so they are destroyed with it.
    auto centred = [this](QList<QWidget*> items) {
        auto w = new QWidget(body_);
        auto column = new QVBoxLayout(w);
        column->addStretch(1);
        for (QWidget* item : items) {
            item->setParent(w);
            column->addWidget(item, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        bodyLayout_->addWidget(w);
    };
    if (loading_) {
        centred({new CircularSpinner(32, 3, look::argb(look::kGreen))});
        return;
    }
    if (error_) {
        auto retry = new QPushButton(translation().tryAgain());
        retry->setObjectName(QStringLiteral("suppliersTryAgain"));
        connect(retry, &QPushButton::clicked, this, &SelectSupplierView::fetchSuppliers);
        auto message = look::text(errorText_.isEmpty() ? QStringLiteral("Failed to load suppliers") : errorText_);
        message->setAlignment(Qt::AlignCenter);
        centred({look::iconLabel(icons::Glyph::ErrorCircle, look::argb(look::kRed), 48), message, retry});
        return;
    }
    if (suppliers_.isEmpty()) {
        centred({look::iconLabel(icons::Glyph::Truck, look::argb(look::kGrey), 72),
                 look::text(QStringLiteral("No Suppliers Found"), 14, 700),
                 look::text(QStringLiteral("Add suppliers in the settings to continue"), 10, 400, look::argb(look::kTextGrey))});
        return;
    }
    auto scroll = new QScrollArea(body_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto list = new QWidget(scroll);
    auto column = new QVBoxLayout(list);
    // The 80 pixels at the bottom let the last card scroll clear of the floating button.
    column->setContentsMargins(12, 8, 12, 80);
    QPointer<SelectSupplierView> self(this);
    for (const SupplierModel& s : suppliers_) {
        // Given a tap handler, the card reports the tap instead of opening the edit form, and the
        // false below leaves out its Edit and Delete strip.
        auto card = new SingleSupplier(
            s, [self] { if (self) self->fetchSuppliers(); },
            [self](const SupplierModel& chosen) {
                // The supplier travels back as this page's result, wrapped in a QVariant for the
                // opener to unpack.
                if (self) NavigationService::pop(self, QVariant::fromValue(chosen));
            },
            false, list);
        column->addWidget(card);
    }
    // Takes up spare height, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(list);
    bodyLayout_->addWidget(scroll);
}

}  // namespace app
