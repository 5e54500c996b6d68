#pragma once
// The unit-of-measure field of forms: a label above, suggestions from the 27
// built-in units, and a drop-down button at its end listing them all.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace app {

class SuggestionField;

class UnitSelectorWidget : public QWidget {
    Q_OBJECT
public:
    UnitSelectorWidget(std::optional<QString> value, std::function<void(const QString&)> onChanged,
                       const QString& label, QWidget* parent = nullptr);

    static const QStringList& units();

    void setValue(std::optional<QString> value);
    QString text() const;
    SuggestionField* field() const { return field_; }
    QToolButton* dropDown() const { return dropDown_; }

private:
    void choose(const QString& unit);

    std::function<void(const QString&)> onChanged_;
    QString holder_;
    SuggestionField* field_;
    QToolButton* dropDown_;
};

}  // namespace app
