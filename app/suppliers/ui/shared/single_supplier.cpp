/*
 * Draws one supplier as a card and runs the edit and delete actions on it. A stacked layout holds
 * the card and a spinner, and setBusy() switches between them around a delete request. A tap goes
 * to the caller's handler if there is one, otherwise to the edit form. The card does not alter its
 * own supplier: after a saved edit or a delete it calls the refresh action it was given and leaves
 * the reloading to its owner.
 */
#include "suppliers/ui/shared/single_supplier.h"

#include "widgets/listing_context.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "widgets/circular_spinner.h"
#include "services_and_utils/ui/custom_dialog_box.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

namespace single_supplier_cpp {
// Pairs an icon with a text. The line count only decides about wrapping: 1 keeps the text on one
// line, 2 or more lets it wrap.
QWidget* infoRow(icons::Glyph glyph, const QString& s, int lines, QWidget* parent) {
    auto label = look::text(s, 10, 400, look::withAlpha(look::argb(look::kTextGrey), 1.0));
    label->setWordWrap(lines > 1);
    return look::iconRow(glyph, look::withAlpha(look::argb(look::kGreen), 0.7), label, parent);
}
}  // namespace single_supplier_cpp

SingleSupplier::SingleSupplier(SupplierModel supplier, Action refresh, std::function<void(const SupplierModel&)> onTap,
                               bool showActions, QWidget* parent)
    : QWidget(parent), supplier_(std::move(supplier)), refresh_(std::move(refresh)), onTap_(std::move(onTap)) {
    using namespace single_supplier_cpp;
    setObjectName(QStringLiteral("singleSupplier"));
    setCursor(Qt::PointingHandCursor);
    stack_ = new QStackedLayout(this);
    auto card = look::plainCard(this);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 8);
    auto row = new QHBoxLayout;
    row->setSpacing(12);
    auto tile = look::tintedCard(look::argb(look::kGreen), 0.12, 0.0, card);
    tile->setFixedSize(60, 60);
    auto tileLayout = new QVBoxLayout(tile);
    tileLayout->addWidget(look::iconLabel(icons::Glyph::Truck, look::argb(look::kGreen), 28, tile), 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignTop);
    auto info = new QVBoxLayout;
    info->setSpacing(4);
    auto name = look::text(CapExtension::capitalizeFirstOfEach(supplier_.name), 12, 700, QColor(), card);
    name->setObjectName(QStringLiteral("supplierName"));
    info->addWidget(name);
    // Contact details are optional, and a missing one gets no row at all. Only the address is
    // allowed to wrap.
    if (supplier_.contactPerson) info->addWidget(infoRow(icons::Glyph::Person, *supplier_.contactPerson, 1, card));
    if (supplier_.phone) info->addWidget(infoRow(icons::Glyph::Phone, *supplier_.phone, 1, card));
    if (supplier_.email) info->addWidget(infoRow(icons::Glyph::Mail, *supplier_.email, 1, card));
    if (supplier_.address) info->addWidget(infoRow(icons::Glyph::MapPin, *supplier_.address, 2, card));
    row->addLayout(info, 1);
    column->addLayout(row);
    // The strip needs both the caller's consent and someone other than a director. The context is
    // looked up from the parent, or from the card itself when it has none.
    if (showActions && !ListingContext::of(parent ? parent : this).isDirector()) {
        auto strip = new QHBoxLayout;
        strip->addStretch(1);
        auto editButton = look::outlinedButton(QStringLiteral("Edit"), icons::Glyph::Edit, look::argb(look::kBlue), card);
        editButton->setObjectName(QStringLiteral("supplierEdit"));
        // Depends on the button's style sheet containing exactly "border: 1px"; with other wording
        // there, replace() finds nothing and the outline stays.
        editButton->setStyleSheet(editButton->styleSheet().replace(QStringLiteral("border: 1px"), QStringLiteral("border: 0px")));
        auto deleteButton = look::outlinedButton(QStringLiteral("Delete"), icons::Glyph::Delete, look::argb(look::kRed), card);
        deleteButton->setObjectName(QStringLiteral("supplierDelete"));
        deleteButton->setStyleSheet(deleteButton->styleSheet().replace(QStringLiteral("border: 1px"), QStringLiteral("border: 0px")));
        connect(editButton, &QPushButton::clicked, this, &SingleSupplier::edit);
        connect(deleteButton, &QPushButton::clicked, this, &SingleSupplier::remove);
        strip->addWidget(editButton);
        strip->addWidget(deleteButton);
        column->addLayout(strip);
    }
    // The order of the two addWidget() calls on the stack fixes the indexes setBusy() relies on:
    // card 0, spinner 1. The first one added is also the one shown at the start.
    stack_->addWidget(card);
    auto busy = new QWidget(this);
    busy->setFixedHeight(100);
    auto busyLayout = new QVBoxLayout(busy);
    busyLayout->addWidget(new CircularSpinner(28, 3, look::argb(look::kGreen), busy), 0, Qt::AlignCenter);
    stack_->addWidget(busy);
}

