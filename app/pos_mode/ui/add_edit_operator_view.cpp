/*
 * Shows a four-step form that adds or edits a till operator and hands the result to
 * OperatorSyncService. The state is the step, the saving flag, the loaded roles and the chosen
 * role and permissions; slots change it and then call refresh(), which redraws the form from it.
 * Roles are fetched while the form is already open, and in an edit their arrival also sets the
 * first selection. nextStep() checks the name and the role on the way, and save() checks the PIN
 * and the name clash before anything is written.
 */
#include "add_edit_operator_view.h"
#include "language/locale_controller.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/operator_sync_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/field_needs_value.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace app {
namespace add_edit_operator_view {

constexpr const char* kOperatorGreen = "#00AD30";
// Entries have to be lower case, because tillRoles() lowers a role's slug before it looks here. A
// role added to this list also needs a case in roleColour() and roleGlyph(), or it gets the grey
// colour and the card icon.
const QStringList kTillRoleSlugs{"accountant", "sales", "manager", "starter", "receptionist"};

// Compares in upper case, so "sales" and "SALES" give the same green. A missing or unknown slug
// falls through to grey.
QColor roleColour(const std::optional<QString>& slug) {
    const QString s = slug.value_or(QString()).toUpper();
    if (s == "MANAGER") return QColor(0x9C, 0x27, 0xB0);
    if (s == "SALES") return QColor(0x00, 0xAD, 0x30);
    if (s == "RECEPTIONIST") return QColor(0x21, 0x96, 0xF3);
    if (s == "STARTER") return QColor(0xFF, 0x98, 0x00);
    if (s == "ACCOUNTANT") return QColor(0x00, 0x96, 0x88);
    return QColor(0x9E, 0x9E, 0x9E);
}

icons::Glyph roleGlyph(const std::optional<QString>& slug) {
    const QString s = slug.value_or(QString()).toUpper();
    if (s == "MANAGER") return icons::Glyph::Shield;
    if (s == "SALES") return icons::Glyph::PointOfSale;
    if (s == "RECEPTIONIST") return icons::Glyph::Help;
    if (s == "STARTER") return icons::Glyph::Star;
    if (s == "ACCOUNTANT") return icons::Glyph::Wallet;
    return icons::Glyph::Card;
}

// Builds the icon, title and line block that opens a step. The box has no parent yet: the caller
// must add it to a layout, which then takes care of its parent. titleOut and lineOut may be null
// when the caller does not need to change the texts later.
QWidget* header(icons::Glyph glyph, const QColor& colour, const QString& title, QLabel** titleOut, QLabel** lineOut,
                const QString& line) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    auto* icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(glyph, colour, 32));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    auto* t = new QLabel(title, box);
    t->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
    auto* l = new QLabel(line, box);
    l->setStyleSheet(QStringLiteral("color: #757575;"));
    l->setWordWrap(true);
    texts->addWidget(t);
    texts->addWidget(l);
    row->addLayout(texts, 1);
    if (titleOut) *titleOut = t;
    if (lineOut) *lineOut = l;
    return box;
}

// Makes a masked PIN field with a button that shows or hides the digits. The pattern accepts 0 to
// 6 digits, since a stricter one would leave half-typed input unfinished; the lower limit of 4 is
// left to pinProblem(). The validator and the eye belong to the field and go with it.
QLineEdit* pinEdit(const QString& hint, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setPlaceholderText(hint);
    e->setMaxLength(6);
    e->setEchoMode(QLineEdit::Password);
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    // Sign-in at the till takes digits only, so the PIN is digits too.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
    auto* eye = e->addAction(icons::icon(icons::Glyph::Eye, QColor(0x75, 0x75, 0x75)), QLineEdit::TrailingPosition);
    QObject::connect(eye, &QAction::triggered, e, [e, eye] {
        // `hidden` is the state before the click, so the new mode and the new icon are both its
        // opposite.
        const bool hidden = e->echoMode() == QLineEdit::Password;
        e->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(icons::icon(hidden ? icons::Glyph::EyeOff : icons::Glyph::Eye, QColor(0x75, 0x75, 0x75)));
    });
    return e;
}

// Stands in for the tick on a permission that is not selected. The 3 px pen reaches 1.5 px past
// the circle, from 2.5 to 29.5 on each axis, so the ring is not cut off at the edge of the 32 px
// picture.
QIcon emptyRing() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 3));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    return QIcon(pm);
}

// Raises the first letter of each word and leaves the others as typed: "john mcDonald" becomes
// "John McDonald". Characters are replaced one for one, so the length stays the same and a cursor
// position in the old text still fits the new one.
QString capitaliseWords(const QString& text) {
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
        if (i == 0 || out[i - 1].isSpace()) out[i] = out[i].toUpper();
    return out;
}

}  // namespace add_edit_operator_view

using namespace add_edit_operator_view;

