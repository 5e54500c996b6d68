#pragma once
// The page on which a six-digit code from an SMS or an e-mail is typed. It
// closes itself, with the six characters as its result, once all six are in.

#include "l10n/app_localizations.h"
#include "language/retranslatable.h"

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace app {

// Six square cells over one hidden line edit; each new digit grows in.
class CodeEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 6;
    explicit CodeEntry(QWidget* parent = nullptr);
    QLineEdit* editor() const { return editor_; }
    QString code() const { return editor_->text(); }
    QSize sizeHint() const override;

Q_SIGNALS:
    void completed(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* editor_;
    std::array<qreal, kLength> scale_{};
};

class BackBar;

class OtpPage : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    // Fixed texts.
    OtpPage(const QString& title, const QString& message, QWidget* parent = nullptr);
    // Texts of the table, in the current language.
    OtpPage(L10nKey title, L10nKey message, QWidget* parent = nullptr);
    void retranslate() override;
    CodeEntry* entry() const { return entry_; }
    // The entered code, empty until all six characters are in.
    QString code() const { return code_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    BackBar* bar_;
    QLabel* message_;
    CodeEntry* entry_;
    QString code_;
    std::optional<L10nKey> titleKey_, messageKey_;
};

}  // namespace app
