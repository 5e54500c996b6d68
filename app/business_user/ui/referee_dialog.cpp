#include "business_user/ui/referee_dialog.h"
#include "widgets/shared_kit.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "business_user/referee_record.h"
#include "country/ui/country_picker.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

RefereeDialog::RefereeDialog(std::optional<nlohmann::ordered_json> referee,
                             std::function<void(const nlohmann::ordered_json&)> onSave, QWidget* parent)
    : QWidget(parent), onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("RefereeDialog"));
    setMinimumWidth(380);
    setStyleSheet(QStringLiteral("#RefereeDialog { background: white; border-radius: 12px; }"));
    auto text = [&](const char* key) {
        if (!referee || !referee->is_object() || !referee->contains(key) || !(*referee)[key].is_string()) return QString();
        return QString::fromStdString((*referee)[key].get<std::string>());
    };
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    auto title = new QLabel(referee ? QStringLiteral("Edit Referee") : QStringLiteral("Add Referee"), this);
    title->setObjectName(QStringLiteral("refereeDialogTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    col->addWidget(title);
    auto errorLabel = [this] {
        auto l = new QLabel(this);
        l->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
        l->hide();
        return l;
    };
    col->addWidget(new QLabel(QStringLiteral("Name"), this));
    name_ = new QLineEdit(text("name"), this);
    name_->setObjectName(QStringLiteral("refereeName"));
    col->addWidget(name_);
    nameError_ = errorLabel();
    col->addWidget(nameError_);
    col->addWidget(new QLabel(QStringLiteral("Phone Number"), this));
    auto row = new QHBoxLayout;
    prefix_ = new QPushButton(this);
    prefix_->setObjectName(QStringLiteral("refereeCountry"));
    row->addWidget(prefix_);
    phone_ = new QLineEdit(this);
    phone_->setObjectName(QStringLiteral("refereePhone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    row->addWidget(phone_, 1);
    col->addLayout(row);
    const auto [c, local] = RefereeRecord::splitPhone(text("phone_number"), CountryList::defaultSelectedCountry());
    setCountry(c);
    phone_->setText(local);
    col->addWidget(new QLabel(QStringLiteral("Email"), this));
    email_ = new QLineEdit(text("email"), this);
    email_->setObjectName(QStringLiteral("refereeEmail"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    col->addWidget(email_);
    emailError_ = errorLabel();
    col->addWidget(emailError_);
    auto actions = new QHBoxLayout;
    actions->addStretch(1);
    auto cancel = new QPushButton(translation().cancel(), this);
    cancel->setObjectName(QStringLiteral("refereeCancel"));
    auto save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("refereeSave"));
    save->setStyleSheet(QStringLiteral("background: #00AD30; color: white; padding: 6px 16px; border-radius: 6px;"));
    actions->addWidget(cancel);
    actions->addWidget(save);
    col->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(prefix_, &QPushButton::clicked, this, [this] {
        QPointer<RefereeDialog> self(this);
        UIServices::showDatSheet(new CountryPicker, true, this, std::nullopt, [self](const QVariant& r) {
            if (!self || !r.isValid()) return;
            if (auto picked = CountryList::byCountryCode(r.toString())) self->setCountry(*picked);
        });
    });
}

void RefereeDialog::setCountry(const Country& c) {
    country_ = c;
    prefix_->setText(c.flagEmoji + QStringLiteral(" + ") + c.phoneCode);
}

void RefereeDialog::save() {
    const QString nameErr = RefereeRecord::nameError(name_->text());
    const QString emailErr = RefereeRecord::emailError(email_->text());
    showFieldSentence(name_, nameError_, nameErr);
    showFieldSentence(email_, emailError_, emailErr);
    if (!nameErr.isEmpty() || !emailErr.isEmpty()) return;
    auto made = RefereeRecord::make(name_->text(), phone_->text(), country_, email_->text());
    if (auto* refusal = std::get_if<QString>(&made)) {
        CommunicationServices::showErrorToast(*refusal);
        return;
    }
    if (onSave_) onSave_(std::get<nlohmann::ordered_json>(made));
    NavigationService::pop(this);
}

}  // namespace app
