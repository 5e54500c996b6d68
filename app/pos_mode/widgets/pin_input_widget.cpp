/*
 * Collects PIN digits from on-screen keys and the keyboard into one string and emits it on submit.
 * Both inputs end in addDigit(), removeDigit(), clear() and submit(), which do nothing while
 * loading. After a change, refresh() brings dots, keys and button in line with pin_ and loading_.
 * Submitting leaves the digits in place; an owner that wants them gone calls clear(), after
 * setLoading(false), since clear() is ignored before that.
 */
#include "pin_input_widget.h"

#include "widgets/circular_spinner.h"
#include "theming/widget_colors.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

// The row of dots: filled for each digit typed, the digits never shown.
class PinDots : public QWidget {
public:
    explicit PinDots(int count, QWidget* parent) : QWidget(parent), count_(count) {
        setObjectName(QStringLiteral("pinDots"));
        setFixedHeight(28);
        // 34 is one dot of 20 plus one gap of 14, the sizes used in paintEvent(). Six dots reserve
        // 204 pixels and draw 190.
        setMinimumWidth(count * 34);
    }
    void setFilled(int filled) {
        filled_ = filled;
        update();
    }
    int filled() const { return filled_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int size = 20, gap = 14;
        const int total = count_ * size + (count_ - 1) * gap;
        // Centres the row: six dots take 6 * 20 + 5 * 14 = 190, so in a width of 300 the first one
        // starts at 55.
        int x = (width() - total) / 2;
        const int y = (height() - size) / 2;
        for (int i = 0; i < count_; ++i, x += size + gap) {
            const bool on = i < filled_;
            p.setPen(QPen(on ? widgets::brandGreen() : QColor(0xBD, 0xBD, 0xBD), 2));
            p.setBrush(on ? widgets::brandGreen() : Qt::transparent);
            // The pen is 2 wide and centred on the outline; the inset of 1 keeps the ring inside
            // its 20 pixel cell.
            p.drawEllipse(QRectF(x + 1, y + 1, size - 2, size - 2));
        }
    }

private:
    int count_;
    int filled_ = 0;
};

PinInputWidget::PinInputWidget(const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
    setObjectName(QStringLiteral("pinInputWidget"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(14);

    auto* title = new QLabel(options_.title, this);
    title->setObjectName(QStringLiteral("pinTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 500;"));
    column->addWidget(title);

    // One dot per allowed digit; addDigit() stops at the same maxLength, so the filled count
    // cannot exceed the dots.
    dots_ = new PinDots(options_.maxLength, this);
    column->addWidget(dots_);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("pinError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #E53935; font-size: 14pt;"));
    error_->hide();
    column->addWidget(error_);

    auto* pad = new QWidget(this);
    pad->setMaximumWidth(300);
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    // The order here is the order on screen: index i goes to row i / 3, column i % 3, so "0" at
    // index 10 lands in the middle of the last row.
    const QStringList labels = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", QStringLiteral("\u232B")};
    for (int i = 0; i < labels.size(); ++i) {
        const QString label = labels[i];
        const bool action = label == QLatin1String("C") || label == QStringLiteral("\u232B");
        QPushButton* key = keypadButton(label, action);
        if (label == QLatin1String("C")) {
            key->setObjectName(QStringLiteral("pinKeyClear"));
            connect(key, &QPushButton::clicked, this, &PinInputWidget::clear);
        } else if (action) {
            key->setObjectName(QStringLiteral("pinKeyBackspace"));
            connect(key, &QPushButton::clicked, this, &PinInputWidget::removeDigit);
        } else {
            key->setObjectName(QStringLiteral("pinKey_") + label);
            // The label is captured by value, as the loop's variable is gone by the time of a
            // click.
            connect(key, &QPushButton::clicked, this, [this, label] { addDigit(label.at(0)); });
        }
        grid->addWidget(key, i / 3, i % 3);
    }
    column->addWidget(pad, 0, Qt::AlignHCenter);

    submit_ = new QPushButton(options_.submitLabel, this);
    submit_->setObjectName(QStringLiteral("pinSubmit"));
    // Like the keys, the button takes no focus; otherwise a click on it would draw keyboard input
    // away from the pad.
    submit_->setFocusPolicy(Qt::NoFocus);
    submit_->setMinimumHeight(52);
    submit_->setStyleSheet(QStringLiteral(
        "QPushButton { background: #00AD30; color: white; font-size: 18pt; font-weight: bold; border: none;"
        " border-radius: 12px; } QPushButton:disabled { background: #BDBDBD; }"));
    connect(submit_, &QPushButton::clicked, this, &PinInputWidget::submit);
    // A layout inside the button centres the spinner on it; refresh() blanks the text while the
    // spinner shows.
    auto* inButton = new QHBoxLayout(submit_);
    spinner_ = new CircularSpinner(24, 2.5, Qt::white, submit_);
    spinner_->setObjectName(QStringLiteral("pinSubmitSpinner"));
    spinner_->hide();
    inButton->addWidget(spinner_, 0, Qt::AlignCenter);
    column->addWidget(submit_);
    // Comes last because it uses the dots, the keys, the button and the spinner.
    refresh();
}

// Also records the key in keys_, through which refresh() disables it and setCompact() resizes it.
QPushButton* PinInputWidget::keypadButton(const QString& label, bool isAction) {
    auto* key = new QPushButton(label, this);
    key->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the pad
    key->setFixedHeight(64);
    key->setMinimumWidth(88);
    key->setStyleSheet(isAction ? QStringLiteral("QPushButton { background: #EEEEEE; color: #424242; font-size: 20pt;"
                                                 " border: none; border-radius: 12px; }")
                                : QStringLiteral("QPushButton { background: #E6F7EA; color: #00AD30; font-size: 28pt;"
                                                 " border: none; border-radius: 12px; }"));
    keys_.append(key);
    return key;
}

// The full sizes 64, 52 and 14 repeat those set at construction, so a change there has to be made
// here too.
void PinInputWidget::setCompact(bool compact) {
    for (QPushButton* key : std::as_const(keys_)) key->setFixedHeight(compact ? 50 : 64);
    submit_->setMinimumHeight(compact ? 44 : 52);
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) column->setSpacing(compact ? 8 : 14);
}

