#pragma once
// Creating or editing a delivery note: the customer (an empty delivery
// address is filled from the customer's shipping address), the issue and
// shipping dates, the delivered products with their quantities (no prices),
// and both notes. An edit starts from the stored note: its lines keep their
// delivered quantity and lot number as stored, and a loaded section or note
// stays one.

#include "procurement/invoices/sales_form_frame.h"

class QPlainTextEdit;

namespace app {

class DeliveryNoteFormView : public SalesFormFrame {
    Q_OBJECT
public:
    // `noteId`: the note to edit (read first); none creates one.
    explicit DeliveryNoteFormView(std::optional<int64_t> noteId = std::nullopt, QWidget* parent = nullptr,
                                  std::function<QDate()> today = {});

    QPushButton* issueDateButton() const { return issue_; }
    QPushButton* shippingDateButton() const { return shipping_; }
    QPlainTextEdit* addressField() const { return address_; }
    QPlainTextEdit* internalNotesField() const { return notesField(); }
    QPlainTextEdit* customerNoteBox() const { return customerNoteField(); }
    const std::optional<QDate>& issueDate() const { return issueDate_; }
    const std::optional<QDate>& shippingDate() const { return shippingDate_; }

    void pickIssueDate();
    void pickShippingDate();
    // What a picked customer brings: its shipping address into an empty field.
    void takeCustomer(const nlohmann::ordered_json& customer);

protected:
    void fill(const Json& stored) override;
    Json body(const Json* stored) const override;
    QString detailPage() const override;
    Json storedLines(const Json& stored) const override;

private:
    void showDates();

    std::optional<QDate> issueDate_;
    std::optional<QDate> shippingDate_;
    QPushButton* issue_ = nullptr;
    QPushButton* shipping_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
};

}  // namespace app
