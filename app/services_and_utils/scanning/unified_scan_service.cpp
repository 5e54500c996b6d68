/*
 * Turns a scanned text into an action on the calling screen. scanAndHandle opens the scanner,
 * parseScanResult classifies the text and checks it against the screen's context, and handleResult
 * passes the result to the handler for its type. The handlers reach the server, the cloud store
 * and the sheets through optional functions in ScanEnvironment, most of which serviceEnvironment
 * fills with the real services. They share a const copy of that environment, because answers
 * arrive after the starting call has returned. Their branches end in finish, so a caller waiting
 * on done is released after a failure too.
 */
#include "services_and_utils/scanning/unified_scan_service.h"

#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "services_and_utils/cloud/cloud_documents.h"
#include "services_and_utils/support/communication_services.h"
#include "embedding/json_values.h"
#include "gaming_session/models/gaming_session_model.h"
#include "order/models/order_model.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/scanning/quick_identity_qr_service.h"
#include "services_and_utils/support/record_reader.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {
namespace {

using Env = std::shared_ptr<const ScanEnvironment>;
using Done = std::function<void()>;

// Shown both for a code with unusable fields and for one whose document does not vouch for the
// person, so the two cases look alike to the user.
const QString kInvalidIdentityCode = QStringLiteral("This identity QR code is not valid. Please ask for a new one.");

void finish(const Done& done) {
    if (done) done();
}

void toast(const Env& env, ScanToast kind, const QString& text) {
    if (env->showToast) env->showToast(kind, text);
}

QString localized(const Env& env, const char* key, const QString& english) {
    return env->localized ? env->localized(key, english) : english;
}

// An environment without isScreenOpen counts as open, so a caller that has no screen to track
// still gets the full flow.
bool screenOpen(const Env& env) { return !env->isScreenOpen || env->isScreenOpen(); }

std::optional<int64_t> businessId(const Env& env) {
    return env->currentBusinessId ? env->currentBusinessId() : std::nullopt;
}

// A JSON object decoded from a scanned text, or a discarded value.
Json decodeCode(const QString& text) {
    const std::string utf8 = text.toStdString();
    // Too deep a nesting gives the same discarded value as a failed parse, so callers need one
    // test for both.
    if (embedding::jsonNestedDeeperThan(utf8)) return Json(Json::value_t::discarded);
    return Json::parse(utf8, nullptr, false);
}

// The member "id" read as a whole decimal number (absent: the empty text).
std::optional<int64_t> codeId(const QString& text) {
    const Json code = decodeCode(text);
    const Json& id = lenient::at(code, "id");
    // A missing or null id gives nullopt, which parseScanResult turns into an "Invalid ... QR code
    // format" refusal. For {"type":"order","id":42} the result is 42.
    if (id.is_null()) return std::nullopt;
    return wholeNumber(id);
}

// Asks the server about the barcode and sorts the answer into four outcomes: an error, a listing
// priced for this business, a product without a price here, or nothing found. The order of the
// tests matters, because a listing wins over a bare product when the answer holds both.
void handleProductBarcode(const Env& env, const ScanResult& result, const ScanOptions& options, const Done& done) {
    toast(env, ScanToast::info, localized(env, "identifyingProduct", QStringLiteral("Identifying product...")));
    if (!env->post) {
        toast(env, ScanToast::error, QStringLiteral("Error identifying product: no connection to the server"));
        finish(done);
        return;
    }
    const std::optional<int64_t> business = businessId(env);
    // With no business open, business_id is sent as JSON null and the request still goes out.
    const Json body = {{"barcode", result.rawValue.toStdString()}, {"business_id", business ? Json(*business) : Json()}};
    // Copied because `result` is the caller's reference and may be gone by the time the answer
    // comes.
    const QString barcode = result.rawValue;
    env->post(QStringLiteral("products/identify_barcode"), body,
              [env, options, done, barcode](const ApiResponse& r) {
                  // Only a 200 finds: a 404, another success status (201,
                  // 204) or a 200 without a body found nothing. A refusal,
                  // no answer or a body of the wrong shape is shown as itself.
                  const AnswerReader answer = AnswerReader::record(r);
                  // A 404 passes by the first test. A 200 that does carry a body, but an
                  // unreadable one, fails both inner tests and so goes to the error branch. That
                  // keeps a server fault from being reported as a product that does not exist.
                  const bool foundNothing =
                      answer.notFound() || (!answer.ok() && r.created() && (!r.succeeded() || !r.hasData()));
                  if (!answer.ok() && !foundNothing) {
                      toast(env, ScanToast::error, QStringLiteral("Error identifying product: ") + answer.errorText());
                      finish(done);
                      return;
                  }
                  const Json& data = answer.value();
                  const Json& listing = lenient::at(data, "business_price");
                  const Json& product = lenient::at(data, "product");
                  if (answer.ok() && !listing.is_null()) {
                      // A listing that is present but not an object is an error and not "not
                      // priced": falling through would offer the price form for a product that
                      // already has a listing.
                      if (!listing.is_object()) {
                          toast(env, ScanToast::error, QStringLiteral("Error identifying product: unreadable listing"));
                          finish(done);
                          return;
                      }
                      toast(env, ScanToast::success, QStringLiteral("Product found!"));
                      // The cart gets the listing only when its id reads as a whole number.
                      // onProductFound below is called with the listing in either case.
                      if (options.addProductToCart && wholeNumber(lenient::at(listing, "id")) && env->addListingToCart)
                          env->addListingToCart(listing);
                      if (options.onProductFound) options.onProductFound(listing);
                      finish(done);
                  } else if (answer.ok() && product.is_object()) {
                      toast(env, ScanToast::warning, QStringLiteral("Product found but not priced for your business."));
                      // The price form receives the completion, so done waits until the form
                      // reports back. With the screen closed or no form supplied, the flow ends
                      // here at once.
                      if (screenOpen(env) && env->openPriceForm) env->openPriceForm(product, [done] { finish(done); });
                      else finish(done);
                  } else {
                      // Also reached by a good answer that has neither a listing nor a product
                      // object.
                      toast(env, ScanToast::warning, QStringLiteral("Product not found in system."));
                      if (options.onProductNotFound) options.onProductNotFound(barcode);
                      finish(done);
                  }
              });
}

// Looks the card's user name up and tests the answer in a fixed order: error, not found, existing
// member, registered account. An answer that fits none of them ends the flow without a message.
void handleCustomerCard(const Env& env, const ScanResult& result, const ScanOptions& options, const Done& done) {
    if (env->playInfoSound) env->playInfoSound();
    if (!env->lookupCustomerByUsername) {
        finish(done);
        return;
    }
    env->lookupCustomerByUsername(result.username.value_or(QString()), [env, options, done](const CustomerLookupResult& found) {
        if (found.error) {
            toast(env, ScanToast::error, *found.error);
            finish(done);
        } else if (found.notFound) {
            toast(env, ScanToast::error, localized(env, "userNotFoundInSystem", QStringLiteral("User not found in the system")));
            finish(done);
        } else if (found.isExistingCustomer && found.businessUser) {
            const auto member = found.businessUser;
            // Used with and without the sheet, so onCustomerFound comes before done on both paths.
            // It holds its own shared pointer to the member, which outlives the look-up's answer.
            auto afterSheet = [options, done, member] {
                if (options.onCustomerFound) options.onCustomerFound(member);
                finish(done);
            };
            if (options.addCustomerToOrder && env->showExistingCustomerSheet) {
                // Adding to the order is a separate action given to the sheet; reporting the
                // customer and finishing belong to the closing callback and do not depend on that
                // action.
                env->showExistingCustomerSheet(
                    member, [env, member] { if (env->checkoutCustomer) env->checkoutCustomer->addCustomer(member); },
                    afterSheet);
            } else {
                afterSheet();
            }
        } else if (found.userData) {
            // The user id: the account's, else the "id" the back end sent.
            std::optional<int64_t> userId;
            // The parsed account is preferred, and the raw "id" is read only when there is none.
            // If neither is present, userId stays empty and confirming does nothing.
            if (found.user) userId = found.user->id;
            else if (const Json& id = lenient::at(*found.userData, "id"); !id.is_null())
                userId = wholeNumber(id).value_or(0);
            // Starts the creation but does not finish the flow: done hangs on the sheet's own
            // callback below, so it does not wait for the new member. Work that needs the member
            // belongs in onCustomerFound.
            auto confirm = [env, options, userId] {
                if (!userId || !env->createCustomerFromUser) return;
                env->createCustomerFromUser(*userId, [env, options](std::shared_ptr<const BusinessUser> member) {
                    // No member means the creation was refused or broke; createCustomerFromUser
                    // has already dealt with any message, so nothing is added here.
                    if (!member) return;
                    // The screen is asked again because it may have closed while the creation was
                    // under way.
                    if (options.addCustomerToOrder && screenOpen(env) && env->checkoutCustomer)
                        env->checkoutCustomer->addCustomer(member);
                    if (options.onCustomerFound) options.onCustomerFound(member);
                });
            };
            if (env->showAddNewCustomerConfirmation)
                env->showAddNewCustomerConfirmation(*found.userData, confirm, [done] { finish(done); });
            else
                finish(done);
        } else {
            finish(done);
        }
    });
}

// Last step of a quick identity scan: asks whether the server knows the person for the current
// business, and opens the details only on a good answer. The caller must have checked the code's
// document first, as nothing here looks at it.
void openIdentifiedPerson(const Env& env, int64_t userId, const Done& done) {
    if (!env->post) {
        toast(env, ScanToast::error, localized(env, "userNotFoundInSystem", QStringLiteral("User not found in the system")));
        finish(done);
        return;
    }
    const std::optional<int64_t> business = businessId(env);
    // Both ids travel as text. Business 7 and user 42 give {"business_id":"7","user_id":"42"}, and
    // with no business open the first is an empty text, not null.
    const Json body = {{"business_id", business ? QString::number(*business).toStdString() : std::string()},
                       {"user_id", QString::number(userId).toStdString()}};
    env->post(QStringLiteral("business_users/get_this_user"), body,
              [env, userId, done](const ApiResponse& r) {
                  // Only a 404 says the person is unknown.
                  const AnswerReader answer = AnswerReader::record(r);
                  if (!answer.ok() && !answer.notFound())
                      toast(env, ScanToast::error, QStringLiteral("Error: ") + answer.errorText());
                  else if (!answer.ok() || !screenOpen(env))
                      toast(env, ScanToast::error,
                            localized(env, "userNotFoundInSystem", QStringLiteral("User not found in the system")));
                  else if (env->openPersonDetails)
                      env->openPersonDetails(userId);
                  // The flow ends as soon as the details have been asked for; done does not wait
                  // for them to be closed.
                  finish(done);
              });
}

// A code is honoured only while its cloud document exists, is visible and
// names the same person, so a forged code cannot open someone's record.
void handleQuickIdentity(const Env& env, const ScanResult& result, const Done& done) {
    // userId can be empty even for a well-formed code, since the parser accepts an id that is not
    // a whole number and leaves it out. The document id is checked here as well, before the
    // environment's reader sees it.
    if (!result.userId || !result.qrcodeId || !QuickIdentityQRService::isValidQRCodeId(*result.qrcodeId) ||
        !env->readQrCodeEntry) {
        toast(env, ScanToast::error, kInvalidIdentityCode);
        finish(done);
        return;
    }
    const int64_t userId = *result.userId;
    const QString qrcodeId = *result.qrcodeId;
    env->readQrCodeEntry(qrcodeId, [env, userId, qrcodeId, done](std::shared_ptr<const Json> document, const QString& failure) {
        // A store that could not be asked shows its own text. A document that does not exist comes
        // with an empty failure and a null pointer, and is turned down by entryVouchesFor below.
        if (!failure.isEmpty()) {
            toast(env, ScanToast::error, QStringLiteral("Error: ") + failure);
            finish(done);
            return;
        }
        if (!QuickIdentityQRService::entryVouchesFor(document.get(), userId)) {
            toast(env, ScanToast::error, kInvalidIdentityCode);
            finish(done);
            return;
        }
        // An environment without a delete function goes straight on; the document then stays and
        // the showing screen gets no signal from this scan.
        if (!env->deleteQrCodeEntry) {
            openIdentifiedPerson(env, userId, done);
            return;
        }
        // Deleting the document tells the showing screen the code was scanned.
        env->deleteQrCodeEntry(qrcodeId, [env, userId, done](const QString& deleteFailure) {
            // The person is opened only after the deletion has succeeded, so a code that could not
            // be used up opens nothing.
            if (!deleteFailure.isEmpty()) {
                toast(env, ScanToast::error, QStringLiteral("Error: ") + deleteFailure);
                finish(done);
                return;
            }
            openIdentifiedPerson(env, userId, done);
        });
    });
}

using Validator = std::function<void(int64_t, int64_t, std::function<void(const Json&, const QString&)>)>;
using Presenter = std::function<void(ScanValidation, const Json& record, bool isToday, const QString& message)>;

// Common course for session and order codes: show the loading state, ask the validator, take the
// loading state away and present the verdict. recordKey names the member of the answer that holds
// the record, "session" or "order".
void handleValidation(const Env& env, std::optional<int64_t> id, const Validator& validate, const char* recordKey,
                      const QString& failurePrefix, const Presenter& present, const Done& done) {
    if (env->showLoading) env->showLoading();
    // Ends the flow when no verdict could be reached. A closed screen is left alone, but done
    // still runs.
    auto fail = [env, failurePrefix, present, done](const QString& why) {
        if (screenOpen(env)) {
            if (env->hideLoading) env->hideLoading();
            if (present) present(ScanValidation::error, Json(), false, failurePrefix + why);
        }
        finish(done);
    };
    const std::optional<int64_t> business = businessId(env);
    // These checks come after showLoading, so they leave through fail, which hides it again.
    if (!business) return fail(QStringLiteral("no business is open"));
    if (!id || !validate) return fail(QStringLiteral("the code cannot be checked here"));
    // Copied into a string that the callback owns, because the answer may come after this function
    // has returned.
    const std::string key = recordKey;
    validate(*id, *business, [env, key, present, fail, done](const Json& answer, const QString& failure) {
        if (!failure.isEmpty()) return fail(failure);
        // Checked before the first touch of the screen, as it may have closed during the request.
        if (!screenOpen(env)) return finish(done);
        if (env->hideLoading) env->hideLoading();
        // Only a JSON true counts. A missing member, the number 1 or the text "true" all read as
        // not valid.
        const bool valid = lenient::at(answer, "valid").is_boolean() && lenient::at(answer, "valid").get<bool>();
        const bool today = lenient::at(answer, "is_today").is_boolean() && lenient::at(answer, "is_today").get<bool>();
        const QString message = lenient::textAt(answer, "message");
        if (present) {
            // The record and the today flag go out with a valid verdict only. For
            // {"valid":false,"is_today":true,"message":"Used"} the presenter gets invalid, a null
            // record, false and "Used".
            if (valid) present(ScanValidation::valid, lenient::at(answer, key.c_str()), today, message);
            else present(ScanValidation::invalid, Json(), false, message);
        }
        finish(done);
    });
}

// The session code's one road: the record's own validation; the answer is
// {"valid", "is_today", "session", "message"}, and the failure when no
// verdict came.
void validateSessionCode(int64_t id, int64_t business, const std::function<void(const Json&, const QString&)>& done) {
    GamingSessionModel::validateSession(id, business, [done](const GamingSessionValidation& v) {
        // Rebuilds the typed result as the JSON shape that handleValidation reads, so sessions and
        // orders can share it. A non-empty failure there overrides the verdict.
        done(Json{{"valid", v.valid},
                  {"is_today", v.isToday},
                  {"session", v.session ? v.session->toJson() : Json()},
                  {"message", v.message.toStdString()}},
             v.failure);
    });
}

// The order code's one road: the order record's own reading of the answer;
// the order handed on is the one that reading accepted, as the back end sent it.
void validateOrderCode(int64_t id, int64_t business, const std::function<void(const Json&, const QString&)>& done) {
    const Json body = {{"type", "order"}, {"id", id}, {"business_id", business}};
    ApiService().post(QStringLiteral("orders/validate"), body, [done](const ApiResponse& r) {
        const OrderValidation v = OrderModel::validationFrom(r);
        // A failed reading means there is no verdict, which is different from an order judged
        // invalid: that one goes on below with valid false and an empty failure.
        if (v.failed) return done(Json::object(), v.failure);
        // Reads the same answer a second time for the raw "order" member; it is passed on only if
        // the typed reading produced an order, and is null otherwise.
        const AnswerReader order = AnswerReader::record(r, "order");
        done(Json{{"valid", v.valid},
                  {"is_today", v.isToday},
                  {"message", v.message.toStdString()},
                  {"order", v.order ? order.value() : Json()}},
             {});
    });
}

}  // namespace