// Keeps the server's order and drops roles without a slug or with one outside the till list. What
// is left therefore has a slug, which save() relies on to name the role.
QList<UserRole> AddEditOperatorView::tillRoles(const QList<UserRole>& all) {
    QList<UserRole> kept;
    for (const auto& role : all)
        if (role.slug && kTillRoleSlugs.contains(role.slug->toLower())) kept.append(role);
    return kept;
}

// Returns the first problem found, or nothing when the PIN may be used. Length comes first, so an
// empty PIN is reported as too short; "1234" with "1243" passes the length and digit checks and
// fails on the last one. The digit test is by character range, which refuses digits of other
// scripts.
std::optional<QString> AddEditOperatorView::pinProblem(const QString& pin, const QString& confirmation) {
    if (pin.size() < 4) return QStringLiteral("PIN must be at least 4 digits");
    if (pin.size() > 6) return QStringLiteral("PIN must be at most 6 digits");
    for (QChar c : pin)
        if (c < '0' || c > '9') return QStringLiteral("PIN must contain digits only");
    if (pin != confirmation) return QStringLiteral("PINs do not match");
    return std::nullopt;
}

// Builds all four pages once and keeps them, so what was typed survives moving between steps. The
// pages must go into steps_ in the order Details, Role, Permissions, PIN, because refresh() uses
// step_ as the page index.
AddEditOperatorView::AddEditOperatorView(int64_t businessId, std::optional<PosOperator> op, QWidget* parent)
    : QWidget(parent), businessId_(businessId), original_(std::move(op)) {
    setObjectName(QStringLiteral("addEditOperatorView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#addEditOperatorView { background: #F5F5F5; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("topBar"));
    auto* barRow = new QHBoxLayout(bar);
    auto* backArrow = new QToolButton(bar);
    backArrow->setObjectName(QStringLiteral("backArrow"));
    backArrow->setIcon(icons::icon(icons::Glyph::Back, QColor(0x42, 0x42, 0x42)));
    backArrow->setAutoRaise(true);
    connect(backArrow, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
    barRow->addWidget(backArrow);
    auto* title = new QLabel(isEditMode() ? QStringLiteral("Edit Operator") : QStringLiteral("Add Operator"), bar);
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    barRow->addWidget(title, 1);
    column->addWidget(bar);

    // Progress: four numbered circles joined by short lines.
    auto* progress = new QWidget(this);
    auto* progressRow = new QHBoxLayout(progress);
    progressRow->setContentsMargins(24, 8, 24, 8);
    // These captions follow the page order in steps_; the loop makes four circles and the three
    // lines between them.
    const QStringList names{"Details", "Role", "Permissions", "PIN"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* line = new QWidget(progress);
            line->setFixedHeight(2);
            progressRow->addWidget(line, 1);
            lines_.append(line);
        }
        auto* cell = new QVBoxLayout;
        auto* circle = new QLabel(progress);
        circle->setFixedSize(32, 32);
        circle->setAlignment(Qt::AlignCenter);
        cell->addWidget(circle, 0, Qt::AlignHCenter);
        auto* caption = new QLabel(names[i], progress);
        caption->setStyleSheet(QStringLiteral("font-size: 8pt; color: #616161;"));
        cell->addWidget(caption, 0, Qt::AlignHCenter);
        progressRow->addLayout(cell);
        circles_.append(circle);
    }
    column->addWidget(progress);

    steps_ = new QStackedWidget(this);
    column->addWidget(steps_, 1);

    // Details
    auto* details = new QWidget(steps_);
    auto* d = new QVBoxLayout(details);
    d->setContentsMargins(24, 16, 24, 16);
    d->addWidget(header(icons::Glyph::PersonAdd, QColor(kOperatorGreen), QStringLiteral("Operator Details"), nullptr, nullptr,
                        QStringLiteral("Enter the name for this POS operator")));
    d->addWidget(new QLabel(QStringLiteral("Operator Name"), details));
    name_ = new QLineEdit(details);
    name_->setObjectName(QStringLiteral("operatorName"));
    name_->setPlaceholderText(QStringLiteral("e.g. John Doe"));
    name_->addAction(icons::icon(icons::Glyph::Person, QColor(0x75, 0x75, 0x75)), QLineEdit::LeadingPosition);
    // Filled in before textChanged is connected below. The other way round, this call would run
    // refresh() while the buttons and the PIN fields do not exist yet.
    if (original_) name_->setText(original_->operatorName);
    // textEdited comes from typing only, so the setText() inside does not call this handler again.
    // setText() moves the cursor to the end, which would disturb someone correcting the middle of
    // a name, hence the saved position.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString c = capitaliseWords(t);
        if (c != t) {
            const int at = name_->cursorPosition();
            name_->setText(c);
            name_->setCursorPosition(at);
        }
    });
    connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
    d->addWidget(name_);
    auto* info = new QLabel(QStringLiteral("This name will be displayed on the POS login screen"), details);
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("background: #E3F2FD; color: #1565C0; border-radius: 8px; padding: 10px;"));
    d->addWidget(info);
    d->addStretch(1);
    steps_->addWidget(details);

    // Role and Permissions are rebuilt as their data changes.
    for (QVBoxLayout** box : {&roleBox_, &permissionBox_}) {
        // Makes pages 1 and 2, in that order. Going through the addresses of the two members lets
        // one loop set both layouts, which the rebuild functions later empty and fill.
        auto* scroll = new QScrollArea(steps_);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* inner = new QWidget(scroll);
        *box = new QVBoxLayout(inner);
        (*box)->setContentsMargins(24, 16, 24, 16);
        scroll->setWidget(inner);
        steps_->addWidget(scroll);
    }

    // PIN and summary
    auto* pinPage = new QWidget(steps_);
    auto* p = new QVBoxLayout(pinPage);
    p->setContentsMargins(24, 16, 24, 16);
    p->addWidget(header(icons::Glyph::Lock, QColor(kOperatorGreen),
                        isEditMode() ? QStringLiteral("Update PIN") : QStringLiteral("Create PIN"), &pinTitle_, nullptr,
                        QStringLiteral("Set a 4-6 digit PIN for quick login")));
    auto* summary = new QWidget(pinPage);
    summary->setObjectName(QStringLiteral("summary"));
    summary->setStyleSheet(QStringLiteral("#summary { background: white; border-radius: 8px; }"));
    auto* s = new QVBoxLayout(summary);
    // The label also forms the object name, as in "summaryRole", so changing a label changes the
    // name the value is found by. The texts themselves are set in refreshPinStep().
    auto summaryRow = [&](const QString& label, QLabel** value, bool divider) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label, summary));
        *value = new QLabel(summary);
        (*value)->setObjectName(QStringLiteral("summary") + label);
        (*value)->setStyleSheet(QStringLiteral("font-weight: bold;"));
        row->addWidget(*value, 0, Qt::AlignRight);
        s->addLayout(row);
        if (divider) {
            auto* line = new QWidget(summary);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
            s->addWidget(line);
        }
    };
    summaryRow(QStringLiteral("Name"), &summaryName_, true);
    summaryRow(QStringLiteral("Role"), &summaryRole_, true);
    summaryRow(QStringLiteral("Permissions"), &summaryPermissions_, false);
    p->addWidget(summary);
    changePin_ = new QCheckBox(QStringLiteral("Change PIN"), pinPage);
    changePin_->setObjectName(QStringLiteral("changePin"));
    changePin_->setToolTip(QStringLiteral("Enable to set a new PIN"));
    changePin_->setVisible(isEditMode());
    connect(changePin_, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking empties both fields, so a PIN typed earlier does not come back when the box is
        // ticked again.
        if (!on) {
            pin_->clear();
            confirm_->clear();
        }
        refresh();
    });
    p->addWidget(changePin_);
    auto* subtitle = new QLabel(QStringLiteral("Enable to set a new PIN"), pinPage);
    subtitle->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    subtitle->setVisible(isEditMode());
    p->addWidget(subtitle);
    renameNote_ = new QLabel(QStringLiteral("A new name needs the PIN again"), pinPage);
    renameNote_->setObjectName(QStringLiteral("renameNote"));
    renameNote_->setStyleSheet(QStringLiteral("color: #E65100;"));
    p->addWidget(renameNote_);
    // PIN, confirmation and their labels share one parent so that refreshPinStep() can show or
    // hide them together.
    pinFields_ = new QWidget(pinPage);
    auto* f = new QVBoxLayout(pinFields_);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(new QLabel(QStringLiteral("PIN"), pinFields_));
    pin_ = pinEdit(QStringLiteral("Enter 4-6 digit PIN"), pinFields_);
    pin_->setObjectName(QStringLiteral("pin"));
    f->addWidget(pin_);
    f->addWidget(new QLabel(QStringLiteral("Confirm PIN"), pinFields_));
    confirm_ = pinEdit(QStringLiteral("Re-enter PIN"), pinFields_);
    confirm_->setObjectName(QStringLiteral("confirmPin"));
    f->addWidget(confirm_);
    p->addWidget(pinFields_);
    p->addStretch(1);
    steps_->addWidget(pinPage);

    // Bottom bar
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("bottomBar"));
    bottom->setStyleSheet(QStringLiteral("#bottomBar { background: white; }"));
    auto* b = new QHBoxLayout(bottom);
    b->setContentsMargins(16, 12, 16, 12);
    back_ = new QPushButton(QStringLiteral("Back"), bottom);
    back_->setObjectName(QStringLiteral("stepBack"));
    back_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; padding: 10px; }")
                             .arg(kOperatorGreen));
    connect(back_, &QPushButton::clicked, this, &AddEditOperatorView::previousStep);
    b->addWidget(back_, 1);
    main_ = new QPushButton(bottom);
    main_->setObjectName(QStringLiteral("stepMain"));
    main_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 8px; padding: 10px;"
                                        " font-weight: bold; } QPushButton:disabled { background: #80D698; }")
                             .arg(kOperatorGreen));
    // A plain child of the button, outside any layout; refresh() places it in the middle and shows
    // it while saving.
    auto* spinner = new CircularSpinner(20, 2, Qt::white, main_);
    spinner->setObjectName(QStringLiteral("saveSpinner"));
    spinner->hide();
    connect(main_, &QPushButton::clicked, this, [this] {
        if (step_ < 3)
            nextStep();
        else
            save();
    });
    b->addWidget(main_, 2);
    column->addWidget(bottom);

    // The first refresh() has to wait until here, since it touches widgets from every part of the
    // form. loadRoles() comes last because it also calls refresh().
    refresh();
    loadRoles();
}

