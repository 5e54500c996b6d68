#pragma once
// A small local back end for trying the program without a real one: the
// REST routes and the cloud sign-in routes that the landed screens use, with
// one sample account and one sample shop (a few categories and listings).
// What the program creates (products, prices, categories, orders, held
// receipts, sign-ins) is kept and answered in the lists, and with a state
// file it survives a restart. Built on the loopback fakes of the tests; they
// listen on 127.0.0.1.

#include "support/fake_backend.h"
#include "support/fake_cloud.h"
#include "support/fake_storage.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <vector>

#include <nlohmann/json.hpp>

namespace demo {

// A number of a record, also when written as text (0 when missing).
double sampleNumber(const nlohmann::ordered_json& record, const char* key);

// A calendar date of a record (an expiry, say): the date the text is
// written with, whatever its time and zone; invalid when missing.
QDate sampleCalendarDate(const nlohmann::ordered_json& record, const char* key);

// Two reference contacts of each sample customer (0 to 2).
nlohmann::ordered_json samplePeopleReferees(int i);

// A mobile-money payment the sample back end started: its status answers
// "pending" twice, then "successful" with what `settle` gives (run once, on
// the first successful answer). The payment's id (sample_payment_status.cpp).
int startSamplePayment(std::function<nlohmann::ordered_json()> settle);
// How the sample back end ends a card payment.
enum class CardOutcome { successful, failed, never };
std::optional<CardOutcome> cardOutcomeOf(const QString& name);  // "successful", "failed", "never"
// A card payment: "pending" for `delayMs`, then its outcome; `settle` runs
// on its first successful answer, `failed` on its first failed one.
int startSampleCardPayment(CardOutcome outcome, int delayMs, std::function<nlohmann::ordered_json()> settle,
                           std::function<void()> failed);
// The colour of the index-th slice of a sample chart, no two alike.
std::string sampleChartColour(int index);

// The id the next started payment takes; a restart goes on from the one kept,
// so a new payment never takes the id of one started before.
int nextSamplePaymentId();
void continueSamplePaymentsFrom(int id);

class SampleBackend : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // The sample account's sign-in.
    static constexpr const char* kEmail = "owner@sample-shop.example";
    static constexpr const char* kPassword = "sample123";
    static constexpr const char* kCode = "123456";  // every e-mailed or texted code
    static constexpr const char* kPhone = "+256700123456";  // "0700123456" with Uganda selected
    // The sample shop's customers (members 900 on, users 800 on, wallets 60 on).
    static constexpr int kSampleCustomerCount = 3;

    // The "payments/summary" answer over these payments: the paid ones added
    // to the totals, each by the kind the program files it under (an order's
    // payment, a deposit, a deduction), and counted as the payments of those
    // totals, so the count beside the total is the total's own.
    static Json paymentsSummary(const Json& payments);

    explicit SampleBackend(QObject* parent = nullptr);
    // Listens on `port` (REST), port + 1 (cloud sign-in) and port + 2
    // (stored pictures); 0 takes the ports of the state file, else free ones.
    bool start(quint16 port = 0);
    quint16 port() const { return rest_.port(); }

    // Keeps everything in `path`: read now when the file exists (false with
    // `error` when it cannot be read), written after each change.
    bool useStateFile(const QString& path, QString* error);
    // Writes the state file now (done on its own after each change).
    bool saveState(QString* error = nullptr);

    QString restOrigin() const { return rest_.origin(); }
    // "NAME=value" lines that point the program at this back end.
    QStringList environment() const;
    // What to print for a person trying the program.
    QString signInHelp() const;

    testsupport::FakeBackend& rest() { return rest_; }
    // How card payments end, and how long they stay pending first. A card
    // started while they never end takes the next outcome set, at once.
    static constexpr int kCardDelayMs = 3000;
    void setCardOutcome(CardOutcome outcome, int delayMs = kCardDelayMs) {
        cardOutcome_ = outcome;
        cardDelayMs_ = delayMs;
    }
    testsupport::FakeCloud& cloud() { return cloud_; }

Q_SIGNALS:
    // A request answered: its status and, for a refusal, the answer's "message".
    void requestSeen(const QString& method, const QString& path, int status, const QString& message);

private:
    struct Item {
        std::string name, barcode, description;
        int category = -1;  // index of the shop's categories, -1 for none
        double price = 0, discountedPrice = 0, stock = 0;
        bool isDiscounted = false, trackInventory = true, deleted = false;
        bool useBatchTracking = false;  // sold from its stock batches
        std::string unit = "Pieces";
        std::string createdAt;  // the listing's "created_at", when known
    };
    // The listings of the shop in the order a list body's "sort_by" and
    // "sort_direction" ask (as made when it names none).
    QList<int> sortedItems(const Json& body) const;
    struct Account {
        int id = 0;
        QString name, email, phone, password;
        bool ownsSampleShop = false;
    };
    using Canned = testsupport::CannedResponse;
    using Request = testsupport::RecordedRequest;