// Fills in the parts that need no user interface of the screen's own. The scanner, the sheets, the
// cart, the price form and the result views are not set here, so the caller adds those it wants;
// without openScanner, scanAndHandle just finishes.
ScanEnvironment UnifiedScanService::serviceEnvironment(EntityManagement* entity, CheckoutCustomer* checkoutCustomer,
                                                       QObject* screen, CloudDocuments* documents) {
    ScanEnvironment env;
    const QPointer<EntityManagement> business(entity);
    env.showToast = [](ScanToast kind, const QString& text) {
        switch (kind) {
        case ScanToast::error: return CommunicationServices::showErrorToast(text);
        case ScanToast::success: return CommunicationServices::showSuccessToast(text);
        case ScanToast::warning: return CommunicationServices::showWarningToast(text);
        case ScanToast::info: return CommunicationServices::showInfoToast(text);
        }
    };
    env.localized = [](const char* key, const QString& english) {
        return translation().textOf(QString::fromLatin1(key)).value_or(english);
    };
    if (screen) {
        const QPointer<QObject> open(screen);
        // The guarded pointer becomes null when the screen is destroyed, which is how the flow
        // learns that it closed.
        env.isScreenOpen = [open] { return !open.isNull(); };
    }
    // Asked at each call, so a scan uses the business that is current then. Once the entity is
    // destroyed the answer is nullopt.
    env.currentBusinessId = [business] { return business ? business->getCurrentBusinessID() : std::nullopt; };
    // No context on the requests: the flow always completes, and checks the
    // screen itself before it touches it.
    env.post = [](const QString& path, const Json& body, ScanEnvironment::Reply reply) {
        ApiService().post(path, body, [reply](const ApiResponse& r) { reply(r); });
    };
    env.playInfoSound = [] { MusicController::playInfo(); };
    env.lookupCustomerByUsername = [business](const QString& username, auto done) {
        CustomerCardService::lookupCustomerByUsername(business.data(), username, std::move(done));
    };
    // The screen's key: a rescan of the same card after a lost answer is
    // the same creation.
    env.createCustomerFromUser = [business, key = CustomerCardService::customerCreationKey(screen)](int64_t userId, auto done) {
        CustomerCardService::createCustomerFromUser(business.data(), userId, key, std::move(done));
    };
    env.checkoutCustomer = checkoutCustomer;
    const QPointer<CloudDocuments> store(documents);
    const bool ownStore = documents != nullptr;
    // Remembers whether the caller supplied a store. If that store has been destroyed, the result
    // is null and the request is refused; passing the null on would make QuickIdentityQRService
    // fall back to the application's store.
    auto storeOf = [store, ownStore]() -> CloudDocuments* { return ownStore ? store.data() : CloudDocuments::instance(); };
    env.readQrCodeEntry = [storeOf](const QString& qrcodeId, auto done) {
        CloudDocuments* docs = storeOf();
        if (!docs) return done(nullptr, QStringLiteral("The cloud store is gone"));
        QuickIdentityQRService::readQRCodeEntry(qrcodeId, std::move(done), docs);
    };
    env.deleteQrCodeEntry = [storeOf](const QString& qrcodeId, auto done) {
        CloudDocuments* docs = storeOf();
        if (!docs) return done(QStringLiteral("The cloud store is gone"));
        QuickIdentityQRService::deleteQRCodeEntry(qrcodeId, std::move(done), docs);
    };
    env.validateSession = validateSessionCode;
    env.validateOrder = validateOrderCode;
    return env;
}

