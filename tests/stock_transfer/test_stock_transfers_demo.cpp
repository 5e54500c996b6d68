// Stock transfers reached as in the running demo: the sample back end, the
// sample shop's menu and a listing's "Stock In".
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_price/ui/shared/listing_actions.h"
#include "business_user/business_user.h"
#include "dashboard/ui/menu_pages.h"
#include "services_and_utils/ui/my_app.h"
#include "sample_backend.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "stock_transfer/ui/select_products_for_transfer_view.h"
#include "stock_transfer/ui/select_transfer_party_view.h"
#include "stock_transfer/ui/single_stock_transfer_card.h"
#include "stock_transfer/ui/stock_in_flow_view.h"
#include "stock_transfer/ui/stock_transfer_detail_view.h"
#include "stock_transfer/ui/stock_transfer_pages.h"
#include "stock_transfer/ui/stock_transfers_list_view.h"
#include "support/fake_connectivity.h"
#include "support/sample_sign_in.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>

namespace test_stock_transfers_demo {

using namespace app;
using testsupport::Json;
using testsupport::waitUntil;

namespace {

using DemoWorld = testsupport::SampleShopRoot;

// findChildren also returns hidden descendants, so cards on a covered or hidden page are filtered
// out here. Each call searches afresh, which lets a waitUntil condition call it repeatedly while
// cards are still arriving. The pointers stay owned by the widget tree.
QList<SingleStockTransferCard*> visibleCards(QWidget* in) {
    QList<SingleStockTransferCard*> out;
    for (auto* c : in->findChildren<SingleStockTransferCard*>())
        if (c->isVisible()) out << c;
    return out;
}

}  // namespace

// Each test builds its own DemoWorld on the stack, so neither depends on what the other did. Only
// the page registrations are shared.
class TestStockTransfersDemo : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test, so the pages are registered by the time a
    // test asks PageFactory for one.
    void initTestCase() {
        registerMenuPages();
        registerStockTransferPages();
    }
    // Runs before each test, so an answer queued by setNextAnswer but never used cannot reach the
    // next one.
    void init() { DialogService::clearAnswers(); }

    // The menu's tile, the four sample transfers, then the pending one from
    // the branch, which waits for the shop's approval.
    void fromTheMenuToThePendingTransfer() {
        DemoWorld w;
        QVERIFY(w.ok);
        NavigationService::push(w.root->pageStack()->at(0), PageFactory::create(pages::kMenuPage, {{"showBackButton", true}}));
        // QVERIFY returns from the test on a timeout, so the lookup on the next line runs only
        // after the tile has been found.
        QVERIFY(waitUntil([&] { return w.shown("menuTile_stockTransfers") != nullptr; }));
        QWidget* tile = w.shown("menuTile_stockTransfers");
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QVERIFY(waitUntil([&] { return w.shown<StockTransfersListView>() != nullptr; }));
        auto list = w.shown<StockTransfersListView>();
        // The view can be shown before its cards exist, hence a second wait. It needs exactly
        // four, so adding or removing a sample transfer makes it time out.
        QVERIFY(waitUntil([&] { return visibleCards(list).size() == 4; }));
        // qWait keeps the event loop running, giving outstanding layout and paint work time to
        // finish before the picture.
        QTest::qWait(100);
        w.shoot("demo_stock_transfers_list");
        SingleStockTransferCard* pending = nullptr;
        // Both the id and the status must match. If transfer 58 is absent or no longer pending,
        // the pointer stays null and the check below stops the test before the click.
        for (auto* c : visibleCards(list))
            if (c->transfer().status == QStringLiteral("pending") && c->transfer().id == 58) pending = c;
        QVERIFY(pending);
        QTest::mouseClick(pending, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(waitUntil([&] { return w.shown<StockTransferDetailView>() != nullptr; }));
        auto detail = w.shown<StockTransferDetailView>();
        // The approve button is looked at only once loading has ended.
        QVERIFY(waitUntil([&] { return !detail->isLoading() && detail->approveButton() != nullptr; }));
        QCOMPARE(detail->findChildren<QWidget*>("transferBatchRow").size(), 2);
        QTest::qWait(100);
        w.shoot("demo_stock_transfer_pending");
    }

    // A listing's "Stock In" from a supplier, up to the review.
    void aListingsStockInReachesTheReview() {
        DemoWorld w;
        QVERIFY(w.ok);
        // The listing is built here from JSON, with product_id and the nested product's id both
        // 203. The result is checked before it is dereferenced for stockIn.
        auto listing = BusinessPrice::fromJson(Json{{"id", 303}, {"product_id", 203}, {"quantity", 60}, {"use_batch_tracking", false},
                                                    {"product", {{"id", 203}, {"name", "Salted crisps 50 g"}}}});
        QVERIFY(listing);
        // Queued before stockIn is called, so the quantity prompt is answered with 12 instead of
        // waiting for a user.
        DialogService::setNextAnswer(QVariantMap{{"action", "confirm"}, {"quantity", 12}});
        ListingActions::stockIn(w.root->pageStack()->at(0), std::make_shared<const BusinessPrice>(*listing), {});
        // The view is looked up again on every poll, and && keeps checkingFranchise from being
        // called while there is none.
        QVERIFY(waitUntil([&] { return w.shown<SelectTransferPartyView>() && !w.shown<SelectTransferPartyView>()->checkingFranchise(); }));
        auto party = w.shown<SelectTransferPartyView>();
        QVERIFY(party->hasFranchise());
        // Loading ends asynchronously. The wait also demands a non-empty list, because front() on
        // an empty one is undefined.
        party->_loadParties("supplier");
        QVERIFY(waitUntil([&] { return !party->loadingParties() && !party->parties().empty(); }));
        party->_selectParty(party->parties().front());
        QVERIFY(waitUntil([&] { return w.shown<SelectProductsForTransferView>() != nullptr; }));
        auto products = w.shown<SelectProductsForTransferView>();
        // The test picks no product itself: the single set has to come from the listing that began
        // the flow, and it must be there before the selection is submitted.
        QVERIFY(waitUntil([&] { return products->selection().setCount() == 1; }));
        products->_submitSelection();
        QVERIFY(waitUntil([&] { return w.shown<StockInFlowView>() && w.shown<StockInFlowView>()->notesField(); }));
        auto flow = w.shown<StockInFlowView>();
        // Ties the review to the party chosen above, so this depends on which supplier the sample
        // data lists first.
        QCOMPARE(flow->findChild<QLabel*>("reviewSourceName")->text(), QString("Kampala Beverages Ltd"));
        flow->notesField()->setPlainText("Morning delivery");
        QTest::qWait(100);
        w.shoot("demo_stock_in_review");
        flow->_submitStockIn();
        QVERIFY(waitUntil([&] { return w.toasts->has(ToastKind::Success, "Stock received and approved successfully"); }));
    }
};

// A Q_OBJECT class declared in a .cpp needs its moc output included at the end of that file, or
// its meta-object code is missing at link time.
TAVU_TEST_MAIN(TestStockTransfersDemo)
}  // namespace test_stock_transfers_demo

#include "test_stock_transfers_demo.moc"