void PinInputWidget::setLoading(bool loading) {
    loading_ = loading;
    refresh();
}

void PinInputWidget::setErrorText(const QString& text) {
    error_->setText(text);
    // A hidden label takes no room in the layout, so the pad moves up when there is no error.
    error_->setVisible(!text.isEmpty());
}

QString PinInputWidget::errorText() const { return error_->text(); }

// Digits beyond maxLength are dropped; the ones already typed stay.
void PinInputWidget::addDigit(QChar digit) {
    if (loading_ || pin_.size() >= options_.maxLength) return;
    pin_.append(digit);
    refresh();
}

void PinInputWidget::removeDigit() {
    if (loading_ || pin_.isEmpty()) return;
    pin_.chop(1);
    refresh();
}

void PinInputWidget::clear() {
    if (loading_) return;
    pin_.clear();
    refresh();
}

// The length is checked here as well as on the button, because the Enter key comes straight to
// this method. With minLength 4, Enter after three digits does nothing.
void PinInputWidget::submit() {
    if (loading_ || pin_.size() < options_.minLength) return;
    Q_EMIT submitted(pin_);
}

void PinInputWidget::refresh() {
    dots_->setFilled(int(pin_.size()));
    for (auto* key : keys_) key->setEnabled(!loading_);
    submit_->setEnabled(!loading_ && pin_.size() >= options_.minLength);
    submit_->setText(loading_ ? QString() : options_.submitLabel);
    spinner_->setVisible(loading_);
}

void PinInputWidget::keyPressEvent(QKeyEvent* event) {
    // Repeats of a held key are swallowed, so holding a digit down enters it once.
    if (event->isAutoRepeat()) return event->accept();
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt's digit key codes are consecutive: Key_7 - Key_0 is 7, and '0' + 7 is '7'.
        addDigit(QChar('0' + (key - Qt::Key_0)));  // main row and numeric keypad alike
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        removeDigit();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        submit();
    } else if (key == Qt::Key_Escape) {
        clear();
    } else {
        // Other keys go to the base class and skip the accept() below, so a parent widget can
        // still handle them.
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void PinInputWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is requested on the next turn of the event loop, after the show event has been
    // handled. With this as context, the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

}  // namespace app