// True only in an edit whose name differs from the stored one. Spaces around the typed name do not
// count, but case does: "Ann" to "Ann " is no new name, "Ann" to "ANN" is. A new operator gives
// false here and has its PIN demanded by save() instead.
bool AddEditOperatorView::pinRequired() const {
    return original_ && name_->text().trimmed() != original_->operatorName;
}

// Brings the whole form in line with the state and may be called at any time after construction.
// Code that changes the step, the saving flag, the roles or the selection has to call it
// afterwards, or the screen keeps showing the old state.
void AddEditOperatorView::refresh() {
    // Must be read before setCurrentIndex() makes the two equal. refresh() also runs on every
    // change of the name, and placing the focus each time would pull it away from where the person
    // is working. focusPlaced_ makes the first call count as a change even when the stack already
    // stands on the right page.
    const bool stepChanged = steps_->currentIndex() != step_ || !focusPlaced_;
    steps_->setCurrentIndex(step_);
    // A step that opens on a field takes typing at once: the name, the PIN.
    if (stepChanged) {
        QWidget* field = step_ == 0 ? static_cast<QWidget*>(name_) : step_ == 3 ? static_cast<QWidget*>(pin_) : nullptr;
        // With the proxy, focus given to the view as a whole also lands in the field. The role and
        // permission steps have no such field and clear it.
        setFocusProxy(field);
        if (field) field->setFocus(Qt::OtherFocusReason);
        focusPlaced_ = true;
    }
    // With step_ at 2, circles 0 and 1 show a tick, circle 2 its number 3 on light green and
    // circle 3 a grey 4. The lines below then have 0 and 1 green and 2 grey.
    for (int i = 0; i < circles_.size(); ++i) {
        QLabel* c = circles_[i];
        if (i < step_) {
            c->setPixmap(icons::pixmap(icons::Glyph::Check, Qt::white, 18));
            c->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(kOperatorGreen));
        } else {
            // A step can be reopened with Back, so the tick from an earlier pass has to give way
            // to the number again.
            c->setPixmap({});
            c->setText(QString::number(i + 1));
            c->setStyleSheet(i == step_ ? QStringLiteral("background: #E8F7EC; border: 2px solid %1; border-radius: 16px;"
                                                         " color: %1; font-weight: bold;")
                                              .arg(kOperatorGreen)
                                        : QStringLiteral("background: #F0F0F0; border: 2px solid #BDBDBD;"
                                                         " border-radius: 16px; color: #9E9E9E;"));
        }
    }
    // Line i joins circles i and i+1: green once circle i+1 is done or current.
    for (int i = 0; i < lines_.size(); ++i)
        lines_[i]->setStyleSheet(i + 1 <= step_ ? QStringLiteral("background: %1;").arg(kOperatorGreen)
                                                : QStringLiteral("background: #BDBDBD;"));
    back_->setVisible(step_ > 0);
    back_->setEnabled(!saving_);
    main_->setEnabled(!saving_);
    const QString label = step_ < 3 ? translation().next()
                                    : (isEditMode() ? QStringLiteral("Save Changes") : QStringLiteral("Create Operator"));
    main_->setText(saving_ ? QString() : label);
    // The position is worked out from the button's present size on each call, as no layout does
    // it. The button's text is empty while saving, so the spinner does not cover a label.
    if (auto* spinner = main_->findChild<CircularSpinner*>()) {
        spinner->move((main_->width() - spinner->width()) / 2, (main_->height() - spinner->height()) / 2);
        spinner->setVisible(saving_);
    }
    // The two lists are built only while their step is open. Roles that arrive during another step
    // are shown when theirs is entered, because changing the step comes through here as well.
    if (step_ == 1) rebuildRoleStep();
    if (step_ == 2) rebuildPermissionStep();
    refreshPinStep();
}

