#pragma once
// What the delivery note and invoice forms share: the top bar ("New …" or
// "Edit …"), the loading and failed states of an edit (which reads the
// stored document first and starts from it), the scrolling column of
// sections, the customer box, date buttons and text boxes, and the bottom
// button that stays busy until the save's answer. The kind fills the column
// and builds its body.

#include "services_and_utils/support/action_key.h"
#include <nlohmann/json.hpp>

#include <QDate>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace app {

class ApiResponse;
class BackBar;
class LineItemEditor;
class ProceedButton;

class SalesFormFrame : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    enum class Showing { loading, failed, form };

    Showing showing() const { return showing_; }
    bool isEditing() const { return documentId_.has_value(); }
    bool isSaving() const { return saving_; }
    QString titleText() const;
    ProceedButton* saveButton() const { return save_; }
    LineItemEditor* lines() const { return lines_; }
    QPushButton* customerBox() const { return customer_.box; }
    QString customerText() const;
    // The day the pickers count from (the local date) and their last day.
    QDate today() const { return today_(); }
    QDate lastDate() const;

    void setCustomer(std::optional<int64_t> id, const QString& name);
    std::optional<int64_t> customerId() const { return customerId_; }
    // Reads the stored document again (after a failed read).
    void load();
    void save();

    // A picker box: an icon, the text (grey placeholder while empty) and
    // at its right a drop-down arrow, or a clear button while `clearable`.
    struct PickerBox {
        QPushButton* box = nullptr;
        QLabel* text = nullptr;
        QLabel* arrow = nullptr;
        QToolButton* clear = nullptr;
    };
    static PickerBox pickerBox(int glyph, const QString& placeholder, const char* name, QWidget* parent);
    static void showPicked(const PickerBox& b, const QString& placeholder, const QString& text, bool linked);

protected:
    // `kind`: the procurement kind (ProcurementDocType) the form saves.
    SalesFormFrame(int kind, const QString& title, std::optional<int64_t> documentId, std::function<QDate()> today,
                   QWidget* parent);

    // The column the kind adds its sections to, after the customer box.
    QVBoxLayout* column() const { return column_; }
    QWidget* formBody() const { return body_; }
    // Call at the end of the kind's constructor: the bottom button, and the
    // read of the stored document of an edit.
    void finish();
    // The customer box under "Customer"; `picked` runs after a pick.
    void addCustomerSection(std::function<void(const Json& customer)> picked);
    // The line editor, priced or not.
    LineItemEditor* addLines(bool priced);
    // "Notes": "Internal Notes" (3 lines) and "Customer Note" (2 lines).
    void addNotes();
    QPlainTextEdit* notesField() const { return notes_; }
    QPlainTextEdit* customerNoteField() const { return customerNote_; }
    static QPlainTextEdit* textBox(int lines, const char* name, QWidget* parent);
    // A date button; showDate draws its day, or `empty` in grey.
    static QPushButton* dateButton(const char* name, QWidget* parent);
    static void showDate(QPushButton* b, const std::optional<QDate>& day, const QString& empty);
    // Asks for a day (from `current`, else today) and hands on the pick.
    void askDay(const QString& question, const std::optional<QDate>& current, std::function<void(const QDate&)> done);

    // The kind's part: start from the stored document; the body of the
    // save (`stored`: the stored document, null for a create); a check
    // before anything is sent (an error text stops the save, `field` the
    // field that needs a value); the detail
    // page a create opens with the new "id".
    virtual void fill(const Json& stored) = 0;
    virtual Json body(const Json* stored) const = 0;
    virtual std::optional<QString> check(QWidget** /*field*/) const { return std::nullopt; }
    virtual QString detailPage() const = 0;
    // The stored lines as the form holds them (through the line record's
    // own writer, so keys the back end owns are not sent back).
    virtual Json storedLines(const Json& stored) const = 0;

    const Json& stored() const { return stored_; }

private:
    void loaded(const Json* document);
    void answered(const ApiResponse& r);

    int kind_;
    QString title_;
    std::optional<int64_t> documentId_;
    std::function<QDate()> today_;
    Showing showing_ = Showing::form;
    bool saving_ = false;
    // One creation, its resends under one key.
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    Json stored_;
    Json baseline_;  // an edit's body as opened
    std::optional<int64_t> customerId_;
    QString customerName_;
    BackBar* bar_ = nullptr;
    QStackedLayout* states_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* page_ = nullptr;
    PickerBox customer_;
    LineItemEditor* lines_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPlainTextEdit* customerNote_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
