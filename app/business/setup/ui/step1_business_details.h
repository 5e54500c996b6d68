#pragma once
// Step 1 of the setup wizard: name, user name with its live check, phone
// with its country, country and currency, and optional contacts.

#include "business/setup/business_creation.h"
#include "country/list/country_list.h"
#include "country/country_model.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace app {

class ProceedButton;
class SingleSelectTile;

class Step1BusinessDetails : public QWidget {
    Q_OBJECT
public:
    explicit Step1BusinessDetails(QWidget* parent = nullptr);

    UsernameCheck* usernameCheck() const { return check_; }
    void setPhoneCountry(const Country& country);
    // As if chosen in the pickers.
    void chooseCountry(const CountryModel& country);
    void chooseCurrency(const CurrencyModel& currency);
    // The proceed button's press: the checks, then Step 2.
    void proceed();
    Step1Input input() const;

private:
    void refreshUsernameState();
    // The check's verdict, except that a name taken by this person's own
    // business whose creation got no answer yet is theirs to go on with:
    // the same creation sent again is answered with that business.
    UsernameAvailability availability() const;
    void refreshTiles();

    UsernameCheck* check_;
    Country phoneCountry_ = CountryList::defaultSelectedCountry();
    std::optional<CountryModel> country_;
    std::optional<CurrencyModel> currency_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* userName_;
    QLineEdit* email_;
    QLineEdit* email2_;
    QLineEdit* phone2_;
    QToolButton* prefix_;
    QLabel* userNameMark_;
    QLabel* userNameNote_;
    SingleSelectTile* countryTile_;
    SingleSelectTile* currencyTile_;
    ProceedButton* proceed_;
};

}  // namespace app
