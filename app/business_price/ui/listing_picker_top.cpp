/*
 * Brings the ways of picking a listing to one callback. Search hits and scanned listings are both
 * read with BusinessPrice::fromJson and handed to found_ as shared, read-only objects; data that
 * cannot be read is dropped without a message. A code without a listing goes to notFound, which
 * passes refreshList_ along. The callbacks hold a QPointer, as the picker may be closed while the
 * search or scan is still open.
 */
#include "business_price/ui/listing_picker_top.h"

#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "checkout/models/checkout_customer.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "products/product_model.h"
#include "products/ui/shared/product_lookup.h"
#include "search/ui/search_utils.h"
#include "widgets/scan/customer_card_sheets.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

// found must hold a callable: search and scan invoke it without testing it, and an empty
// std::function throws when called.
ListingPickerTop::ListingPickerTop(Found found, std::function<void()> refreshList, QWidget* trailing, QWidget* parent)
    : QWidget(parent), found_(std::move(found)), refreshList_(std::move(refreshList)) {
    setObjectName(QStringLiteral("listingPickerTop"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().selectAnOption();
    bar.trailing = trailing;
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));
    auto row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    search_ = new QPushButton(icons::icon(icons::Glyph::Search, widgets::brandGreen(), 18), translation().search(), this);
    search_->setObjectName(QStringLiteral("pickerSearch"));
    scan_ = new QPushButton(icons::icon(icons::Glyph::QrScanner, widgets::brandGreen(), 18), translation().scan(), this);
    scan_->setObjectName(QStringLiteral("pickerScan"));
    for (QPushButton* b : {search_, scan_}) {
        b->setProperty("outlined", true);
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b, 1);
    }
    connect(search_, &QPushButton::clicked, this, &ListingPickerTop::search);
    connect(scan_, &QPushButton::clicked, this, &ListingPickerTop::scan);
    column->addLayout(row);
    auto line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(line);
}

void ListingPickerTop::search() {
    QPointer<ListingPickerTop> self(this);
    openSearchPageForSelection(
        this, {QStringLiteral("business_price")},
        [self](std::optional<SearchResult> hit) {
            // No hit means nothing was chosen, so the picker stays as it was.
            if (!self || !hit) return;
            if (auto listing = BusinessPrice::fromJson(hit->raw())) self->found_(std::make_shared<const BusinessPrice>(*listing));
        },
        translation().search());
}

void ListingPickerTop::scan() {
    MyApp* root = MyApp::of(this);
    // Without an app root both holders are passed as null.
    ScanEnvironment env = UnifiedScanService::serviceEnvironment(root ? root->holder<EntityManagement>() : nullptr,
                                                                 root ? root->holder<CheckoutCustomer>() : nullptr, this);
    attachScanScreens(env, this);
    QPointer<ListingPickerTop> self(this);
    // Assigned after attachScanScreens so that this version is the one in force. If the picker is
    // gone, closed still runs, at once, so whoever waits for the form to end is not left waiting.
    env.openPriceForm = [self](const nlohmann::ordered_json& product, std::function<void()> closed) {
        if (!self) return closed();
        const auto p = ProductModel::fromJson(product);
        // A product that cannot be read still opens the form, without an id. The small lambda
        // drops the form's bool because closed takes no argument.
        ProductLookup::openPriceForm(self, p ? p->id : std::nullopt, std::nullopt, [closed](bool) { closed(); });
    };
    ScanOptions options;
    options.onProductFound = [self](const nlohmann::ordered_json& listing) {
        if (!self) return;
        // The listing is copied into its own shared object, so the receiver can keep it after the
        // scan's JSON is gone.
        if (auto l = BusinessPrice::fromJson(listing)) self->found_(std::make_shared<const BusinessPrice>(*l));
    };
    // Goes through the member rather than straight to ProductLookup, so a scanned code and a
    // direct call to notFound take the same path.
    options.onProductNotFound = [self](const QString& code) {
        if (self) self->notFound(code);
    };
    UnifiedScanService::scanAndHandle(env, ScanContext::products, translation().scan(), options);
}

void ListingPickerTop::notFound(const QString& code) {
    ProductLookup::notFound(this, code, refreshList_);
}

}  // namespace app