// Runs on every refresh, even when another step is open, so the summary and the rename rule are up
// to date before the PIN step is reached.
void AddEditOperatorView::refreshPinStep() {
    summaryName_->setText(name_->text());
    summaryRole_->setText(selectedRole_ ? selectedRole_->name.value_or(QStringLiteral("Unknown Role"))
                                        : QStringLiteral("Not selected"));
    summaryPermissions_->setText(QString::number(selectedPermissions_.size()) + QStringLiteral(" selected"));
    const bool renamed = pinRequired();
    // A new name ticks the box for the person. Signals are held back because the toggled handler
    // calls refresh(), which would run a second time inside the one in progress. If the old name
    // is typed back, the tick stays but the box is free again.
    if (renamed && !changePin_->isChecked()) {
        QSignalBlocker quiet(changePin_);
        changePin_->setChecked(true);
    }
    renameNote_->setVisible(renamed);
    // Locked while the name differs, so the PIN that a rename needs cannot be switched off.
    changePin_->setEnabled(!saving_ && !renamed);
    pinFields_->setVisible(!isEditMode() || changePin_->isChecked());
    pin_->setEnabled(!saving_);
    confirm_->setEnabled(!saving_);
}

// Used at the start and by the retry button. The old error is cleared and the loading flag set
// before refresh(), so an open role step changes to the spinner before the request goes out.
void AddEditOperatorView::loadRoles() {
    rolesLoading_ = true;
    roleError_.reset();
    refresh();
    // Stays empty when the application object, the entity holder or the current business is
    // missing, or when the business has no type. The request then goes out without the parameter
    // instead of failing here.
    std::optional<int64_t> typeId;
    if (MyApp* root = MyApp::instance())
        if (auto* entities = root->holder<EntityManagement>())
            if (auto business = entities->getCurrentBusiness()) typeId = business->mainBusinessTypeId;
    qDebug().noquote() << "AddEditOperatorView: Loading roles for mainBusinessTypeId=" +
                              (typeId ? QString::number(*typeId) : QStringLiteral("null"));
    QString path = QStringLiteral("business_users/get_all_user_roles");
    if (typeId) path += QStringLiteral("?main_business_type_id=") + QString::number(*typeId);
    // The answer may come after the view has been closed; the QPointer is null by then and the
    // answer is dropped.
    QPointer<AddEditOperatorView> self(this);
    ApiService(this).get(path, [self](const ApiResponse& r) {
        if (self) self->rolesArrived(r);
    });
}

