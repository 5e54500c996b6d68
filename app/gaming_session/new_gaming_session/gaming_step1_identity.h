#pragma once
// The first check-in step: who plays. A member is found by a search of the
// business's members or by scanning the member's card; a walk-in guest is
// typed in by name and phone. A registered user who is no member yet can be
// taken to the membership payment, by someone allowed to add members.

#include "country/list/country_list.h"

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace app {

class BusinessUser;

class GamingStep1Identity : public QWidget {
    Q_OBJECT
public:
    // Runs `action` after `ms`: a timer, or the tests' own clock.
    using Scheduler = std::function<void(int ms, std::function<void()> action)>;
    static void setScheduler(Scheduler scheduler);
    static constexpr int kSearchDelayMs = 500;

    explicit GamingStep1Identity(QWidget* parent = nullptr);

    // What the guest's phone becomes, or the refusal to show.
    struct GuestCheck {
        std::optional<QString> phone;
        QString error;
    };
    static GuestCheck checkGuest(const QString& name, const QString& phone, const QString& callingCode);

    void _searchMembers(const QString& text);
    void _scanMemberCard();
    void _fetchMemberByUsername(const QString& userName);
    void _proceedAsNonMember();
    void _selectMember(std::shared_ptr<const BusinessUser> member);
    void setSelectedCountry(const Country& country);

    bool isSearching() const { return isSearching_; }
    bool isScanning() const { return isScanning_; }
    const QList<std::shared_ptr<const BusinessUser>>& searchResults() const { return results_; }
    std::optional<QString> errorMessage() const { return errorMessage_; }
    QLineEdit* searchField() const { return search_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* phoneField() const { return phone_; }
    QTabBar* tabBar() const { return tabs_; }
    Country selectedCountry() const { return country_; }

private:
    QWidget* memberTab();
    QWidget* nonMemberTab();
    void onSearchEdited(const QString& text);
    void clearSearch();
    void redraw();
    void _showAddMemberBottomSheet(const nlohmann::ordered_json& user);
    void _proceedToNextStep(std::shared_ptr<const BusinessUser> person, bool isMember, std::optional<QString> guestPhone);
    void showCountryPicker();

    bool isMinor_ = false;
    bool isSearching_ = false;
    bool isScanning_ = false;
    int searchGeneration_ = 0;
    QList<std::shared_ptr<const BusinessUser>> results_;
    std::optional<QString> errorMessage_;
    Country country_;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QToolButton* countryButton_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QToolButton* clear_ = nullptr;
    QWidget* resultsBox_ = nullptr;
    QVBoxLayout* resultsLayout_ = nullptr;
    QList<QLabel*> errorBoxes_;
};

}  // namespace app
