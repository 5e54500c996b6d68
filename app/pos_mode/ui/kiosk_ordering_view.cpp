/*
 * Prepares a till for one business and switches between three stacked pages: loading, business
 * missing, and selling. _loadBusinessAndSetContext() makes that choice, called by the constructor
 * and again by the "Try again" button. On success it fills the application-wide holders with an
 * empty cart, the business and a made-up selling-only member before it creates the selling page,
 * so that page starts with them in place.
 */
#include "pos_mode/ui/kiosk_ordering_view.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "offline/database/database_helper.h"
#include "pos_mode/ui/device_disconnection_handler.h"
#include "users/user_role.h"
#include "widgets/loading_widget.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

namespace kiosk_ordering_view {
const QColor kBrandGreen(0x00, 0xAD, 0x30);
}

// The first page added to a QStackedLayout becomes the current one, so loading is the starting
// page. Both fixed pages must be in the stack before the load at the end, which may switch to the
// missing page at once.
KioskOrderingView::KioskOrderingView(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId), disconnection_(new DeviceDisconnectionHandler(this)) {
    setObjectName(QStringLiteral("KioskOrderingView"));
    stack_ = new QStackedLayout(this);
    loadingPage_ = new QWidget(this);
    loadingPage_->setObjectName(QStringLiteral("kioskLoading"));
    // A plain child widget does not fill its own background; without this the green set in the
    // palette would not be painted.
    loadingPage_->setAutoFillBackground(true);
    QPalette p = loadingPage_->palette();
    p.setColor(QPalette::Window, kiosk_ordering_view::kBrandGreen);
    loadingPage_->setPalette(p);
    auto lcol = new QVBoxLayout(loadingPage_);
    lcol->addWidget(new LoadingWidget(Qt::white, loadingPage_), 0, Qt::AlignCenter);
    stack_->addWidget(loadingPage_);

    missingPage_ = new QWidget(this);
    auto mcol = new QVBoxLayout(missingPage_);
    mcol->addStretch(1);
    auto text = new QLabel(QStringLiteral("This business is not available on this terminal"), missingPage_);
    text->setObjectName(QStringLiteral("kioskMissing"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    mcol->addWidget(text);
    auto again = new QPushButton(QStringLiteral("Try again"), missingPage_);
    again->setObjectName(QStringLiteral("kioskTryAgain"));
    mcol->addWidget(again, 0, Qt::AlignCenter);
    mcol->addStretch(1);
    stack_->addWidget(missingPage_);
    connect(again, &QPushButton::clicked, this, &KioskOrderingView::_loadBusinessAndSetContext);

    // Started once, ahead of the load, so it runs even when the business is missing, and "Try
    // again" does not start it a second time.
    disconnection_->startHeartbeat();
    _loadBusinessAndSetContext();
}

// Builds a new member in memory on each call and stores it nowhere. The role's own permission list
// is empty; the single right to sell sits on the member.
std::shared_ptr<const BusinessUser> KioskOrderingView::kioskMembership(int64_t businessId,
                                                                     std::shared_ptr<const Business> business) {
    auto member = std::make_shared<BusinessUser>();
    member->businessId = businessId;
    // A customer-facing screen: it may sell and nothing else.
    member->role = std::make_shared<UserRole>(std::nullopt, QStringLiteral("Kiosk"), QStringLiteral("kiosk"), true,
                                              QList<BusinessUserPermission>{});
    member->business = std::move(business);
    BusinessUserPermission sell;
    sell.name = QStringLiteral("can_make_sale");
    sell.slug = QStringLiteral("can_make_sale");
    member->permissions = {sell};
    member->name = QStringLiteral("Kiosk");
    member->isFranchiseMember = false;
    member->isSynced = true;
    return member;
}

// A failed read, an absent row and a row that gives no Business all end on the missing page; only
// the failed read is logged.
void KioskOrderingView::_loadBusinessAndSetContext() {
    const auto row = DatabaseHelper::instance().getBusiness(businessId_);
    if (!row.ok()) qDebug().noquote() << QStringLiteral("Failed to load kiosk business data: ") + row.error;
    std::optional<Business> business = row.ok() && row.value ? Business::fromJson(*row.value) : std::nullopt;
    if (!business) {
        missing_ = true;
        stack_->setCurrentWidget(missingPage_);
        return;
    }
    missing_ = false;
    // The entity holder and the membership share this one read-only object, so they cannot hold
    // differing copies.
    auto shared = std::make_shared<const Business>(*business);
    if (MyApp* root = MyApp::of(this)) {
        // Cart and customer are emptied before the business is set, so nothing from an earlier
        // sale is carried into it.
        root->holder<CheckoutItems>()->clear(true);
        root->holder<CheckoutCustomer>()->clear();
        auto* entities = root->holder<EntityManagement>();
        entities->editBusinessModel(shared, true);
        entities->editBusinessUserModel(kioskMembership(businessId_, shared), false);
    }
    loading_ = false;
    // The page is made on the first successful load and reused afterwards. If the first load fails
    // and a retry succeeds, the retry creates it; a further load only shows it again.
    if (!sale_) {
        // The selling screen is checkout's page, opened by its name.
        sale_ = PageFactory::create(pages::kMakeASaleView, {{"showTopBar", false}, {"kiosk", true}});
        stack_->addWidget(sale_);
    }
    stack_->setCurrentWidget(sale_);
}

void KioskOrderingView::keyPressEvent(QKeyEvent* event) {
    // The kiosk never goes back to the page beneath.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Accepting the event stops Qt from passing it on to the parent widget, where it could
        // still act as a step back.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace app
