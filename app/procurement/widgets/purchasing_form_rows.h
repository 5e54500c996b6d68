#pragma once
// The rows the purchasing forms (request, order, received note) share: a
// labelled date field and the supplier box.

#include <QDate>
#include <QPushButton>
#include <QWidget>

#include "theming/icons.h"

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace app {

class LineItemEditor;
class ProceedButton;
class SupplierModel;

// A grey label above a date button: "yyyy-MM-dd", or "Select date" in grey.
// A tap opens the date picker from 1 January 2020 to ten years after today,
// starting at the field's date (today when empty); a picked day is shown and
// handed to the picked callback, a cancelled picker changes nothing.
class PurchasingDateField : public QWidget {
public:
    // `key` names the button (its object name); `below` goes under it (an
    // error line).
    PurchasingDateField(const QString& label, const QString& key, QWidget* below = nullptr, QWidget* parent = nullptr);

    std::optional<QDate> day() const { return day_; }
    // Shows a day without calling back.
    void setDay(const std::optional<QDate>& day);
    void setOnPicked(std::function<void(const QDate&)> picked) { picked_ = std::move(picked); }
    QPushButton* button() const { return button_; }
    void pick();

private:
    QString title_;
    QPushButton* button_;
    std::optional<QDate> day_;
    std::function<void(const QDate&)> picked_;
};

// A bordered box a form taps to pick something: an icon, the chosen name
// (drawn as given: an "&" is no shortcut) or the placeholder in grey, and
// a drop-down arrow when it opens a picker.
class PurchasingPickBox : public QPushButton {
public:
    PurchasingPickBox(const QString& objectName, icons::Glyph glyph, const QString& placeholder, bool pickable,
                      QWidget* parent = nullptr);

    void setValue(const QString& name);
    QString shownText() const;
    QLabel* nameLabel() const { return name_; }

private:
    QString placeholder_;
    QLabel* name_;
};

// The supplier's box with the truck icon: its name, or "Select Supplier" in
// grey. A pickable box opens the page "SelectSupplierView" with the current
// business's id (0 when none is known); the chosen supplier goes to the
// chosen callback. A box that is not pickable only shows the name.
class SupplierRow : public PurchasingPickBox {
public:
    explicit SupplierRow(bool pickable, QWidget* parent = nullptr);

    void setSupplierName(const QString& name) { setValue(name); }
    void setOnChosen(std::function<void(const SupplierModel&)> chosen) { chosen_ = std::move(chosen); }
    void pick();

private:
    bool pickable_;
    std::function<void(const SupplierModel&)> chosen_;
};

namespace purchasing {

// A purchasing form's frame: `column` holds the bar, the scrolling page and
// the foot; `fields` is the page's column.
struct FormPage {
    QVBoxLayout* column = nullptr;
    QWidget* page = nullptr;
    QVBoxLayout* fields = nullptr;
};
FormPage scrollingForm(QWidget* owner, const QString& title, bool notifications = false);
// The order's and request's line editor: "Add Product", the section and
// note examples.
LineItemEditor* lineEditor(bool priced, QWidget* page);
// "Notes" with the three-line "Internal Notes" field, then the page's end.
QPlainTextEdit* internalNotes(const FormPage& form);
// "Save Draft", or "Update" on an edit, under the page.
ProceedButton* saveFoot(QWidget* owner, const FormPage& form, bool editing, const QString& name, std::function<void()> save);

}  // namespace purchasing
}  // namespace app
