/*
 * Wraps a suggestion field so that a form can edit a currency code as free text or pick it from
 * the built-in table. Typing and picking both store the new text in holder_, redraw the mark in
 * front and call the form's callback. setValue goes the other way, from form to field, and uses
 * holder_ to tell a real change from a value the field already has.
 */
#include "currency_selector_widget.h"

#include "currency/currency_info.h"
#include "language/locale_controller.h"
#include "theming/icons.h"
#include "widgets/suggestion_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

CurrencySelectorWidget::CurrencySelectorWidget(std::optional<QString> value,
                                               std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent),
      onChanged_(std::move(onChanged)),
      holder_(value.value_or(QString())),
      field_(new SuggestionField(this)),
      label_(new QLabel(translation().currency(), this)) {
    setObjectName(QStringLiteral("currencySelector"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label_->setObjectName(QStringLiteral("currencyLabel"));
    column->addWidget(label_);
    column->addWidget(field_);
    setFocusProxy(field_);

    QList<SuggestionField::Option> options;
    // For the Ugandan shilling the label reads flag, then "UGX (USh)". The search text is the one
    // CurrencyInfo::suggestionsFor matches against.
    for (const CurrencyInfo& c : CurrencyInfo::all())
        options.append({c.code, c.flag + QStringLiteral("  ") + c.code + QStringLiteral(" (") + c.symbol + u')', c.name,
                        c.searchText()});
    field_->setOptions(options);
    field_->setPlaceholderText(QStringLiteral("Search currency..."));
    field_->setPanelLimits(280, 0.8);
    auto arrow = new QToolButton;
    arrow->setObjectName(QStringLiteral("currencyArrow"));
    arrow->setAutoRaise(true);
    arrow->setArrowType(Qt::DownArrow);
    // Clicking the arrow leaves the keyboard focus where it was, so typing can go on.
    arrow->setFocusPolicy(Qt::NoFocus);
    field_->addTrailing(arrow);
    connect(arrow, &QToolButton::clicked, field_, &SuggestionField::showSuggestions);

    // Set before the signals are connected, so the starting value cannot reach the form's callback
    // as if the user had typed it.
    field_->lineEdit()->setText(holder_);
    connect(field_, &SuggestionField::edited, this, &CurrencySelectorWidget::onEdited);
    connect(field_, &SuggestionField::picked, this, [this](const QString& code) {
        holder_ = code;
        refreshLeading();
        if (onChanged_) onChanged_(code);
    });
    refreshLeading();
}

void CurrencySelectorWidget::setValue(std::optional<QString> value) {
    const QString v = value.value_or(QString());
    // A form that passes back what onChanged_ just told it stops here, which leaves the text and
    // cursor alone while the user types. No value counts as empty text.
    if (v == holder_) return;
    holder_ = v;
    field_->lineEdit()->setText(v);
    refreshLeading();
}

QString CurrencySelectorWidget::text() const { return field_->lineEdit()->text(); }

QString CurrencySelectorWidget::leadingText() const { return field_->leadingMark()->text(); }

void CurrencySelectorWidget::onEdited(const QString& text) {
    holder_ = text;
    refreshLeading();
    if (onChanged_) onChanged_(text);
}

void CurrencySelectorWidget::refreshLeading() {
    QLabel* mark = field_->leadingMark();
    // Reads the line edit, not holder_, so setValue must change the text before calling this.
    // "ugx" already shows flag and symbol, while an unfinished "UG" gets the plain icon.
    if (const auto info = getCurrencyInfo(text())) {
        // A QLabel holds either text or a pixmap, and setting one wipes the other, so the unwanted
        // kind is cleared first in both branches.
        mark->setPixmap({});
        mark->setText(info->flag + u' ' + info->symbol);
    } else {
        mark->setText({});
        mark->setPixmap(icons::pixmap(icons::Glyph::Currency, palette().color(QPalette::PlaceholderText), 20));
    }
}

}  // namespace app
