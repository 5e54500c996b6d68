#pragma once
// The one screen on which a person signs in (phone and SMS code, or e-mail,
// code and password), creates an account or resets a password. The back
// end's half of the sign-in goes through AuthService; the page then signs in
// to the cloud platform with the returned sign-in token. Any failure on the
// way signs both halves out again.

#include "country/list/country_list.h"
#include "language/retranslatable.h"

#include <nlohmann/json_fwd.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace app {

class ProceedButton;

class LoginPage : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    struct Options {
        std::function<void()> onSignedIn;
        bool closable = false;
    };
    enum class EmailMode { signIn, registration };

    explicit LoginPage(Options options, QWidget* parent = nullptr);

    // ---- state, for the screens around it and for tests ----
    QString method() const { return method_; }  // "phone" or "email"
    EmailMode emailMode() const { return emailMode_; }
    bool phoneBusy() const { return phoneBusy_; }
    bool emailBusy() const { return emailBusy_; }
    const Country& selectedCountry() const { return country_; }
    void setSelectedCountry(const Country& country);
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* emailField() const { return email_; }
    QLineEdit* passwordField() const { return password_; }
    QLineEdit* nameField() const { return name_; }
    ProceedButton* phoneButton() const { return phoneButton_; }
    // The notice shown when this installation has no cloud options; null otherwise.
    QLabel* unavailableNotice() const { return unavailable_; }
    ProceedButton* emailButton() const { return emailButton_; }
    QPushButton* tab(const QString& method) const;
    QToolButton* countryButton() const { return countryButton_; }

    // ---- the page's operations ----
    void setMethod(const QString& method);
    // The sign-in / registration link: flips the mode and empties the fields.
    void switchEmailMode();
    bool isEmailFormValid() const;
    void continueWithPhone();
    void initiateLoginNewStyle(const QString& internationalNumber);
    void submitEmail();  // sign-in or registration, by mode
    void showPasswordResetDialog();
    void showOtpVerificationDialog(const QString& email, const nlohmann::ordered_json& otpId);
    void showDesktopModeSwitch();
    void showCountryPicker();

    // The common failure path; safe after the page has gone.
    static void handleError(QPointer<LoginPage> page, const QString& message);

    // The address of the privacy-policy page (a setting).
    static QString privacyPolicyUrl();

    void retranslate() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loginWithEmail();
    void registerWithEmail();
    void accountNotFound();
    // Cloud sign-in with the back end's token, then finishUp.
    void cloudSignIn(const QString& token, const QString& noUserMessage);
    void finishUp();
    void refresh();

    Options o_;
    QString method_ = QStringLiteral("phone");
    EmailMode emailMode_ = EmailMode::signIn;
    bool passwordHidden_ = true;
    bool phoneBusy_ = false;
    bool emailBusy_ = false;
    Country country_;

    QToolButton* language_;
    QPushButton* privacy_;
    QPushButton* phoneTab_;
    QPushButton* emailTab_;
    QStackedWidget* panels_;
    QLineEdit* phone_;
    QToolButton* countryButton_;
    ProceedButton* phoneButton_;
    QLineEdit* name_;
    QLineEdit* email_;
    QLineEdit* password_;
    QAction* eye_;
    QPushButton* forgot_;
    ProceedButton* emailButton_;
    QPushButton* switchLink_;
    ProceedButton* switchDesk_;
    QLabel* unavailable_ = nullptr;
};

}  // namespace app