void SingleSupplier::setBusy(bool busy) {
    // The flag does more than pick the spinner: taps and further calls of remove() are turned away
    // while it is set.
    busy_ = busy;
    stack_->setCurrentIndex(busy ? 1 : 0);
}

void SingleSupplier::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (busy_ || event->button() != Qt::LeftButton) return;
    // The handler comes before the role check, so a director's tap is reported as well; only the
    // fallback to editing is closed to a director.
    if (onTap_) {
        onTap_(supplier_);
        return;
    }
    if (!ListingContext::of(this).isDirector()) edit();
}

void SingleSupplier::edit() {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Edit Supplier"));
    // The form gets the supplier as JSON text, which the page registration parses back into a
    // model.
    args.insert(QStringLiteral("json"), QString::fromStdString(supplier_.toJson().dump()));
    // Copied out of the member so that the callback still works if the card is destroyed while the
    // form is open. An unset action is allowed and skipped.
    Action refresh = refresh_;
    NavigationService::push(this, PageFactory::create(pages::kAddEditSupplierView, args), [refresh](const QVariant& r) {
        if (r.toBool() && refresh) refresh();
    });
}

// Asks first and posts only after a confirming answer, so a dismissed dialog leaves the card
// untouched. The card turns busy at that point, not when the dialog opens.
void SingleSupplier::remove() {
    if (busy_) return;
    CustomDialogBoxOptions o;
    o.text = QStringLiteral("Are you sure you want to delete this supplier? This action cannot be undone.");
    o.showButton = true;
    o.buttonText = QStringLiteral("Delete");
    QPointer<SingleSupplier> self(this);
    DialogService::showMessage(this, o, [self](const QVariant& answer) {
        if (!self || !answer.toBool()) return;
        self->setBusy(true);
        Json body = Json::object();
        body["id"] = jsonOf(self->supplier_.id);
        // Taken from the listing context at the moment of confirmation, not from the supplier
        // record.
        body["business_id"] = jsonOf(ListingContext::of(self).businessId());
        // Kept apart from self, because the card may be gone before the answer arrives and the
        // list must still be refreshed then.
        Action refresh = self->refresh_;
        ApiService(self).post(QStringLiteral("suppliers/delete"), body, [self, refresh](const ApiResponse& r) {
            if (r.deleted()) {
                // The refreshed list replaces this card; it stays busy until then.
                if (refresh) refresh();
                CommunicationServices::showSuccessToast(QStringLiteral("Successfully deleted supplier"));
                return;
            }
            // After a failure the card comes back, if it still exists, so the delete can be tried
            // again. The error toast does not depend on the card.
            if (self) self->setBusy(false);
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error deleting supplier")));
        });
    });
}

}  // namespace app