    void addRoutes();
    // A business's home figures, worked out from its own records when asked:
    // "products", "categories", "customers", "employees", "services",
    // "subscriptions". Each sample business registers its own.
    QHash<int, std::function<Json()>> homeFigures_;
    // What another sample business lists in "business_prices/list" (the
    // salon's services), by business id.
    QHash<int, std::function<Json()>> listingsOf_;
    void addHomeFigureRoutes();
    // The reports' routes and the paged order list over the shop's week
    // (sample_reports.cpp).
    void addReportRoutes();
    void addOrderRoutes();
    // The customers report, the payments summary and the sample customers'
    // pictures (sample_customer_reports.cpp).
    void addCustomerReportRoutes();
    // The expenses report's categories and expenses (sample_expenses.cpp).
    void addExpenseRoutes();
    // The warehouse and the inventory alerts (sample_warehouse.cpp).
    void addWarehouseRoutes();
    // The shop's stock transfers and what the stock-in flow offers (sample_stock_transfers.cpp).
    void addStockTransferRoutes();
    // The expenses screen: overview, list, categories and their changes.
    void addExpenseScreenRoutes();
    // The custom orders of the module (sample_custom_orders.cpp).
    void addCustomOrderRoutes();
    // The end-of-day report and the dashboard's same-day summary
    // (sample_end_of_day.cpp).
    void addEndOfDayRoutes();
    // A business's day ("business_id" as text), from its own orders.
    Json endOfDay(const QDate& day, const std::string& business) const;
    // The orders a list's filter keeps, from those the back end holds: made
    // in the program (newest first), then the shop's week (sample_reports.cpp).
    QList<Json> ordersMatching(const Json& filter) const;
    // The week's orders changed in the program (paid, given a status), by
    // id; and the week's order of an id to change, kept from then on.
    std::map<std::string, Json> weekEdits_;
    Json* weekOrder(const std::string& id);
    // The owner's notifications and their unread count, and the sample
    // salon's appointments (sample_notifications.cpp).
    void addNotificationRoutes();
    Json salonMembershipJson(const Account& a) const;
    QList<Json> notifications_;
    QList<Json> appointments_;
    // The sales leads with their engagements and the reminders (sample_sales_leads.cpp).
    void addSalesLeadsRoutes();
    // The sample landlord's properties, tenancies, invoices and dashboard
    // (sample_real_estate.cpp), and the account's membership of it.
    void addRealEstateRoutes();
    Json estateMembershipJson(const Account& a) const;
    // The sample golf club: its members with cards, the day's check-ins and
    // their history, and the check of a scanned session code
    // (sample_gaming.cpp), and the account's membership of it.
    void addGamingRoutes();
    void addCheckInPayments(std::shared_ptr<QList<Json>> sessions);
    // The wizard's types and user-name check, a business created, a setting
    // or the profile saved, and feedback (sample_business.cpp).
    void addBusinessRoutes();
    // Deleting a business made here, by the account that made it.
    void addBusinessDeleteRoute(int id);
    // The account's memberships with every saved setting and edit applied.
    Json membershipsOf(const Account& a) const;
    // A business as answered: its saved settings and edits over its record.
    Json withBusinessEdits(Json business) const;
    // The business of the account a body's "business_id" names.
    std::optional<Json> businessOf(const Account& a, const Json& body) const;
    Json businessState() const;
    void restoreBusinessState(const Json& state);
    QList<Json> createdBusinesses_;
    QHash<int, Json> businessEdits_;  // by business id, key -> value
    QList<Json> suggestions_;
    int nextBusinessId_ = 100;
    // The status of every payment started with startSamplePayment, for the
    // ids from `from` on.
    void addPaymentStatusRoutes(int from);
    Json golfMembershipJson(const Account& a) const;
    // A club member's person page ("business_users/get_this_user"), when the
    // body names one of the club's members.
    static std::optional<Json> golfPersonJson(const Json& body);
    // The item a listing ("business_price_id", from 300) or product (from
    // 200) id of the body names, or -1.
    int itemOf(const Json& body, const char* key, int base) const;
    // A sale line naming a listing deleted since it was listed.
    bool deletedListing(const Json& line) const;
    // A created or edited product and price from the price form's body.
    Canned saveProductAndPrice(const Request& r);
    // A sale's order: its lines (stock taken), customers and, when paid at
    // once (cash, wallet, external), its payment; a wallet sale takes its
    // customers' shares off their wallets.
    // The order is `by`'s, its creator.
    Json orderFromBody(const Json& body, const Account& by);
    Json* orderById(const std::string& id);
    static Json paymentMethodJson(const std::string& slug);
    static void markOrderPaid(Json& order, const std::string& slug);
    // The payment `ask` names ("payment_method_slug", a card's keys, else
    // mobile money) started for `order`; a recorded one pays it at once.
    // `kept`: the order is one of the program's, changed by the payment.
    Canned payOrder(Json& order, const Json& ask, bool kept = true);
    static QList<QPair<int64_t, double>> customerShares(const Json& body);
    // Why a wallet sale cannot be paid (no customer, a blocked wallet, too
    // little on it), or none.
    std::optional<std::string> walletRefusal(const Json& body) const;
    // A sample customer (0 to 2) with the wallet's balance as it stands.
    Json customerJson(int index) const;
    Json state() const;
    void restoreState(const Json& state);
    void scheduleSave();
    // A route that needs a bearer token of a signed-in account.
    void onSignedIn(const QString& method, const QString& path,
                    std::function<Canned(const Account&, const Request&)> handler);
    Canned signedIn(const Account& a);
    Account* byEmail(const QString& email);
    Account* byPhone(const QString& phone);
    Json userJson(const Account& a) const;
    Json businessJson() const;
    // The shop's second branch, a franchise member of the shop.
    Json branchJson() const;
    Json membershipJson(const Account& a) const;
    Json branchMembershipJson(const Account& a) const;
    // The module store's offer, and the modules the shop has installed.
    Json moduleJson(int index) const;
    Json moduleCategoryJson(int index) const;
    Json listingJson(int index) const;
    Json productJson(int index) const;
    // The shop's categories: the built-in ones, then those added in the program.
    Json categoryJson(int index) const;
    int categoryCount() const;
    Json supplierJson(int index) const;
    QString storageLink(const QString& path) const;

