#include "real_estate/ui/real_estate_ui_kit.h"
#include "business/entity_management.h"
#include "my_app.h"
#include "services_and_utils/money_text.h"
#include "language/locale_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace app::real_estate {

QString shopMoney(const std::optional<double>& amount) {
    MyApp* root = MyApp::instance();
    return MoneyText::of(amount, MoneyText::currencyOf(root ? root->holder<EntityManagement>()->getCurrentBusiness() : nullptr));
}

QLabel* textLabel(const QString& text, double points, bool bold, const QColor& color, QWidget* parent) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
    l->setWordWrap(true);
    return l;
}

QLabel* statusChip(const QString& text, const QColor& color, QWidget* parent) {
    auto chip = new QLabel(text, parent);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setStyleSheet(QStringLiteral("QLabel#statusChip{color:%1;background:rgba(%2,%3,%4,0.15);border-radius:10px;"
                                       "padding:2px 10px;font-weight:bold;font-size:9pt;}")
                            .arg(color.name()).arg(color.red()).arg(color.green()).arg(color.blue()));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setPixmap(icons::pixmap(glyph, color, size));
    l->setFixedSize(size, size);
    return l;
}

RowCard::RowCard(const QColor& color, std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), onTap_(std::move(onTap)), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("rowCard"));
    // Matched by a property, not the name: callers name their cards.
    setProperty("rowCard", true);
    setStyleSheet(QStringLiteral("QFrame[rowCard=\"true\"]{background:palette(base);border:1px solid rgba(%1,%2,%3,0.3);"
                                 "border-radius:12px;}")
                      .arg(color.red()).arg(color.green()).arg(color.blue()));
    column_->setContentsMargins(14, 12, 14, 12);
    column_->setSpacing(6);
    if (onTap_) setCursor(Qt::PointingHandCursor);
}

void RowCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

QWidget* infoRow(const QString& label, const QString& value, bool bold, bool highlighted, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("infoRow"));
    w->setProperty("label", label);
    w->setProperty("value", value);
    auto line = new QHBoxLayout(w);
    line->setContentsMargins(0, 4, 0, 4);
    line->addWidget(textLabel(label, 0, bold, QColor(0x75, 0x75, 0x75), w));
    line->addStretch(1);
    auto v = textLabel(value, 0, bold || highlighted, highlighted ? toneColor(Tone::orange) : QColor(), w);
    v->setObjectName(QStringLiteral("infoValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(v);
    return w;
}

QWidget* errorView(const QString& text, std::function<void()> retry, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("errorView"));
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(iconLabel(icons::Glyph::ErrorOutline, toneColor(Tone::red), 56, w), 0, Qt::AlignHCenter);
    auto message = textLabel(text, 12, false, {}, w);
    message->setObjectName(QStringLiteral("errorText"));
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    auto button = new QPushButton(translation().retry(), w);
    button->setObjectName(QStringLiteral("retryButton"));
    QObject::connect(button, &QPushButton::clicked, w, [retry] { if (retry) retry(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return w;
}

QWidget* emptyView(icons::Glyph glyph, const QString& text, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("emptyView"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(16, 32, 16, 32);
    column->addWidget(iconLabel(glyph, QColor(0xBD, 0xBD, 0xBD), 64, w), 0, Qt::AlignHCenter);
    auto l = textLabel(text, 12, false, QColor(0x75, 0x75, 0x75), w);
    l->setObjectName(QStringLiteral("emptyText"));
    l->setAlignment(Qt::AlignCenter);
    column->addWidget(l);
    return w;
}

QWidget* unreadableRow(const QString& why, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("unreadableRow"));
    box->setStyleSheet(QStringLiteral("QFrame#unreadableRow{background:rgba(244,67,54,0.08);border:1px solid rgba(244,67,54,0.4);"
                                      "border-radius:12px;}"));
    auto line = new QHBoxLayout(box);
    line->setContentsMargins(14, 10, 14, 10);
    line->addWidget(iconLabel(icons::Glyph::ErrorCircle, toneColor(Tone::red), 24, box));
    auto text = textLabel(QStringLiteral("This record could not be shown"), 0, true, toneColor(Tone::red), box);
    text->setToolTip(why);
    line->addWidget(text, 1);
    return box;
}

QWidget* formHeader(const QString& title, const QString& line, QWidget* parent) {
    auto w = new QWidget(parent);
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 8);
    auto t = textLabel(title, 20, true, {}, w);
    t->setObjectName(QStringLiteral("formTitle"));
    column->addWidget(t);
    column->addWidget(textLabel(line, 11, false, QColor(0x75, 0x75, 0x75), w));
    return w;
}

FormField::FormField(const QString& title, QWidget* input, QWidget* parent) : QWidget(parent), input_(input) {
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(4);
    column->addWidget(textLabel(title, 0, true, {}, this));
    input->setParent(this);
    column->addWidget(input);
    error_ = textLabel(QString(), 9, false, toneColor(Tone::red), this);
    error_->setObjectName(QStringLiteral("fieldError"));
    error_->hide();
    column->addWidget(error_);
}

void FormField::setError(const std::optional<QString>& message) {
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
}

QString FormField::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

QLineEdit* lineInput(const QString& hint, const QString& objectName, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setPlaceholderText(hint);
    e->setObjectName(objectName);
    e->setMinimumHeight(38);
    return e;
}

}  // namespace app::real_estate
