#pragma once
// Adds or edits one referee: name, phone with its country, e-mail. A valid
// Save hands the record to `onSave` and closes the dialog.

#include "country/list/country_list.h"

#include <nlohmann/json.hpp>

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class RefereeDialog : public QWidget {
    Q_OBJECT
public:
    RefereeDialog(std::optional<nlohmann::ordered_json> referee, std::function<void(const nlohmann::ordered_json&)> onSave,
                  QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* emailField() const { return email_; }
    const Country& country() const { return country_; }
    void setCountry(const Country& c);
    void save();

private:
    std::function<void(const nlohmann::ordered_json&)> onSave_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* email_;
    QLabel* nameError_;
    QLabel* emailError_;
    QPushButton* prefix_;
    Country country_ = CountryList::defaultSelectedCountry();
};

}  // namespace app
