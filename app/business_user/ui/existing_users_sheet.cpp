/*
 * Draws one card for each account found and turns the button pressed into the sheet's result. The
 * type of that result carries the meaning: a qlonglong is an account id or -1 for Cancel, and
 * anything else means that no account was chosen. The static show opens the sheet, translates the
 * result for its callback, and stops taps outside from closing it.
 */
#include "business_user/ui/existing_users_sheet.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "business_user/services/add_user_wizard.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/icons.h"
#include "widgets/sheet_drag_handle.h"
#include "widgets/proceed_button.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

ExistingUsersSheet::ExistingUsersSheet(const QList<UserModel>& users, bool byEmail, const QString& roleName,
                                       const QString& businessName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("existingUsersSheet"));
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(20, 8, 20, 20);
    handle_ = new SheetDragHandle(this, kOpenFraction);
    col->addWidget(handle_, 0, Qt::AlignHCenter);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(icons::Glyph::People, QColor("#FB8C00"), 28));
    head->addWidget(icon);
    auto title = new QLabel(QStringLiteral("Existing Users Found"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    head->addWidget(title, 1);
    col->addLayout(head);
    auto sub = new QLabel(byEmail ? QStringLiteral("This email is already attached to these accounts:")
                                  : QStringLiteral("This phone is already attached to these accounts:"),
                          this);
    sub->setObjectName(QStringLiteral("existingUsersSubtitle"));
    sub->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    col->addWidget(sub);
    auto scroll = new QScrollArea(this);
    // The inner widget follows the width of the scroll area, so cards fill the sheet and only the
    // height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto list = new QVBoxLayout(inner);
    list->setSpacing(12);
    // Built once, as the wording is the same on every card. An empty role or business name gets a
    // general phrase: with both empty it reads "Add this person as a team member at your
    // business".
    const QString label = QStringLiteral("Add this person as a ") + (roleName.isEmpty() ? QStringLiteral("team member") : roleName) +
                          QStringLiteral(" at ") + (businessName.isEmpty() ? QStringLiteral("your business") : businessName);
    for (const UserModel& u : users) {
        auto card = new QFrame(inner);
        card->setObjectName(QStringLiteral("existingUserCard"));
        card->setStyleSheet(QStringLiteral("#existingUserCard { border: 1px solid #E0E0E0; border-radius: 12px; background: white; }"));
        auto c = new QVBoxLayout(card);
        auto top = new QHBoxLayout;
        auto avatar = new QLabel(card);
        avatar->setPixmap(icons::pixmap(icons::Glyph::Person, QColor("#9E9E9E"), 60));
        top->addWidget(avatar);
        auto info = new QVBoxLayout;
        auto name = new QLabel(u.name, card);
        name->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
        info->addWidget(name);
        // An address that the wizard recognises as a placeholder is left out, since it would tell
        // the reader nothing about whose account this is.
        if (u.email && !u.email->isEmpty() && !AddUserWizard::isPlaceholderEmail(*u.email)) {
            auto e = new QLabel(*u.email, card);
            e->setStyleSheet(QStringLiteral("font-size: 13px; color: #757575;"));
            info->addWidget(e);
        }
        if (u.phoneNumber && !u.phoneNumber->isEmpty()) {
            auto p = new QLabel(*u.phoneNumber, card);
            p->setStyleSheet(QStringLiteral("font-size: 13px; color: #757575;"));
            info->addWidget(p);
        }
        top->addLayout(info, 1);
        c->addLayout(top);
        ProceedButton::Options o;
        o.label = label;
        // The id is copied because the button's callback runs long after this loop, when the
        // reference to the list entry may no longer be valid.
        const int64_t id = u.id;
        // The result must be a qlonglong: show recognises an account by that exact type, and
        // another integer type would be taken for "None of these".
        o.onTap = [this, id] { NavigationService::pop(this, QVariant::fromValue<qlonglong>(id)); };
        auto add = new ProceedButton(o, card);
        add->setObjectName(QStringLiteral("attachUser_%1").arg(id));
        c->addWidget(add);
        list->addWidget(card);
    }
    // Takes up the spare height, so a short list of cards stays at the top instead of spreading
    // out.
    list->addStretch(1);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
    auto foot = new QHBoxLayout;
    auto cancel = new QPushButton(translation().cancel(), this);
    cancel->setObjectName(QStringLiteral("existingUsersCancel"));
    auto none = new QPushButton(QStringLiteral("None of these"), this);
    none->setObjectName(QStringLiteral("existingUsersNone"));
    // Cancel uses the same type as an id, so -1 reaches the caller as a value and can be told from
    // "None of these", which arrives as nullopt.
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this, QVariant::fromValue<qlonglong>(-1)); });
    // A string fails the type check in show on purpose and so becomes nullopt. The text itself is
    // not read there.
    connect(none, &QPushButton::clicked, this, [this] { NavigationService::pop(this, QStringLiteral("none")); });
    foot->addWidget(cancel, 1);
    foot->addWidget(none, 1);
    col->addLayout(foot);
}

void ExistingUsersSheet::show(QWidget* context, const QList<UserModel>& users, bool byEmail, const QString& roleName,
                              const QString& businessName, std::function<void(std::optional<int64_t>)> done) {
    auto sheet = new ExistingUsersSheet(users, byEmail, roleName, businessName);
    const bool shown = UIServices::showDatSheet(sheet, true, context, std::nullopt, [done](const QVariant& r) {
        if (r.typeId() == QMetaType::LongLong) return done(r.toLongLong());
        // "None of these", and a sheet closed any other way, make a new account.
        done(std::nullopt);
    });
    // The sheet was made without a parent, so if it could not be shown it has to be deleted here.
    // The callback still gets nullopt, and the caller can carry on as if no account had been
    // chosen.
    if (!shown) {
        delete sheet;
        return done(std::nullopt);
    }
    sheet->setHeightFraction(kOpenFraction);
    // A tap beside it must not choose for the person at the desk: only its buttons answer.
    for (QWidget* w = sheet->parentWidget(); w; w = w->parentWidget())
        if (auto overlay = qobject_cast<ModalOverlay*>(w)) {
            // The search climbs from the sheet and stops at the first overlay, the one nearest to
            // it. Overlays further out keep their own setting.
            overlay->setDismissible(false);
            break;
        }
}

void ExistingUsersSheet::setHeightFraction(double fraction) { handle_->setFraction(fraction); }

double ExistingUsersSheet::heightFraction() const { return handle_->fraction(); }

}  // namespace app