// Turns the answer into either roles_ or roleError_ and then redraws. Every way out has to clear
// rolesLoading_, which is why that happens before the first return: rebuildRoleStep() looks at the
// flag first and would otherwise show the spinner for good.
void AddEditOperatorView::rolesArrived(const ApiResponse& r) {
    // Serves the log line only, where a status of 0 is written as 500; success is decided by
    // succeeded() and hasData() below.
    const int status = r.statusCode() ? r.statusCode() : 500;
    qDebug().noquote() << QStringLiteral("AddEditOperatorView: Response status=%1, data=%2")
                              .arg(status)
                              .arg(r.hasData() ? QString::fromStdString(r.data().dump()) : QStringLiteral("null"));
    rolesLoading_ = false;
    if (!r.succeeded() || !r.hasData()) {
        roleError_ = r.messageToShow(QStringLiteral("Failed to load roles"));
        refresh();
        return;
    }
    // The throws below end in the catch at the bottom and become the text of roleError_. One
    // unreadable record rejects the whole list, and roles_ is not touched until all records have
    // been read.
    try {
        const auto& body = r.data();
        if (!body.is_object() || !body.contains("data") || !body["data"].is_array())
            throw std::runtime_error("the answer holds no list of roles");
        const auto& list = body["data"];
        qDebug().noquote() << "AddEditOperatorView: Found " + QString::number(list.size()) + " roles in response";
        QList<UserRole> all;
        for (const auto& entry : list) {
            QString why;
            auto role = UserRole::fromJson(entry, &why);
            if (!role) throw std::runtime_error(why.isEmpty() ? "a role record is unreadable" : why.toStdString());
            all.append(*role);
        }
        const QList<UserRole> kept = tillRoles(all);
        qDebug().noquote() << "AddEditOperatorView: Parsed " + QString::number(kept.size()) + " valid roles";
        // The server may send roles of which none is meant for the till. That is treated as an
        // error, so the role step offers a retry rather than an empty list.
        if (kept.isEmpty()) {
            roleError_ = QStringLiteral("No roles configured for this business type. Please contact support.");
            refresh();
            return;
        }
        roles_ = kept;
        // Only an edit gets a first selection; a new operator starts without a role and has to
        // pick one.
        if (original_) {
            // Holds if no role matches the operator's slug; the loop replaces it with the first
            // match, whatever the case of the letters.
            selectedRole_ = roles_.first();
            for (const auto& role : roles_)
                if (role.slug && role.slug->toUpper() == original_->roleSlug.toUpper()) {
                    selectedRole_ = role;
                    break;
                }
            // Ticks what the operator holds and the role also offers. An operator with a, b and x
            // under a role offering a, b and c starts with a and b; x is not in the selection and
            // so is not sent by save().
            selectedPermissions_.clear();
            for (const auto& perm : selectedRole_->permissions)
                if (perm.slug && original_->permissions.contains(*perm.slug)) selectedPermissions_.append(perm);
        }
    } catch (const std::exception& e) {
        roleError_ = QStringLiteral("Error loading roles: ") + QString::fromUtf8(e.what());
    }
    refresh();
}