// These names are set into sentences, after "This is a" and in the list of expected codes, so they
// must read as nouns in lower case.
QString scanTypeDisplayName(ScanType type) {
    switch (type) {
    case ScanType::productBarcode: return QStringLiteral("product barcode");
    case ScanType::customerCard: return QStringLiteral("customer card");
    case ScanType::quickIdentity: return QStringLiteral("identity QR code");
    case ScanType::gamingSession: return QStringLiteral("session QR code");
    case ScanType::orderVerification: return QStringLiteral("order QR code");
    case ScanType::devicePairing: return QStringLiteral("device pairing QR code");
    case ScanType::unknown: break;
    }
    return QStringLiteral("unknown");
}

// The order inside each list is the order in which expectedTypesMessage names the kinds to the
// user.
QList<ScanType> acceptedScanTypes(ScanContext context) {
    using T = ScanType;
    switch (context) {
    case ScanContext::sales: return {T::productBarcode, T::customerCard};
    case ScanContext::products: return {T::productBarcode};
    case ScanContext::dashboard: return {T::productBarcode, T::customerCard, T::orderVerification};
    case ScanContext::addEmployee: return {T::quickIdentity, T::customerCard};
    case ScanContext::gaming: return {T::customerCard, T::gamingSession};
    case ScanContext::kitchen: return {T::orderVerification};
    case ScanContext::devicePairing: return {T::devicePairing};
    case ScanContext::general:
        // unknown in this list is what makes expectedTypesMessage answer "any code".
        return {T::productBarcode, T::customerCard,      T::quickIdentity, T::gamingSession,
                T::orderVerification, T::devicePairing, T::unknown};
    }
    return {};
}

