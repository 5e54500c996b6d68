#pragma once
// The currency-code field of forms: suggestions from the built-in table of
// 69 currencies (code, symbol, name or flag containing what is typed), and
// in front of the field the flag and symbol of the code typed so far.

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace app {

class SuggestionField;

class CurrencySelectorWidget : public QWidget {
    Q_OBJECT
public:
    CurrencySelectorWidget(std::optional<QString> value, std::function<void(const QString&)> onChanged,
                           QWidget* parent = nullptr);

    // A new value from the caller replaces the field's when it differs.
    void setValue(std::optional<QString> value);
    QString text() const;
    SuggestionField* field() const { return field_; }
    // The field's own "Currency" label, for a form to give its label look.
    QLabel* label() const { return label_; }
    // What the field shows in front: flag and symbol, or empty for the icon.
    QString leadingText() const;

private:
    void onEdited(const QString& text);
    void refreshLeading();

    std::function<void(const QString&)> onChanged_;
    QString holder_;
    SuggestionField* field_;
    QLabel* label_;
};

}  // namespace app
