/*
 * Builds the page on which a manager changes a member's role and permissions, and posts the
 * result. The choice lives in grant_: the constructor fills it from the member, then setRole and
 * toggle alter it and call rebuild, which redraws the sections from it. Tapping the role field
 * opens the selection page, whose result comes back through setRole. handleSubmit turns grant_
 * into the request body, and a successful answer closes the page with true. Without the right to
 * change roles, the constructor stops at a refusal text.
 */
#include "users/ui/edit_user_role_view.h"

#include "business_user/business_user.h"
#include "business_user/ui/shared/business_permission_selector.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/app_theme.h"
#include "users/rules/person_page_rules.h"
#include "users/ui/user_pages.h"
#include "users/user_role.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "widgets/screen_context.h"
#include "widgets/clear_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13pt; padding-top: 6px;"));
    return l;
}

// A frame that acts as a button. It takes a plain callback instead of declaring a signal, so it
// needs no Q_OBJECT.
class RoleField : public QFrame {
public:
    RoleField(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Fires on release, and only while the pointer is still inside the frame, so pressing and then
    // dragging off cancels the tap. An empty callback is tolerated.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace

EditUserRoleView::EditUserRoleView(std::shared_ptr<const BusinessUser> member, QWidget* parent)
    : QWidget(parent), member_(std::move(member)) {
    setObjectName(QStringLiteral("editUserRoleView"));
    // A null member makes permitted_ false before the rights are looked up, so the code after the
    // refusal can dereference member_ without another check.
    permitted_ = member_ && role_edit::canChangeRole(actingRights(parent ? parent : this));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Change Role");
    bar.showNotifications = true;
    outer->addWidget(new BackBar(bar, this));
    if (!permitted_) {
        auto refusal = new QLabel(QStringLiteral("\U0001F512  Only a manager can change roles and permissions"), this);
        refusal->setObjectName(QStringLiteral("editRoleRefusal"));
        refusal->setAlignment(Qt::AlignCenter);
        refusal->setWordWrap(true);
        refusal->setStyleSheet(QStringLiteral("color: #616161; font-size: 12pt; padding: 24px;"));
        outer->addWidget(refusal, 1);
        // On this path neither the sections layout nor the save button is created. Methods that
        // use them must first check permitted_ or sections_, as handleSubmit and rebuild do.
        return;
    }
    // Start from what the member holds now. This must come before the rebuild at the end of the
    // constructor, which draws the role and its ticks from grant_.
    grant_.role = member_->role;
    grant_.selected = member_->permissions;

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget;
    auto column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto header = new QFrame(content);
    header->setObjectName(QStringLiteral("editRoleHeader"));
    header->setStyleSheet(QStringLiteral("#editRoleHeader { background: #E3F2FD; border-radius: 12px; }"));
    auto hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(14, 12, 14, 12);
    auto icon = new QLabel(header);
    icon->setPixmap(icons::pixmap(icons::Glyph::Shield, QColor(0x19, 0x76, 0xD2), 32));
    hrow->addWidget(icon);
    // The label shows markup, so the sentence with the member's name is escaped before it is
    // inserted; a name such as "A<B" would otherwise be read as a tag.
    auto htext = new QLabel(QStringLiteral("<b style='font-size:13pt'>Change User Role</b><br><span style='color:#616161'>%1</span>")
                                .arg((QStringLiteral("Update role and permissions for ") + person_page::displayName(*member_)).toHtmlEscaped()),
                            header);
    htext->setObjectName(QStringLiteral("editRoleHeaderText"));
    htext->setWordWrap(true);
    hrow->addWidget(htext, 1);
    column->addWidget(header);
    // A layout of its own for the changing part, so rebuild can empty it while the header above
    // and the stretch below stay in place.
    sections_ = new QVBoxLayout;
    sections_->setSpacing(10);
    column->addLayout(sections_);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    ProceedButton::Options save;
    save.label = QStringLiteral("Save Changes");
    save.busyLabel = QStringLiteral("Saving...");
    save.onTap = [this] { handleSubmit(); };
    save_ = new ProceedButton(save, this);
    save_->setObjectName(QStringLiteral("saveRoleButton"));
    auto bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 12);
    bottom->addWidget(save_);
    outer->addLayout(bottom);
    rebuild();
}

// Throws away the sections and creates them again from grant_, so keep no pointer to a widget made
// here. With no role it ends after the role field; with one it adds the confirmation box and the
// permission selector.
void EditUserRoleView::rebuild() {
    if (!sections_) return;
    widgets::clearLayout(sections_);
    // For a nested layout parentWidget gives the widget of the outer layout, here the scrolled
    // content, which becomes the parent of the new widgets.
    QWidget* host = sections_->parentWidget();
    const auto& role = grant_.role;
    sections_->addWidget(sectionTitle(QStringLiteral("Role Assignment"), host));
    auto hint = new QLabel(QStringLiteral("Select the appropriate role with the right permissions"), host);
    hint->setStyleSheet(QStringLiteral("color: #757575; font-style: italic;"));
    sections_->addWidget(hint);
    const QColor tint = role ? AppTheme::brandGreen() : QColor(0x9E, 0x9E, 0x9E);
    auto field = new RoleField([this] { showRoleSelectionScreen(); }, host);
    field->setObjectName(QStringLiteral("userRoleField"));
    field->setStyleSheet(QStringLiteral("#userRoleField { border: 1px solid %1; border-radius: 10px; background: palette(base); }").arg(tint.name()));
    auto frow = new QHBoxLayout(field);
    frow->setContentsMargins(12, 10, 12, 10);
    auto ficon = new QLabel(field);
    ficon->setPixmap(icons::pixmap(icons::Glyph::Shield, tint, 22));
    frow->addWidget(ficon);
    // No role, a role without a name and a role with an empty name all show the prompt.
    const QString value = role && role->name && !role->name->isEmpty() ? *role->name : QStringLiteral("Tap to select a role");
    auto ftext = new QLabel(QStringLiteral("<span style='color:#757575'>User Role</span><br>") + value.toHtmlEscaped(), field);
    ftext->setObjectName(QStringLiteral("userRoleValue"));
    frow->addWidget(ftext, 1);
    auto chev = new QLabel(field);
    chev->setPixmap(icons::pixmap(icons::Glyph::Chevron, tint, 18));
    frow->addWidget(chev);
    sections_->addWidget(field);
    if (!role) return;
    // A role named "Cashier" with slug "cashier" gives two lines, the name and then "Slug:
    // cashier"; without a slug there is only the first. The text is set as plain, so names are not
    // read as markup.
    QString confirm = QStringLiteral("\u2714 Selected Role: ") + role->name.value_or(QStringLiteral("Role"));
    if (role->slug) confirm += QStringLiteral("\nSlug: ") + *role->slug;
    auto box = new QLabel(confirm, host);
    box->setObjectName(QStringLiteral("selectedRoleBox"));
    box->setTextFormat(Qt::PlainText);
    box->setStyleSheet(QStringLiteral("background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 8px; padding: 8px; color: #1B5E20;"));
    sections_->addWidget(box);

    sections_->addWidget(sectionTitle(QStringLiteral("Fine Grained Permissions"), host));
    auto permNote = new QLabel(QStringLiteral("These are the available permissions for the ") + role->name.value_or(QStringLiteral("selected")) +
                                   QStringLiteral(" role. Tap to toggle permissions for this user."),
                               host);
    permNote->setObjectName(QStringLiteral("permissionsNote"));
    permNote->setWordWrap(true);
    permNote->setTextFormat(Qt::PlainText);
    sections_->addWidget(permNote);
    QPointer<EditUserRoleView> self(this);
    // The role supplies the permissions on offer, while grant_.selected says which are ticked. A
    // tap comes back through toggle, which redraws the selector.
    sections_->addWidget(new BusinessPermissionSelector(role->permissions, grant_.selected, [self](const BusinessUserPermission& p) {
        if (self) self->toggle(p);
    }, host));
}

void EditUserRoleView::showRoleSelectionScreen() {
    QPointer<EditUserRoleView> self(this);
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Select User Role"));
    NavigationService::push(this, PageFactory::create(pages::kUserRoleSelectionView, args), [self](const QVariant& r) {
        // Leaving the selection page without a choice gives a result that does not convert, so the
        // current role stays. The guard covers this page being destroyed meanwhile.
        if (!self || !r.canConvert<std::shared_ptr<const UserRole>>()) return;
        if (auto role = r.value<std::shared_ptr<const UserRole>>()) self->setRole(role);
    });
}

void EditUserRoleView::setRole(std::shared_ptr<const UserRole> role) {
    grant_.pick(std::move(role));
    rebuild();
}

void EditUserRoleView::toggle(const BusinessUserPermission& permission) {
    grant_.toggle(permission);
    rebuild();
}

// The checks run before busy_ is set, so a refused press leaves the form usable. permitted_ comes
// first because member_ may be null and save_ is not created without it.
void EditUserRoleView::handleSubmit() {
    if (!permitted_) return;
    if (busy_) {
        CommunicationServices::showInfoToast(QStringLiteral("Processing. Please wait.."));
        return;
    }
    // Asked again at the press: the operator at the desk may have changed.
    if (!role_edit::canChangeRole(actingRights(this))) {
        CommunicationServices::showErrorToast(QStringLiteral("Only a manager can change roles and permissions"));
        return;
    }
    if (!grant_.role) {
        CommunicationServices::showErrorToast(QStringLiteral("Please select a user role"));
        return;
    }
    busy_ = true;
    save_->setBusy(true);
    // The body is fixed here, so ticks changed while the request is under way are not part of it.
    const Json body = grant_.body(currentBusinessId(this), member_->id);
    QPointer<EditUserRoleView> self(this);
    // The route also makes the membership: a resend after a lost answer goes
    // under the same key.
    ActionKey::post(this, QStringLiteral("business_users/create"), body, saveKey_, [self](const ApiResponse& r) {
        if (!self) return;
        // Released before the outcome is examined, so a failed save can be tried again with grant_
        // as it was left.
        self->busy_ = false;
        self->save_->setBusy(false);
        if (role_edit::saved(r)) {
            CommunicationServices::showSuccessToast(QStringLiteral("Role updated successfully"));
            NavigationService::pop(self, true);
            return;
        }
        // The fallback text is the response's error or, if it has none, its status, for example
        // "Status 500".
        const QString why = r.messageToShow(r.error().value_or(QStringLiteral("Status %1").arg(r.statusCode())));
        CommunicationServices::showErrorToast(QStringLiteral("Error updating role: ") + why);
    });
}

}  // namespace app