ScanResult ScanResult::unknown(const QString& rawValue) {
    ScanResult r;
    r.type = ScanType::unknown;
    r.rawValue = rawValue;
    r.errorMessage = QStringLiteral("Unknown QR code format");
    return r;
}

// Keeps the detected type, so the caller can tell what was scanned. Also used for a code of a
// permitted kind whose id cannot be read.
ScanResult ScanResult::notAllowed(ScanType type, const QString& rawValue, const QString& message) {
    ScanResult r;
    r.type = type;
    r.rawValue = rawValue;
    r.errorMessage = message;
    return r;
}

// Classifies by content alone, whatever the screen accepts. JSON codes are tried first, then card
// links, and other text counts as a product barcode.
ScanType UnifiedScanService::detectType(const QString& text) {
    if (text.isEmpty()) return ScanType::unknown;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('{'))) {
        const Json code = decodeCode(trimmed);
        if (code.is_object()) {
            const Json& typeValue = lenient::at(code, "type");
            const QString kind = typeValue.is_null() ? QString() : textForm(typeValue);
            // "user" needs a qrcode_id and "device_pairing" a device_id. Without them, or with
            // broken JSON, the text falls through to the last line, so {"type":"user","id":5} is
            // not a quick identity.
            if (kind == QLatin1String("user") && !lenient::at(code, "qrcode_id").is_null()) return ScanType::quickIdentity;
            if (kind == QLatin1String("session")) return ScanType::gamingSession;
            if (kind == QLatin1String("order")) return ScanType::orderVerification;
            if (kind == QLatin1String("device_pairing") && !lenient::at(code, "device_id").is_null())
                return ScanType::devicePairing;
        }
    }
    // Text that is not a card link ends as a product barcode, which leaves unknown for the empty
    // text only.
    return CustomerCardService::isCustomerCardInput(trimmed) ? ScanType::customerCard : ScanType::productBarcode;
}

