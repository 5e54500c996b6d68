#pragma once
// The form and the moves of the add-person wizard, without its pages: which
// steps exist for what has been entered, where the wizard stands, the QR and
// contact look-ups, the duplicate check and the submission. The screen draws
// the steps from it and answers its few questions (the code-entry dialog,
// the existing-users sheet) through hooks.

#include "business_user/permission/business_user_permission.h"
#include "country/list/country_list.h"
#include "images/image_value.h"
#include "services_and_utils/support/action_key.h"
#include "users/user_model.h"
#include "users/user_role.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class CloudDocuments;
class CloudStorage;
class EntityManagement;
struct MemberPaymentPerson;

enum class AddUserStep {
    hasKorvoApp,
    qrInstructions,
    name,
    phone,
    userConfirmation,
    email,
    gender,
    roleSelection,
    permissions,
    images,
    referees,
    confirmation
};

enum class AddUserPath { qrScan, manual };

class AddUserWizard : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Inputs {
        std::optional<int64_t> userId;
        std::optional<QString> name, email, phoneNumber, profileImage, gender;
    };

    struct Hooks {
        // The code-entry dialog: the submitted text or nullopt.
        std::function<void(const QString& title, std::function<void(std::optional<QString>)>)> openScanner;
        // The existing-users sheet: an account id, -1 for Cancel, nullopt
        // for "None of these".
        std::function<void(const QList<UserModel>& users, std::function<void(std::optional<int64_t>)>)>
            showExistingUsers;
        // Defaults: the application's cloud store and file storage.
        CloudDocuments* documents = nullptr;
        CloudStorage* storage = nullptr;
    };

    AddUserWizard(Inputs inputs, EntityManagement* entity, Hooks hooks, QObject* parent = nullptr);

    // Runs the zero-delay account fetch of a start given only a user id.
    void start();

    // --- the form ---
    QString name, phone, email;
    Country country = CountryList::defaultSelectedCountry();
    std::optional<QString> gender;
    std::optional<UserRole> role;
    QList<BusinessUserPermission> permissions;
    QList<ImageValue> profileImages, otherImages;
    Json referees = Json::array();

    std::optional<AddUserPath> path() const { return path_; }
    std::optional<int64_t> userId() const { return userId_; }
    const std::optional<UserModel>& foundUser() const { return foundUser_; }
    bool userConfirmed() const { return userConfirmed_; }
    bool isLoading() const { return loading_; }
    int currentStep() const { return current_; }
    bool hasPrefetchedData() const;

    QList<AddUserStep> activeSteps() const;
    // "n/m" and the share of the bar.
    QString counterText() const;
    double progress() const;
    // The prepared number of the phone field ("+", code, number), or none.
    std::optional<QString> preparedPhone() const;
    // The creation body for the account to attach (none: a new one).
    Json creationBody(std::optional<int64_t> attachUserId, const std::optional<QString>& profileLink,
                      const std::optional<QString>& otherLink) const;
    static UserRole defaultRole();
    // Whether an address is one the back end made up for people without one.
    static bool isPlaceholderEmail(const QString& email);

    // --- what the steps report ---
    void answerHasApp(bool hasApp);
    void enterManually();
    void goToNextStep();
    // false at position 0: the wizard is to close.
    bool goToPreviousStep();
    void jumpToRole();
    void handleUserFound(const UserModel& user);
    void handleUserConfirmed();
    void handleNotThisPerson();
    void fillFormWithUser(const UserModel& user, bool preserveName = false);
    void selectGender(const QString& value);
    void setRole(const UserRole& role);
    void togglePermission(const BusinessUserPermission& permission);
    void addProfileImages(const QList<ImageValue>& images);
    void addOtherImages(const QList<ImageValue>& images);
    void addReferee(const Json& referee);
    void editReferee(int position, const Json& referee);
    void removeReferee(int position);
    void setCountry(const Country& c);

    // --- the back end ---
    void scanQRCode();
    void submit();
    // POST "users/search_by_contact" with the one key; the first user, none,
    // or the look-up's failure (not empty) to show: a failed look-up is no
    // "nobody". Nothing arrives once the wizard is gone.
    void searchByContact(const char* key, const QString& value,
                         std::function<void(std::optional<UserModel>, const QString& failure)> done);

    // The gender step's pause before it moves on.
    static void setGenderAdvanceDelayMs(int ms);

Q_SIGNALS:
    void changed();
    // The page view moves to `position`, animated or at once.
    void moveTo(int position, bool animate);
    void closeRequested(const QVariant& result);
    void memberHandOver(const app::MemberPaymentPerson& person);

private:
    void setLoading(bool loading);
    void applyPrefetchedData();
    void placePhone(const QString& phoneNumber);
    void fetchUserData(const QString& id);
    void handleQuickIdentity(int64_t userId, const QString& qrcodeId, int generation);
    void fetchUserByUsername(const QString& username, int generation);
    void fetchAndFillUserById(const QString& id, int generation);
    void checkForExistingUser(const std::optional<QString>& phone, std::function<void(std::optional<int64_t>)> done);
    void uploadThenFinish(std::optional<int64_t> attach, const std::optional<QString>& phone);
    void finishSubmission(std::optional<int64_t> attach, const std::optional<QString>& phone,
                          std::optional<QString> profileLink, std::optional<QString> otherLink);
    void endSubmission();
    std::optional<int64_t> businessId() const;
    int indexOf(AddUserStep step) const;
    bool scanCurrent(int generation) const { return generation == scanGeneration_ && path_ == AddUserPath::qrScan; }

    Inputs inputs_;
    EntityManagement* entity_;
    Hooks hooks_;
    std::optional<AddUserPath> path_;
    std::optional<int64_t> userId_;
    std::optional<UserModel> foundUser_;
    bool userConfirmed_ = false;
    bool loading_ = false;
    bool submitting_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    // A known-person start without a gender gets the gender page.
    bool askGender_ = false;
    int current_ = 0;
    int scanGeneration_ = 0;
};

}  // namespace app