    std::vector<Item> items_;  // ids by index: listing 300 + i, product 200 + i
    // The printed groups of listings (custom receipts), any business.
    QList<Json> customReceipts_;
    int nextCustomReceiptId_ = 2;
    // The packs listings are also sold by, any listing ("business_price_id").
    QList<Json> bundles_;
    int nextBundleId_ = 900;
    QList<Json> orders_;       // made in the program, newest first
    int nextOrderId_ = 6000;
    QString stateFile_;
    quint16 cloudPort_ = 0, storagePort_ = 0, restPort_ = 0;  // from the state file
    bool saveQueued_ = false;

    testsupport::FakeBackend rest_;
    testsupport::FakeCloud cloud_;
    testsupport::FakeStorage storage_{&cloud_};  // uploaded pictures
    QList<Account> accounts_;
    QHash<QString, int> bearers_;  // token -> account id
    int nextOtpId_ = 7000;
    QList<int> installedModules_;
    QStringList addedCategories_;
    QList<Json> suppliers_;     // added or edited in the program
    QList<Json> batches_;       // stock batches, any listing
    int nextBatchId_ = 4000;
    // Paired desk terminals: their records, and each terminal account's
    // token -> device uuid.
    QList<Json> devices_;
    QList<Json> operators_;  // till operators, any business
    int nextOperatorId_ = 1;
    QHash<QString, QString> terminalTokens_;
    // Held receipts parked in the program, newest first.
    void addSellingRoutes();
    // Stock takes (their own block at the end of sample_backend.cpp): the records, their
    // participants and the counts received, by sync id.
    void addStockTakeRoutes();
    // The counted "Quarter end" and the review routes (sample_stock_take_review.cpp).
    void addStockTakeReviewRoutes();
    Json stockTakeJson(const Json& record) const;
    QList<Json> stockTakes_;
    QHash<int, QList<Json>> stockTakeParticipants_;
    QHash<int, QList<Json>> stockTakeCounts_;
    QSet<QString> countedSyncIds_;
    // The adjustments of every stock take under review; a count finished in
    // the program adds one per count that differs from the system's stock.
    std::shared_ptr<QList<Json>> stockTakeAdjustments_ = std::make_shared<QList<Json>>();
    int nextAdjustmentId_ = 9200;
    int nextStockTakeId_ = 7000;
    QList<Json> heldReceipts_;
    int nextHeldReceiptId_ = 5000;
    // Card payments and the ledger (sample_card_routes.cpp): saved cards,
    // the fee, the card road of "orders/create", the payments and the
    // business wallet.
    void addCardRoutes();
    // The person page's customers, wallets and the own profile (sample_people.cpp),
    // with what the edit form saved and when each may get the app link again,
    // by member id.
    void addPeopleRoutes();
    QHash<int, Json> customerEdits_;
    QHash<int, QDateTime> downloadLinkNextAt_;
    // The card road of "orders/create": an answer for a card sale, else none.
    std::optional<testsupport::CannedResponse> cardSale(const testsupport::RecordedRequest& r, const Account& by);
    // A sample business's own wallet; null for a business without one.
    Json businessWalletJson(int businessId = 1) const;
    Json samplePaymentJson(int index) const;
    // The shop's payments that a "payments/list" or "payments/summary" body keeps.
    Json samplePayments(const Json& filters) const;
    CardOutcome cardOutcome_ = CardOutcome::successful;
    int cardDelayMs_ = kCardDelayMs;
    // The wallets that "wallets/update" changes (sample_wallets.cpp): the
    // three customers' and the shop's own, by wallet id, and each account's
    // default payment phone.
    void addWalletRoutes();
    Json sampleWallet(int walletId) const;
    QHash<int, Json> wallets_;
    // Deposits on and reductions of the wallets, each a payment of the list
    // (its "id", from kFirstWalletMovePaymentId): the local day ("day"), the
    // time ("at"), the signed amount ("amount"), who made it ("by", "by_id"),
    // the wallet ("wallet_id", "user_id": none for the shop's own) and the
    // payment's "status".
    QList<Json> walletMoves_;
    static constexpr int kFirstWalletMovePaymentId = 30000;
    Json walletMove(const Account& by, int walletId, const Json& wallet, double amount, const char* status) const;
    // A wallet move as the payment list gives it.
    Json walletMovePayment(const Json& move) const;
    QHash<int, QString> defaultPaymentPhones_;
    // The procurement business and its market categories (sample_procurement.cpp).
    static constexpr int kSuppliesBusinessId = 5;
    Json suppliesJson() const;
    Json suppliesMembershipJson(const Account& a) const;
    void seedMarketCategories();
    void addProcurementRoutes();
    QList<Json> marketCategories_;
    int nextMarketCategoryId_ = 1;
    // Its documents of the eleven kinds and the approval tasks
    // (sample_procurement_documents.cpp).
    void addProcurementDocumentRoutes();
    std::shared_ptr<struct ProcurementDocumentStore> documents_;
    // "invoices/<id>/record-payment" over the store's invoices (sample_procurement_invoices.cpp).
    void addInvoicePaymentRoutes(std::shared_ptr<QList<Json>> invoices);
    // Its document library, the files in the sample storage (sample_procurement_library.cpp).
    void addProcurementLibraryRoutes();
    // An item as answered (its file's link from the storage), and the items
    // linked to one document, as its "library_items" ("purchase-orders", 1).
    Json libraryItemAnswer(Json item) const;
    Json libraryItemsOf(const QString& resource, int64_t documentId) const;
    QList<Json> libraryItems_;
    int nextLibraryItemId_ = 1;
    // Its procurement customers (sample_procurement_customers.cpp); the
    // documents embed a customer by id as {"id", "business_id", "name"}.
    void addProcurementCustomerRoutes();
    Json procurementCustomerEmbed(int64_t id) const;
    std::shared_ptr<struct ProcurementCustomerStore> procurementCustomers_;
};

// The sample procurement customer of a party name (sample_procurement_customers.cpp).
int sampleProcurementCustomerIdOf(const std::string& name);

}  // namespace demo