// Builds the end of the refusal message. products gives "a product barcode", sales gives "a
// product barcode or customer card", and the three kinds of dashboard are joined with commas,
// without an article.
QString UnifiedScanService::expectedTypesMessage(ScanContext context) {
    const QList<ScanType> kinds = acceptedScanTypes(context);
    if (kinds.isEmpty() || kinds.contains(ScanType::unknown)) return QStringLiteral("any code");
    QStringList names;
    for (ScanType t : kinds) names.append(scanTypeDisplayName(t));
    if (names.size() == 1) return QStringLiteral("a ") + names[0];
    if (names.size() == 2) return QStringLiteral("a ") + names[0] + QStringLiteral(" or ") + names[1];
    return names.join(QStringLiteral(", "));
}

// Detects the type, refuses it if the context does not take it, then extracts the fields its
// handler needs. Does no network work: whether a code is still valid is settled later by the
// handler.
ScanResult UnifiedScanService::parseScanResult(const QString& text, ScanContext context) {
    const ScanType type = detectType(text);
    // A customer card scanned in the products context gives "This is a customer card. Please scan
    // a product barcode." The general context skips the test.
    if (context != ScanContext::general && !acceptedScanTypes(context).contains(type)) {
        return ScanResult::notAllowed(type, text,
                                      QStringLiteral("This is a ") + scanTypeDisplayName(type) +
                                          QStringLiteral(". Please scan ") + expectedTypesMessage(context) +
                                          QStringLiteral("."));
    }
    ScanResult r;
    r.type = type;
    r.rawValue = text;
    r.isAllowed = true;
    switch (type) {
    case ScanType::productBarcode:
    case ScanType::devicePairing:
        return r;
    case ScanType::customerCard:
        r.username = CustomerCardService::extractUsernameFromQR(text);
        return r;
    case ScanType::quickIdentity: {
        const auto code = QuickIdentityQRService::parseQuickIdentityQR(text);
        // Detection does not look at the id but the parser requires it, so
        // {"type":"user","qrcode_id":"x"} gets this far and becomes unknown.
        if (!code) return ScanResult::unknown(text);
        r.userId = code->id;
        r.qrcodeId = code->qrcodeId;
        return r;
    }
    case ScanType::gamingSession:
        r.sessionId = codeId(text);
        if (!r.sessionId) return ScanResult::notAllowed(type, text, QStringLiteral("Invalid session QR code format"));
        return r;
    case ScanType::orderVerification:
        r.orderId = codeId(text);
        if (!r.orderId) return ScanResult::notAllowed(type, text, QStringLiteral("Invalid order QR code format"));
        return r;
    case ScanType::unknown:
        break;
    }
    return ScanResult::unknown(text);
}