// Shows one of three things, tested in this order: the spinner, the error with a retry button, or
// the role cards. The order matters, because roles_ may still hold an earlier list while a new
// load is running or has failed.
void AddEditOperatorView::rebuildRoleStep() {
    widgets::clearLayout(roleBox_);
    QWidget* host = roleBox_->parentWidget();
    if (rolesLoading_) {
        auto* spinner = new CircularSpinner(36, 3, QColor(kOperatorGreen), host);
        roleBox_->addWidget(spinner, 0, Qt::AlignHCenter);
        roleBox_->addWidget(new QLabel(QStringLiteral("Loading roles..."), host), 0, Qt::AlignHCenter);
        roleBox_->addStretch(1);
        return;
    }
    if (roleError_) {
        auto* icon = new QLabel(host);
        icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0xE5, 0x39, 0x35), 48));
        roleBox_->addWidget(icon, 0, Qt::AlignHCenter);
        auto* text = new QLabel(*roleError_, host);
        text->setObjectName(QStringLiteral("roleError"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        roleBox_->addWidget(text);
        auto* retry = new QPushButton(icons::icon(icons::Glyph::Refresh, Qt::white), translation().retry(), host);
        retry->setObjectName(QStringLiteral("retryRoles"));
        retry->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 8px; padding: 8px 16px;").arg(kOperatorGreen));
        connect(retry, &QPushButton::clicked, this, &AddEditOperatorView::loadRoles);
        roleBox_->addWidget(retry, 0, Qt::AlignHCenter);
        roleBox_->addStretch(1);
        return;
    }
    // Read anew on each rebuild, so the line names the operator as typed in the first step.
    const QString who = name_->text().isEmpty() ? QStringLiteral("the operator") : name_->text();
    roleBox_->addWidget(header(icons::Glyph::Card, QColor(0xFF, 0x98, 0x00), QStringLiteral("Select Role"), nullptr,
                               nullptr, QStringLiteral("Choose a role for ") + who));
    if (roles_.isEmpty()) {
        auto* warn = new QLabel(QStringLiteral("<b>No operator roles available</b><br>Contact support to set up roles for"
                                               " your business type"),
                                host);
        warn->setStyleSheet(QStringLiteral("background: #FFF3E0; border-radius: 8px; padding: 10px;"));
        roleBox_->addWidget(warn);
    }
    for (int i = 0; i < roles_.size(); ++i) {
        const UserRole& role = roles_[i];
        // Compared by id because selectedRole_ is a copy of the role, not a reference into roles_.
        const bool chosen = selectedRole_ && selectedRole_->id == role.id;
        auto* card = new QPushButton(host);
        card->setObjectName(QStringLiteral("roleCard"));
        // The height is set by hand: a QPushButton takes its size hint from its own text and icon,
        // not from the layout placed inside it, and would come out too flat for the 44 px tile.
        card->setMinimumHeight(68);
        card->setStyleSheet(chosen ? QStringLiteral("QPushButton { background: #E8F7EC; border: 2px solid %1; border-radius: 10px; }")
                                         .arg(kOperatorGreen)
                                   : QStringLiteral("QPushButton { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
        auto* row = new QHBoxLayout(card);
        auto* tile = new QLabel(card);
        tile->setFixedSize(44, 44);
        tile->setAlignment(Qt::AlignCenter);
        tile->setPixmap(icons::pixmap(roleGlyph(role.slug), Qt::white, 26));
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; border: none;").arg(roleColour(role.slug).name()));
        row->addWidget(tile);
        // The label shows rich text, so the role's name is escaped; a "<" in it would otherwise be
        // read as markup.
        auto* texts = new QLabel(QStringLiteral("<b>%1</b><br><span style='color:#757575'>%2 permissions available</span>")
                                     .arg(role.name.value_or(QStringLiteral("Unknown Role")).toHtmlEscaped())
                                     .arg(role.permissions.size()),
                                 card);
        texts->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        // Lets a click on the text go through to the card beneath, so the whole card can be
        // pressed.
        texts->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(texts, 1);
        auto* mark = new QLabel(card);
        mark->setFixedSize(24, 24);
        if (chosen) {
            mark->setPixmap(icons::pixmap(icons::Glyph::Check, Qt::white, 16));
            mark->setAlignment(Qt::AlignCenter);
            mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; border: none;").arg(kOperatorGreen));
        } else {
            mark->setStyleSheet(QStringLiteral("border: 2px solid #BDBDBD; border-radius: 12px; background: transparent;"));
        }
        row->addWidget(mark);
        // The index refers to roles_ as it was when the cards were made. It stays right because a
        // change of roles_ is followed by refresh(), which makes the cards anew while this step is
        // open.
        connect(card, &QPushButton::clicked, this, [this, i] { selectRole(i); });
        roleBox_->addWidget(card);
    }
    roleBox_->addStretch(1);
}

// Rebuilt after every tick, so the count and the chips follow the selection. What can be ticked
// comes from the chosen role alone; a role without permissions gets a note and no buttons.
void AddEditOperatorView::rebuildPermissionStep() {
    widgets::clearLayout(permissionBox_);
    QWidget* host = permissionBox_->parentWidget();
    const QString who = name_->text().isEmpty() ? QStringLiteral("this operator") : name_->text();
    permissionBox_->addWidget(header(icons::Glyph::Shield, QColor(0x9C, 0x27, 0xB0), QStringLiteral("Permissions"),
                                     nullptr, nullptr, QStringLiteral("Fine-tune what ") + who + QStringLiteral(" can access")));
    const std::optional<QString> slug = selectedRole_ ? selectedRole_->slug : std::nullopt;
    auto* roleBadge = new QLabel(QStringLiteral("Role: ") +
                                     (selectedRole_ ? selectedRole_->name.value_or(QStringLiteral("Unknown")) : QStringLiteral("Unknown")),
                                 host);
    roleBadge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 10px; padding: 4px 10px;")
                                 .arg(roleColour(slug).name()));
    permissionBox_->addWidget(roleBadge, 0, Qt::AlignLeft);
    const QList<BusinessUserPermission> offered = selectedRole_ ? selectedRole_->permissions : QList<BusinessUserPermission>{};
    if (offered.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("<b>No granular permissions available</b><br>This role has default"
                                               " permissions that cannot be customized"),
                                host);
        none->setStyleSheet(QStringLiteral("background: #EEEEEE; border-radius: 8px; padding: 10px;"));
        permissionBox_->addWidget(none);
        permissionBox_->addStretch(1);
        return;
    }
    auto* countRow = new QHBoxLayout;
    auto* count = new QLabel(QStringLiteral("%1 of %2 selected").arg(selectedPermissions_.size()).arg(offered.size()), host);
    count->setObjectName(QStringLiteral("permissionCount"));
    countRow->addWidget(count, 1);
    auto* all = new QPushButton(QStringLiteral("Select All"), host);
    connect(all, &QPushButton::clicked, this, &AddEditOperatorView::selectAllPermissions);
    auto* none = new QPushButton(QStringLiteral("Clear"), host);
    connect(none, &QPushButton::clicked, this, &AddEditOperatorView::clearPermissions);
    countRow->addWidget(all);
    countRow->addWidget(none);
    permissionBox_->addLayout(countRow);
    // Chips, two to a line.
    QHBoxLayout* line = nullptr;
    for (int i = 0; i < offered.size(); ++i) {
        // Even positions open a new line: five permissions give lines of 2, 2 and 1.
        if (i % 2 == 0) {
            line = new QHBoxLayout;
            permissionBox_->addLayout(line);
        }
        // A copy, which the click handler below keeps for itself; `offered` is gone once this
        // function returns.
        const auto perm = offered[i];
        bool on = false;
        // Selection is matched by id, the same way togglePermission() finds the entry to remove.
        for (const auto& s : selectedPermissions_) on = on || s.id == perm.id;
        auto* chip = new QPushButton(on ? icons::icon(icons::Glyph::SuccessCircle, QColor(kOperatorGreen)) : emptyRing(),
                                     perm.name.value_or(QStringLiteral("Unknown")), host);
        chip->setObjectName(QStringLiteral("permissionChip"));
        chip->setStyleSheet(on ? QStringLiteral("QPushButton { color: %1; font-weight: 600; background: #E8F7EC;"
                                                " border: 1px solid %1; border-radius: 14px; padding: 6px 10px; }")
                                     .arg(kOperatorGreen)
                               : QStringLiteral("QPushButton { color: #616161; background: white; border: 1px solid #BDBDBD;"
                                                " border-radius: 14px; padding: 6px 10px; }"));
        connect(chip, &QPushButton::clicked, this, [this, perm] { togglePermission(perm); });
        line->addWidget(chip);
    }
    // With an odd number the last chip stands alone, and the stretch takes up the room of the
    // missing second one.
    if (line && offered.size() % 2) line->addStretch(1);
    permissionBox_->addStretch(1);
}

