#pragma once
// The pages of the add-person wizard. None keeps the form: each is drawn
// from what the wizard hands it and reports through its callbacks. Only the
// start page (its fold-out), the name page and the two look-up pages keep a
// little state of their own.

#include "business_user/services/add_user_wizard.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace app {

class ProceedButton;

// A column with 20 px margins: scrolling content above a bottom button.
class AddUserStepPage : public QWidget {
    Q_OBJECT
public:
    explicit AddUserStepPage(const QString& objectName, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return content_; }
    QVBoxLayout* bottom() const { return bottom_; }
    void addTitle(const QString& title, const QString& subtitle = {});
    void addIcon(int glyph);

private:
    QVBoxLayout* content_;
    QVBoxLayout* bottom_;
};

class StepHasKorvoApp : public AddUserStepPage {
    Q_OBJECT
public:
    explicit StepHasKorvoApp(std::function<void(bool)> onAnswer, QWidget* parent = nullptr);
    bool isGetAppOpen() const { return showGetApp_; }
    void toggleGetApp();
    // "Download the Korvo app to get started: " + link, as one value.
    static QString whatsappShareLink();
    static QString mailShareLink();
    static QString shareText();
    // Asks the link launcher whether it can open the link, then opens it.
    static void openIfPossible(const QString& link);

private:
    QWidget* getAppSection_;
    bool showGetApp_ = false;
};

class StepQrInstructions : public AddUserStepPage {
    Q_OBJECT
public:
    StepQrInstructions(std::function<void()> onScan, std::function<void()> onEnterManually, bool isProcessing,
                       QWidget* parent = nullptr);
};

class StepName : public AddUserStepPage {
    Q_OBJECT
public:
    StepName(QString* nameField, std::function<void()> onNext, QWidget* parent = nullptr);
    bool isValid() const;
    QLineEdit* field() const { return field_; }

private:
    QString* nameField_;
    QLineEdit* field_;
    ProceedButton* next_;
};

class StepGender : public AddUserStepPage {
    Q_OBJECT
public:
    StepGender(std::optional<QString> gender, std::function<void(QString)> onGenderSelected, QWidget* parent = nullptr);
    // The project's own picture for a gender card.
    static QPixmap picture(const QString& value, int size);
};

class StepRoleSelection : public AddUserStepPage {
    Q_OBJECT
public:
    StepRoleSelection(std::optional<UserRole> role, std::function<void()> onSelectRole, std::function<void()> onNext,
                      QWidget* parent = nullptr);
};

class StepPermissions : public AddUserStepPage {
    Q_OBJECT
public:
    StepPermissions(const UserRole& role, const QList<BusinessUserPermission>& selected,
                    std::function<void(const BusinessUserPermission&)> onToggle, std::function<void()> onNext,
                    QWidget* parent = nullptr);
};

class StepImages : public AddUserStepPage {
    Q_OBJECT
public:
    StepImages(QList<ImageValue>* profileImages, QList<ImageValue>* otherImages, std::function<void()> onPickProfile,
               std::function<void()> onPickOther, std::function<void()> onNext, QWidget* parent = nullptr);
};

// The look-up pages: "I know ..." / "I don't know", then a search.
class StepContactLookup : public AddUserStepPage {
    Q_OBJECT
public:
    enum class Kind { phone, email };
    StepContactLookup(Kind kind, AddUserWizard* wizard, std::function<void()> onNext,
                      std::function<void(const UserModel&)> onUserFound, std::function<void()> onPickCountry,
                      QWidget* parent = nullptr);
    std::optional<bool> knows() const { return knows_; }
    void choose(bool knows);
    bool canProceed() const;
    void handleNext();
    QLineEdit* field() const { return field_; }

private:
    void refresh();
    QString& text() const;

    Kind kind_;
    AddUserWizard* wizard_;
    std::function<void()> onNext_;
    std::function<void(const UserModel&)> onUserFound_;
    std::optional<bool> knows_;
    bool searching_ = false;
    QWidget* input_;
    QLineEdit* field_;
    QWidget* knowCard_;
    QWidget* dontKnowCard_;
    ProceedButton* next_;
};

class StepUserConfirmation : public AddUserStepPage {
    Q_OBJECT
public:
    StepUserConfirmation(const UserModel& foundUser, std::function<void()> onConfirmed,
                         std::function<void()> onNotThisPerson, QWidget* parent = nullptr);
};

class StepReferees : public AddUserStepPage {
    Q_OBJECT
public:
    StepReferees(const nlohmann::ordered_json& referees, std::function<void()> onAdd, std::function<void(int)> onEdit,
                 std::function<void(int)> onRemove, std::function<void()> onNext, QWidget* parent = nullptr);
};

class StepConfirmation : public AddUserStepPage {
    Q_OBJECT
public:
    struct Summary {
        QString name;
        std::optional<QString> email, phone;
        QString gender;
        std::optional<UserRole> role;
        int permissions = 0, referees = 0;
        bool profileImage = false, otherImage = false;
    };
    StepConfirmation(const Summary& summary, bool isLoading, std::function<void()> onSubmit, QWidget* parent = nullptr);
    // The rows of the summary card, label and value.
    static QList<std::pair<QString, QString>> rows(const Summary& summary);
};

}  // namespace app
