/*
 * Keeps the user's edits apart from the business they start from. The form shares that business
 * read-only and holds the picked files, the phone countries and the loading flag as its own state
 * beside the input widgets.
 */
#pragma once
// The form that edits one business's profile (pictures, name, contacts,
// links, procurement code) with "business/update", and deletes it; both
// restart the interface.

#include "business/business_edit.h"
#include "images/image_value.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace app {

class Business;
class ProceedButton;

class EditBusinessView : public QWidget {
    Q_OBJECT
public:
    explicit EditBusinessView(std::shared_ptr<const Business> business, QWidget* parent = nullptr);

    EditBusinessInput input() const;
    bool isLoading() const { return loading_; }
    void setPickedLogo(const LocalFile& file);
    void setPickedPhoto(const LocalFile& file);
    void updateBusiness();
    void deleteBusiness();

private:
    bool mayEdit() const;
    void setLoading(bool loading);
    void send(EditBusinessInput in);
    QWidget* imageCard(const QString& title, bool logo);

    std::shared_ptr<const Business> business_;
    Country phoneCountry_, phone2Country_;
    // Empty at first, so no picked file can be told apart from a picked one.
    std::optional<LocalFile> logo_, photo_;
    bool loading_ = false;
    QLineEdit *name_, *phone_, *phone2_, *email_, *email2_, *website_, *facebook_, *instagram_, *x_, *linkedin_;
    // Starts null, like the note field, so null can mean that the form has none; the pointers
    // without an initial value must be set before anything reads them.
    QLineEdit* documentCode_ = nullptr;
    QPlainTextEdit* description_;
    QPlainTextEdit* note_ = nullptr;
    QToolButton *prefix_, *prefix2_;
    QPushButton* delete_;
    QWidget* form_;
    QWidget* spinner_;
    ProceedButton* save_;
};

}  // namespace app