void AddEditOperatorView::selectRole(int index) {
    // Checks the range itself, so an index that does not fit roles_ changes nothing.
    if (index < 0 || index >= roles_.size()) return;
    selectedRole_ = roles_[index];
    // The selection always belongs to the role and starts empty: what the
    // role grants by itself needs no tick, and the manager adds the rest.
    selectedPermissions_.clear();
    refresh();
}

// Removes by id first and then looks at the size: if nothing went, the permission was not selected
// and is added. From {1, 3}, toggling 3 leaves {1}, and toggling 2 gives {1, 3, 2}, in the order
// of the clicks.
void AddEditOperatorView::togglePermission(const BusinessUserPermission& permission) {
    const auto before = selectedPermissions_.size();
    selectedPermissions_.removeIf([&](const BusinessUserPermission& p) { return p.id == permission.id; });
    if (selectedPermissions_.size() == before) selectedPermissions_.append(permission);
    refresh();
}

// Replaces the selection with the role's own list instead of adding to it, so nothing can end up
// in it twice. Without a role it becomes empty.
void AddEditOperatorView::selectAllPermissions() {
    selectedPermissions_ = selectedRole_ ? selectedRole_->permissions : QList<BusinessUserPermission>{};
    refresh();
}

void AddEditOperatorView::clearPermissions() {
    selectedPermissions_.clear();
    refresh();
}

