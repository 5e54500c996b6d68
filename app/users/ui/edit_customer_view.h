#pragma once
// The page on which staff correct a customer's record: name, phone with its
// country, e-mail, gender, photo and referees, saved in one update. Conflicts
// with other accounts are asked about and resent with the merge keys. The
// page stays open after a save (showing whether the customer has the app and
// offering the download link) and returns true when it is left.

#include "users/rules/customer_edit_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace app {

class BusinessUser;
class CloudStorage;
class ImagePickerWidget;
class ProceedButton;
class RowSelector;

// The page's own referee dialog: "Name", "Phone Number", "Email"; Save hands
// the three texts as typed to onSave and closes.
class EditCustomerRefereeDialog : public QWidget {
    Q_OBJECT
public:
    EditCustomerRefereeDialog(const nlohmann::ordered_json* referee, std::function<void(const nlohmann::ordered_json&)> onSave,
                              QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* emailField() const { return email_; }
    QString nameError() const;
    QString emailError() const;
    // Runs the checks; true when saved.
    bool save();

private:
    std::function<void(const nlohmann::ordered_json&)> onSave_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* email_;
    QLabel* nameError_;
    QLabel* emailError_;
};

// The sheet that asks the back end to send the companion-app link.
class SendDownloadLinkSheet : public QWidget {
    Q_OBJECT
public:
    SendDownloadLinkSheet(int64_t businessUserId, bool hasPhone, bool hasEmail,
                          std::function<void(std::optional<QString>)> onSent, QWidget* parent = nullptr);
    // "sms", "email", "both".
    bool channelEnabled(const QString& channel) const;
    bool isSending() const { return sending_; }
    void send(const QString& channel);

private:
    void refresh();
    int64_t id_;
    bool hasPhone_;
    bool hasEmail_;
    std::function<void(std::optional<QString>)> onSent_;
    bool sending_ = false;
    QList<QWidget*> options_;
    QWidget* progress_;
};

class EditCustomerView : public QWidget {
    Q_OBJECT
public:
    explicit EditCustomerView(std::shared_ptr<const BusinessUser> member, CloudStorage* storage = nullptr,
                              QWidget* parent = nullptr);

    bool isPermitted() const { return permitted_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* emailField() const { return email_; }
    QToolButton* countryButton() const { return country_; }
    ProceedButton* saveButton() const { return save_; }
    QString nameError() const;
    QString emailError() const;
    const Country& selectedCountry() const { return selectedCountry_; }
    void setCountry(const Country& country);
    QString selectedGender() const { return gender_; }
    void selectGender(const QString& gender);
    const QList<ImageValue>& photos() const { return photos_; }
    void setPhotos(const QList<ImageValue>& photos);
    const nlohmann::ordered_json& referees() const { return referees_; }
    bool isSaving() const { return saving_; }
    bool hasSaved() const { return saved_; }
    std::optional<QString> nextSendAvailableAt() const { return nextSend_; }
    QWidget* downloadLinkSection() const { return downloadSection_; }
    QWidget* hasAppBadge() const { return badge_; }
    QLabel* phoneMismatchNote() const { return phoneNote_; }
    QLabel* emailMismatchNote() const { return emailNote_; }

    void addReferee();
    void editReferee(int index);
    void deleteReferee(int index);
    void handleSubmit();
    void showSendDownloadLinkSheet();
    void openRoleEditor();
    // The back action: true once a save went through, else no result.
    void leave();

private:
    customer_edit::FormValues current() const;
    void setSaving(bool saving);
    void send(const std::optional<QString>& photoLink);
    void submitUpdate(const nlohmann::ordered_json& body);
    void onAnswer(const customer_edit::UpdateAnswer& answer, const nlohmann::ordered_json& sent);
    void handleConflict(const nlohmann::ordered_json& body);
    void handleMergeConflict(const customer_edit::Conflict& conflict);
    void handleWalletConflict(const customer_edit::Conflict& conflict);
    void handleAdminConflict(const customer_edit::Conflict& conflict);
    void openExistingProfile(int64_t userId);
    void pickPhoto();
    void chooseCountry();
    void rebuildReferees();
    void rebuildDownloadSection();
    void refreshFlags();

    std::shared_ptr<const BusinessUser> member_;
    CloudStorage* storage_;
    bool permitted_ = false;
    customer_edit::FormStart start_;
    customer_edit::FormValues pending_;
    Country selectedCountry_;
    QString gender_;
    QList<ImageValue> photos_;
    nlohmann::ordered_json referees_;
    std::optional<nlohmann::ordered_json> lastSubmitted_;
    bool saving_ = false;
    bool saved_ = false;
    bool showDownloadLink_ = false;
    bool userHasSignedIn_ = false;
    bool phoneMatchesUser_ = true;
    bool emailMatchesUser_ = true;
    std::optional<QString> nextSend_;

    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QToolButton* country_ = nullptr;
    QLabel* nameError_ = nullptr;
    QLabel* emailError_ = nullptr;
    QLabel* phoneNote_ = nullptr;
    QLabel* emailNote_ = nullptr;
    QWidget* badge_ = nullptr;
    QList<RowSelector*> genders_;
    ImagePickerWidget* picker_ = nullptr;
    QVBoxLayout* refereeBox_ = nullptr;
    QWidget* downloadSection_ = nullptr;
    QVBoxLayout* downloadBox_ = nullptr;
    ProceedButton* save_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

}  // namespace app
