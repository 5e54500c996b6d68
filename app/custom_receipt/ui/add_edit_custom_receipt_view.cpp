/*
 * Builds the form for one custom receipt group and saves it. Ticks in the paged listing rows go
 * through `toggle` into `selection_`, which is the one record of what is chosen: rows take their
 * tick from it and the count label follows it. `submit` checks the name and the selection, marks
 * the form busy and sends a creation or an update. The answer ends the busy state and, after a
 * success, empties the cache and closes the screen.
 */
#include "custom_receipt/ui/add_edit_custom_receipt_view.h"

#include "services_and_utils/money_text.h"
#include "custom_receipt/models/custom_receipt_cache.h"
#include "language/locale_controller.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/text_service.h"
#include "widgets/field_needs_value.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "widgets/thumbnail.h"
#include "theming/widget_colors.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace app {

AddEditCustomReceiptView::AddEditCustomReceiptView(std::optional<CustomReceipt> receipt, QWidget* parent)
    : QWidget(parent), receipt_(std::move(receipt)) {
    setObjectName(QStringLiteral("addEditCustomReceiptView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = isEditing() ? t.editCustomReceipt() : t.addCustomReceipt();
    column->addWidget(new BackBar(bar, this));

    auto form = new QWidget(this);
    auto f = new QVBoxLayout(form);
    f->setContentsMargins(16, 12, 16, 6);
    f->setSpacing(6);
    auto label = new QLabel(t.receiptName(), form);
    f->addWidget(label);
    name_ = new QLineEdit(form);
    name_->setObjectName(QStringLiteral("receiptNameField"));
    name_->setPlaceholderText(QStringLiteral("e.g. Barista Receipt"));
    name_->addAction(icons::icon(icons::Glyph::Receipt, widgets::brandGreen(), 18), QLineEdit::LeadingPosition);
    f->addWidget(name_);
    count_ = new QLabel(form);
    count_->setObjectName(QStringLiteral("selectionCount"));
    count_->setStyleSheet(QStringLiteral("color: %1; font-weight: 500;").arg(widgets::brandGreen().name()));
    f->addWidget(count_);
    column->addWidget(form);
    if (isEditing()) {
        name_->setText(receipt_->name.value_or(QString()));
        // Starts from the ids the group already holds, so listings on pages that are not loaded
        // yet stay chosen and are sent again on saving.
        selection_ = receipt_->businessPriceIds();
    }
    refreshCount();

    nlohmann::ordered_json body;
    const auto business = currentBusinessId(this);
    // Without a business the id goes out as an explicit null; the key itself is still in the body.
    body["business_id"] = business ? nlohmann::ordered_json(*business) : nlohmann::ordered_json();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("business_prices/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(body);
    o.perPage = 16;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.emptyText = t.noResultsFound();
    // The row builder and the tick handlers reach the form through this pointer, which turns null
    // when the form is destroyed, so a late call does not touch a dead object.
    QPointer<AddEditCustomReceiptView> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        const auto& listing = items.at(index);
        const auto id = lenient::optIntAt(listing, "id");
        const auto& product = lenient::at(listing, "product");
        const QString title = product.is_object() ? lenient::textAt(product, "name") : QStringLiteral("Unknown");
        auto row = new QWidget;
        row->setObjectName(QStringLiteral("listingRow_%1").arg(id.value_or(0)));
        auto h = new QHBoxLayout(row);
        h->setContentsMargins(16, 4, 16, 4);
        auto check = new QCheckBox(row);
        check->setObjectName(QStringLiteral("listingCheck"));
        // A listing without an id cannot be chosen: its box is disabled here and is not connected
        // further down.
        check->setEnabled(id.has_value());
        // Restores the tick whenever a row is built. It is set before `toggled` is connected, so
        // building a row does not count as a choice.
        check->setChecked(id && self && self->selection_.contains(*id));
        h->addWidget(check);
        auto texts = new QVBoxLayout;
        texts->setSpacing(0);
        // Covers a product whose name comes out empty; a listing with no product object already
        // has this title from above.
        auto name = new QLabel(title.isEmpty() ? QStringLiteral("Unknown") : title, row);
        QFont nf = name->font();
        nf.setBold(true);
        name->setFont(nf);
        texts->addWidget(name);
        const double price = lenient::doubleAt(listing, "price");
        auto priceLabel = new QLabel(MoneyText::figure(price), row);
        priceLabel->setProperty("muted", true);
        texts->addWidget(priceLabel);
        h->addLayout(texts, 1);
        auto photo = new QLabel(row);
        showThumbnail(photo, lenient::textAt(listing, "photo"), 40, icons::Glyph::Box, 20);
        h->addWidget(photo);
        // The row is the context of the connection, so the connection ends with the row. The id is
        // copied into the handler, which does not look at the listing again.
        if (id)
            QObject::connect(check, &QCheckBox::toggled, row, [self, id = *id](bool on) {
                if (self) self->toggle(id, on);
            });
        return row;
    };
    list_ = new PaginateLaravel(o);
    column->addWidget(list_, 1);

    ProceedButton::Options b;
    b.label = isEditing() ? t.save() : t.create();
    b.onTap = [this] { submit(); };
    save_ = new ProceedButton(b, this);
    save_->setObjectName(QStringLiteral("saveCustomReceipt"));
    auto bottom = new QWidget(this);
    auto bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(16, 8, 16, 14);
    bl->addWidget(save_);
    column->addWidget(bottom);
}

// Has to run after each change of `selection_`, as the label does not follow it by itself. One id
// reads "1 product selected"; none or two read "0 products selected" and "2 products selected".
void AddEditCustomReceiptView::refreshCount() {
    const auto n = selection_.size();
    count_->setText(QStringLiteral("\u2714 %1 %2 selected").arg(n).arg(n == 1 ? QStringLiteral("product") : QStringLiteral("products")));
}

// An id is added only when it is not there yet, so switching the same one on twice keeps a single
// copy. New ids go to the end: ticking 7, 3 and 9 and then unticking 3 leaves 7, 9, and ticking 3
// again gives 7, 9, 3.
void AddEditCustomReceiptView::toggle(int64_t businessPriceId, bool on) {
    if (on && !selection_.contains(businessPriceId)) selection_.append(businessPriceId);
    if (!on) selection_.removeAll(businessPriceId);
    refreshCount();
}

void AddEditCustomReceiptView::setName(const QString& name) { name_->setText(name); }

void AddEditCustomReceiptView::submit() {
    if (busy_) return CommunicationServices::showInfoToast(QStringLiteral("Processing. Please wait.."));
    // Trimmed before the check, so a name of spaces alone counts as empty, and the trimmed text is
    // what gets saved.
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) return FieldNeedsValue::refuse(name_, QStringLiteral("Please enter a receipt name"));
    if (selection_.isEmpty()) return CommunicationServices::showErrorToast(QStringLiteral("Please select at least one product"));
    // Set only after the checks, so a refused form can be corrected and sent again at once. From
    // here on, each way out has to reset both the flag and the button, or the form would stay
    // locked.
    busy_ = true;
    save_->setBusy(true);
    QPointer<AddEditCustomReceiptView> self(this);
    // Taken by value into the callback, which uses it only to choose the words of the success
    // message.
    const bool editing = isEditing();
    auto done = [self, editing](const std::optional<CustomReceipt>& saved, const QString& error) {
        if (!self) return;
        self->busy_ = false;
        self->save_->setBusy(false);
        if (saved) {
            // The cached groups are from before this save. Emptying the cache makes the next
            // lookup ask the back end, so printing picks up the change.
            CustomReceiptCache::clear();
            CommunicationServices::showSuccessToast(editing ? QStringLiteral("Updated successfully") : QStringLiteral("Created successfully"));
            NavigationService::pop(self, true);
        } else {
            // The form stays open with its name and selection. Another try at a creation passes
            // the same `createKey_` object again.
            CommunicationServices::showErrorToast(error);
        }
    };
    if (editing) {
        CustomReceipt::update(receipt_->id.value_or(0), selection_, name, done, this);
    } else {
        const auto business = currentBusinessId(this);
        // Nothing is sent without a business, so no callback would come to end the busy state; it
        // is taken back here.
        if (!business) {
            busy_ = false;
            save_->setBusy(false);
            return;
        }
        CustomReceipt::create(*business, selection_, name, createKey_, done, this);
    }
}

}  // namespace app
