#pragma once
// Classification of scanned or typed codes: which kind of code a text is,
// whether the scanning place accepts that kind, and the identifier it
// carries. scanAndHandle() runs the whole flow of a scanning place through
// the hooks of a ScanEnvironment, so it stays free of screens and services.

#include "services_and_utils/scanning/customer_card_service.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

class BusinessUser;
class CheckoutCustomer;
class CloudDocuments;
class EntityManagement;

enum class ScanType { productBarcode, customerCard, quickIdentity, gamingSession, orderVerification, devicePairing, unknown };

enum class ScanContext { sales, products, dashboard, addEmployee, gaming, kitchen, devicePairing, general };

// "product barcode", "customer card", "identity QR code", ...
QString scanTypeDisplayName(ScanType type);
// The kinds a place accepts, in order.
QList<ScanType> acceptedScanTypes(ScanContext context);

struct ScanResult {
    ScanType type = ScanType::unknown;
    QString rawValue;
    bool isAllowed = false;
    std::optional<QString> errorMessage;
    std::optional<QString> username;  // customer card
    std::optional<int64_t> userId;    // quick identity
    std::optional<QString> qrcodeId;  // quick identity
    std::optional<int64_t> sessionId; // gaming session
    std::optional<int64_t> orderId;   // order code

    // "Unknown QR code format".
    static ScanResult unknown(const QString& rawValue);
    static ScanResult notAllowed(ScanType type, const QString& rawValue, const QString& message);
};

enum class ScanToast { error, success, warning, info };
enum class ScanValidation { valid, invalid, error };

// What the flow needs from the interface and the services. Hooks left empty
// count as "nothing there": no dialog text, no answer, the screen still open.
struct ScanEnvironment {
    using Json = nlohmann::ordered_json;
    // status, decoded body, and the failure text when the request broke.
    using Reply = std::function<void(const ApiResponse& answer)>;

    // The code-entry dialog: the submitted text, trimmed, or nullopt.
    std::function<void(const QString& title, std::function<void(std::optional<QString>)>)> openScanner;
    std::function<void(ScanToast, const QString& text)> showToast;
    // The localized text of `key`; `english` when unset.
    std::function<QString(const char* key, const QString& english)> localized;
    std::function<bool()> isScreenOpen;
    std::function<std::optional<int64_t>()> currentBusinessId;
    // The REST client.
    std::function<void(const QString& path, const Json& body, Reply)> post;

    // Product barcodes: add the listing to the cart; open the product and
    // price form for a product the business has not priced, until it closes.
    std::function<void(const Json& businessPrice)> addListingToCart;
    std::function<void(const Json& product, std::function<void()> closed)> openPriceForm;

    // Customer cards.
    std::function<void()> playInfoSound;
    std::function<void(const QString& username, std::function<void(const CustomerLookupResult&)>)> lookupCustomerByUsername;
    // Sheets: `action` runs after the sheet closed on its button; `closed`
    // once the sheet is gone either way.
    std::function<void(std::shared_ptr<const BusinessUser>, std::function<void()> action, std::function<void()> closed)>
        showExistingCustomerSheet;
    std::function<void(const Json& userData, std::function<void()> action, std::function<void()> closed)>
        showAddNewCustomerConfirmation;
    std::function<void(int64_t userId, std::function<void(std::shared_ptr<const BusinessUser>)>)> createCustomerFromUser;
    CheckoutCustomer* checkoutCustomer = nullptr;

    // Quick identity: the code's cloud document (nullptr when it does not
    // exist), its deletion, and the person's page.
    std::function<void(const QString& qrcodeId, std::function<void(std::shared_ptr<const Json> document, const QString& failure)>)>
        readQrCodeEntry;
    std::function<void(const QString& qrcodeId, std::function<void(const QString& failure)>)> deleteQrCodeEntry;
    std::function<void(int64_t userId)> openPersonDetails;

    // Gaming sessions and order codes: {"valid", "is_today", "session" or
    // "order", "message"}, or a failure text.
    std::function<void(int64_t sessionId, int64_t businessId, std::function<void(const Json& result, const QString& failure)>)>
        validateSession;
    std::function<void(int64_t orderId, int64_t businessId, std::function<void(const Json& result, const QString& failure)>)>
        validateOrder;
    std::function<void()> showLoading;
    std::function<void()> hideLoading;
    std::function<void(ScanValidation, const Json& session, bool isToday, const QString& message)> showSessionResult;
    std::function<void(ScanValidation, const Json& order, const QString& message)> showOrderResult;
};

struct ScanOptions {
    bool addCustomerToOrder = false;
    bool addProductToCart = false;
    std::function<void(std::shared_ptr<const BusinessUser>)> onCustomerFound;
    std::function<void(const nlohmann::ordered_json& businessPrice)> onProductFound;
    std::function<void(const QString& barcode)> onProductNotFound;
};

class UnifiedScanService {
public:
    static ScanType detectType(const QString& text);
    static ScanResult parseScanResult(const QString& text, ScanContext context);
    // "a product barcode", "a identity QR code or customer card", "any code".
    static QString expectedTypesMessage(ScanContext context);

    // Opens the dialog, classifies the text and runs the default handler of
    // its kind; `done` once the flow, handler included, has finished.
    static void scanAndHandle(const ScanEnvironment& env, ScanContext context, const QString& title,
                              ScanOptions options = {}, std::function<void()> done = {});
    // The hooks that the application's services fill: toasts, texts, the
    // current business, the REST client, the info sound, customer-card
    // look-up and creation, the quick identity documents (`documents`
    // defaults to the application's store) and the session and order checks.
    // While `screen` is given, the flow treats its destruction as the screen
    // closing. Screens add the dialog, sheets, pages and the cart.
    static ScanEnvironment serviceEnvironment(EntityManagement* entity, CheckoutCustomer* checkoutCustomer,
                                              QObject* screen = nullptr, CloudDocuments* documents = nullptr);
    // The default handling of one classified, allowed result.
    static void handleResult(const ScanEnvironment& env, const ScanResult& result, ScanOptions options,
                             std::function<void()> done);
};

}  // namespace app
