#pragma once
// The form in which a new bank card is typed: number, expiry and security
// code, formatted as typed and checked on every change, above a picture of
// the card that shows its brand and turns to its back for the security code.
// It reports after every change and never sends anything.

#include "bank_cards/card_validation.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace app {

// The card picture: front with chip, brand mark, number and expiry; back
// with the security code. Turned about its vertical axis over 400 ms.
class CardPicture : public QWidget {
    Q_OBJECT
public:
    explicit CardPicture(QWidget* parent = nullptr);
    void setDetails(CardBrand brand, const QString& number, const QString& expiry, int cvvLength);
    void setShowBack(bool back);
    bool showsBack() const { return back_; }
    // 0 front .. 1 back.
    double turn() const { return turn_; }
    QVariantAnimation* animation() const { return flip_; }
    static QPair<QColor, QColor> gradientOf(CardBrand brand);

    QSize sizeHint() const override { return {340, 200}; }
    QSize minimumSizeHint() const override { return {260, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardBrand brand_ = CardBrand::unknown;
    QString number_, expiry_;
    int cvvLength_ = 0;
    bool back_ = false;
    double turn_ = 0;
    QVariantAnimation* flip_;
};

class CardInputForm : public QWidget {
    Q_OBJECT
public:
    using Report = std::function<void(const CardInputData&)>;
    explicit CardInputForm(Report onCardDataChanged, QWidget* parent = nullptr);

    QLineEdit* numberField() const { return number_; }
    QLineEdit* expiryField() const { return expiry_; }
    QLineEdit* cvvField() const { return cvv_; }
    CardPicture* picture() const { return picture_; }
    CardBrand brand() const { return brand_; }
    QString numberError() const;
    QString expiryError() const;
    QString cvvError() const;

    // Tests: the clock of the expiry check.
    static void setClock(std::function<QDateTime()> clock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onNumberEdited(const QString& text);
    void onExpiryEdited(const QString& text);
    void onCvvEdited(const QString& text);
    void validateAndNotify();
    void refreshPicture();

    Report report_;
    CardPicture* picture_;
    QLineEdit* number_;
    QLineEdit* expiry_;
    QLineEdit* cvv_;
    QLabel* numberError_;
    QLabel* expiryError_;
    QLabel* cvvError_;
    QLabel* numberOk_;
    QLabel* expiryOk_;
    QLabel* cvvOk_;
    CardBrand brand_ = CardBrand::unknown;
};

}  // namespace app
