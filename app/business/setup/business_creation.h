#pragma once
// What the setup wizard carries from step to step, the checks of its first
// step and the "business/create" request of its last. Nothing is stored
// before that request.

#include "business/business_type.h"
#include "currency/currency_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class ActionKey;

// `checkFailed`: the back end gave no verdict (a refusal, an error, no
// answer); the name is neither free nor taken as far as anyone knows.
enum class UsernameAvailability { unknown, available, notAvailable, checkFailed };

// Entered in Step 1; read-only once passed on.
struct WizardValues {
    QString businessName;  // as typed
    QString userName;      // prepared
    QString phoneNumber;   // "+" + dialling code + number
    QString countryCode;   // dialling code without "+"
    std::optional<int64_t> countryId;
    std::optional<CurrencyModel> currency;
    std::optional<QString> email;
    std::optional<QString> email2;
    std::optional<QString> phoneNumber2;
};

struct Step1Input {
    QString name;
    QString userName;
    QString phone;
    QString dialCode;
    UsernameAvailability availability = UsernameAvailability::unknown;
    bool checking = false;
    std::optional<int64_t> countryId;
    std::optional<CurrencyModel> currency;
    QString email;
    QString email2;
    QString phone2;
};

struct Step1Result {
    std::optional<QString> error;  // the first failing check's toast
    WizardValues values;
};

// The six ordered checks of Step 1's proceed button.
Step1Result checkStep1(const Step1Input& in);

// The starting settings of Step 4.
struct WizardSettings {
    bool cash = true;
    bool mobileMoney = true;
    bool bank = false;
    bool entityWallets = false;
    bool externalPayment = false;
    bool creditSystem = false;
    bool printReceiptOnEveryOrder = false;
    bool enforcePaymentBeforeService = true;
    bool offlineMode = true;
    bool allowSellingWhenOutOfStock = false;
    // Mobile money starts off for a procurement business.
    static WizardSettings forMainType(const BusinessType& mainType);
};

struct WizardLinks {
    QString website, facebook, instagram, x, linkedin;
};

// Which of Step 4's setting cards a main type shows (exact slug).
struct WizardVisibility {
    bool paymentMethods = false;
    bool enforcePayment = false;
    bool offlineMode = false;
    bool printReceipts = false;
    bool sellingOutOfStock = false;
    bool operational() const { return enforcePayment || offlineMode || printReceipts || sellingOutOfStock; }
    static WizardVisibility forMainType(const BusinessType& mainType);
};

// The 29 keys in order, JSON null for what is unset.
nlohmann::ordered_json businessCreationBody(const WizardValues& v, const BusinessType& mainType,
                                            const QList<BusinessType>& subTypes, const WizardSettings& s,
                                            const WizardLinks& links);

// The route of the creation.
inline QString businessCreationRoute() { return QStringLiteral("business/create"); }

// Posts the creation body under `key` (the wizard's, kept across its
// resends; it belongs to `context`); `done` gets nullopt on success (200 or
// 201 whose body does not say "success": false), else the toast to show.
void createBusiness(const nlohmann::ordered_json& body, ActionKey& key,
                    std::function<void(const std::optional<QString>& error)> done, QObject* context);

// The live user-name check of Step 1. Every change of the text may start a
// request; an answer for a name other than the one now typed is dropped, so
// a slow answer never marks a later name.
class UsernameCheck : public QObject {
    Q_OBJECT
public:
    explicit UsernameCheck(QObject* parent = nullptr) : QObject(parent) {}
    void check(const QString& text);
    UsernameAvailability availability() const { return availability_; }
    bool isChecking() const { return checking_; }
    // Why the last check gave no verdict; empty otherwise.
    const QString& failure() const { return failure_; }

Q_SIGNALS:
    void changed();

private:
    void set(UsernameAvailability a, bool checking);
    QString current_;
    QString failure_;
    UsernameAvailability availability_ = UsernameAvailability::unknown;
    bool checking_ = false;
};

}  // namespace app
