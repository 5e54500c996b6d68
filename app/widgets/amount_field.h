#pragma once
// The one field for a typed amount, price, quantity or count: a line edit
// read by readAmount under its rules, with one sentence under it that says
// why a text is refused. What it shows is what a form sends (sentText()).

#include "services_and_utils/amount_input.h"

#include <QLineEdit>
#include <QPointer>

class QLabel;

namespace app {

class AmountField : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountField(const AmountRules& rules, QWidget* parent = nullptr);

    void setRules(const AmountRules& rules);
    const AmountRules& rules() const { return rules_; }

    AmountReading reading() const;
    std::optional<double> value() const { return reading().value; }
    QString sentText() const { return reading().sent; }
    QString problem() const { return reading().problem; }

    // The sentence under the field (made in `parent` on the first call, the
    // field's parent when none); it follows every edit, and shows the empty
    // field's sentence only after check().
    QLabel* sentenceLabel(QWidget* parent = nullptr);
    // Uses a form's own label (placed and styled by it) for the sentence.
    void adoptSentenceLabel(QLabel* label);
    // Shows the field's sentence now, empty field included; true when accepted.
    bool check();
    // Shows `sentence` under the field (a form's own rule, such as a limit).
    void showProblem(const QString& sentence);

Q_SIGNALS:
    void readingChanged();

private:
    void refresh(bool includeEmpty);

    AmountRules rules_;
    QPointer<QLabel> sentence_;
};

}  // namespace app
