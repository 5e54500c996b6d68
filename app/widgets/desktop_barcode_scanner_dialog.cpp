#include "desktop_barcode_scanner_dialog.h"

#include "proceed_button.h"
#include "services_and_utils/communication_services.h"
#include "services_and_utils/dialog_service.h"
#include "services_and_utils/navigation_service.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace app {

namespace {

std::function<void()>& submitSound() {
    static std::function<void()> s;
    return s;
}

class CodeEntryDialog : public QWidget {
public:
    explicit CodeEntryDialog(const QString& title) {
        setObjectName(QStringLiteral("codeEntryDialog"));
        setAutoFillBackground(true);
        auto column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 16);
        column->setSpacing(12);
        auto t = new QLabel(title, this);
        t->setObjectName(QStringLiteral("codeEntryTitle"));
        t->setTextFormat(Qt::PlainText);
        QFont f = t->font();
        f.setPointSizeF(16);
        f.setBold(true);
        t->setFont(f);
        column->addWidget(t);
        field_ = new QLineEdit(this);
        field_->setObjectName(QStringLiteral("codeEntryField"));
        column->addWidget(field_);
        ProceedButton::Options o;
        o.label = QStringLiteral("Submit");
        o.onTap = [this] { submit(); };
        column->addWidget(new ProceedButton(o, this));
        connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
        setMinimumWidth(fontMetrics().averageCharWidth() * 50);
        setFocusProxy(field_);
    }

private:
    void submit() {
        const QString code = field_->text().trimmed();
        if (code.isEmpty()) {
            CommunicationServices::showErrorToast(QStringLiteral("Please enter or scan a code"));
            return;
        }
        if (submitSound()) submitSound()();
        NavigationService::pop(this, code);
    }

    QLineEdit* field_;
};

}  // namespace

void DesktopBarcodeScannerDialog::setSubmitSound(std::function<void()> sound) { submitSound() = std::move(sound); }

void DesktopBarcodeScannerDialog::show(QWidget* context, const QString& title, Completion done) {
    DialogService::ask(
        context, {QStringLiteral("code"), title, QString()},
        [context, title](DialogService::Completion answer) {
            if (!DialogService::showDialog(context, new CodeEntryDialog(title), answer)) answer(QVariant());
        },
        [done = std::move(done)](const QVariant& answer) {
            if (!done) return;
            if (answer.isValid() && !answer.isNull())
                done(answer.toString().trimmed());
            else
                done(std::nullopt);
        });
}

}  // namespace app