// Moves on only when the open step is complete. An empty permission list is allowed, and the PIN
// is left to save().
void AddEditOperatorView::nextStep() {
    if (step_ == 0 && name_->text().trimmed().isEmpty()) {
        FieldNeedsValue::refuse(name_, QStringLiteral("Please enter operator name"));
        return;
    }
    // Also holds the person here while roles are loading or after a load that failed, since
    // nothing is selected then. An earlier selection, by contrast, stays valid during a retry.
    if (step_ == 1 && !selectedRole_) {
        CommunicationServices::showErrorToast(QStringLiteral("Please select a role"));
        return;
    }
    // Together with the lower limit in previousStep() this keeps step_ between 0 and 3, the pages
    // that steps_ has.
    if (step_ < 3) ++step_;
    refresh();
}

// Checks nothing and clears nothing: a step may be left backwards half filled, and nextStep()
// tests it again on the way forward.
void AddEditOperatorView::previousStep() {
    if (step_ > 0) --step_;
    refresh();
}

// Runs the checks that can refuse the save first, then marks the form as saving and hands the
// values over. The answer arrives in finishSave(). Nothing has been written when one of the checks
// returns early, so the person can correct the input and press the button again.
void AddEditOperatorView::save() {
    // Keeps a second call from starting another save while the first is still running.
    if (saving_) return;
    const QString name = name_->text().trimmed();
    // A new operator needs a PIN; an existing one only when the box is ticked or the name has
    // changed. In other edits the PIN fields are neither checked nor sent.
    const bool withPin = !isEditMode() || changePin_->isChecked() || pinRequired();
    const QString pin = pin_->text();
    if (withPin)
        if (auto problem = pinProblem(pin, confirm_->text())) {
            CommunicationServices::showErrorToast(*problem);
            return;
        }
    // In an edit the operator's own id goes along, so that its own record can be told from a
    // clash; a new operator has no id to give.
    const auto taken = OperatorCacheService::instance().isNameTaken(businessId_, name,
                                                                    original_ ? original_->id : std::nullopt);
    // A lookup that failed is not taken to mean the name is free: the save stops with the error.
    if (!taken.ok()) {
        CommunicationServices::showErrorToast(QStringLiteral("Failed to save: ") + taken.error);
        return;
    }
    if (taken.value) {
        CommunicationServices::showErrorToast(QStringLiteral("An operator with this name already exists"));
        return;
    }
    // Set only after the last check that can return early, because finishSave() is the one place
    // that clears it. Set any sooner, a refused input would leave the buttons disabled.
    saving_ = true;
    refresh();
    // Permissions are sent by slug, so a selected one without a slug is left out.
    QStringList permissions;
    for (const auto& p : selectedPermissions_)
        if (p.slug) permissions.append(*p.slug);
    // Saving may outlast the view. The operator is still created or updated then; only the message
    // and the closing fall away.
    QPointer<AddEditOperatorView> self(this);
    if (!isEditMode()) {
        OperatorCacheService::NewOperator values{businessId_, name, permissions, pin,
                                                 selectedRole_ && selectedRole_->slug ? *selectedRole_->slug : QStringLiteral("SALES")};
        OperatorSyncService::instance().createAndSync(values, [self](const OperatorSyncResult& r) {
            if (self) self->finishSave(false, r);
        });
        return;
    }
    OperatorCacheService::Changes changes;
    changes.operatorName = name;
    // Left unset when the PIN is to stay as it is, so an empty field is not passed on as a new
    // PIN.
    if (withPin) changes.pin = pin;
    changes.roleSlug = selectedRole_ && selectedRole_->slug ? *selectedRole_->slug : original_->roleSlug;
    changes.permissions = permissions;
    OperatorSyncService::instance().updateAndSync(original_->id.value_or(0), changes, [self](const OperatorSyncResult& r) {
        if (self) self->finishSave(true, r);
    });
}

// Success means the operator was saved, even when the server has not got it yet; syncedToServer
// only changes the wording from "and synced" to "locally".
void AddEditOperatorView::finishSave(bool edit, const OperatorSyncResult& r) {
    if (r.success) {
        const QString verb = edit ? QStringLiteral("Operator updated") : QStringLiteral("Operator created");
        CommunicationServices::showSuccessToast(verb + (r.syncedToServer ? QStringLiteral(" and synced") : QStringLiteral(" locally")));
        // The added true tells a finished save from the back arrow, which pops with no such value.
        // saving_ stays set on this path, so the buttons remain disabled until the view has gone.
        NavigationService::pop(this, true);
        return;
    }
    CommunicationServices::showErrorToast(
        r.message.value_or(edit ? QStringLiteral("Failed to update operator") : QStringLiteral("Failed to create operator")));
    // After a failure the form stays open with everything typed, and the buttons work again for
    // another try.
    saving_ = false;
    refresh();
}

}  // namespace app