void UnifiedScanService::scanAndHandle(const ScanEnvironment& environment, ScanContext context, const QString& title,
                                       ScanOptions options, std::function<void()> done) {
    const Env env = std::make_shared<const ScanEnvironment>(environment);
    if (!env->openScanner) {
        finish(done);
        return;
    }
    env->openScanner(title, [env, context, options, done](std::optional<QString> text) {
        // No text, or an empty one, ends the flow quietly without a toast.
        if (!text || text->isEmpty()) {
            finish(done);
            return;
        }
        const ScanResult result = parseScanResult(*text, context);
        if (!result.isAllowed) {
            toast(env, ScanToast::warning, result.errorMessage.value_or(QStringLiteral("This scan type is not supported here.")));
            finish(done);
            return;
        }
        // `result` is a local of this callback, so handlers copy what they need from it before
        // they start a request.
        handleResult(*env, result, options, done);
    });
}

// Acts on the type alone and does not look at isAllowed. scanAndHandle stops refused results
// beforehand; a caller with its own scanner has to do the same.
void UnifiedScanService::handleResult(const ScanEnvironment& environment, const ScanResult& result, ScanOptions options,
                                      std::function<void()> done) {
    // The copy on the heap lets the callbacks outlive the caller's environment object.
    const Env env = std::make_shared<const ScanEnvironment>(environment);
    switch (result.type) {
    case ScanType::productBarcode: return handleProductBarcode(env, result, options, done);
    case ScanType::customerCard: return handleCustomerCard(env, result, options, done);
    case ScanType::quickIdentity: return handleQuickIdentity(env, result, done);
    case ScanType::gamingSession:
        return handleValidation(env, result.sessionId, env->validateSession, "session",
                                QStringLiteral("Failed to validate session: "), env->showSessionResult, done);
    case ScanType::orderVerification: {
        Presenter present;
        // Wrapped only when there is a view to call, because handleValidation tests whether the
        // presenter is empty. The wrapper drops the today flag, which the order view does not
        // take.
        if (env->showOrderResult)
            present = [env](ScanValidation v, const Json& order, bool, const QString& message) {
                env->showOrderResult(v, order, message);
            };
        return handleValidation(env, result.orderId, env->validateOrder, "order",
                                QStringLiteral("Failed to validate order: "), present, done);
    }
    case ScanType::devicePairing:
        toast(env, ScanToast::info, QStringLiteral("Device pairing QR detected. Use Connected Devices to pair."));
        return finish(done);
    case ScanType::unknown:
        toast(env, ScanToast::error, QStringLiteral("Unknown QR code format. Please try again."));
        return finish(done);
    }
    finish(done);
}

}  // namespace app
