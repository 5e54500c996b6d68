/*
 * Builds one module's details sheet from a copied record and, for a manager, lets its button
 * install or uninstall that module. The constructor lays out a scrolling body and puts the button
 * beneath it, outside the scroll area. Label, colour and busy state all come from refreshButton,
 * which compares the module with the current business. A tap runs installModule, which marks the
 * sheet busy and starts the request. Its reply closes the sheet on success or makes the button
 * usable again on failure.
 */
#include "module_details_bottom_sheet.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "modules/module_display.h"
#include "modules/ui/module_cards.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/permission_checker.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "theming/widget_colors.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {
namespace module_details_impl {

// Plain text format makes markup in a module's name, description or features appear as typed:
// "<b>x</b>" shows its tags instead of turning bold. Word wrap lets long text grow downward
// instead of widening the sheet.
QLabel* text(const QString& s, qreal points, bool bold, QWidget* parent) {
    auto l = new QLabel(s, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// Stretches on both sides keep the icon and value centred together above their caption. The given
// name goes on the value label alone, so a lookup by that name finds the number and not the whole
// box.
QWidget* figure(icons::Glyph glyph, const QColor& color, const QString& value, const QString& caption,
                const char* name, QWidget* parent) {
    auto box = new QWidget(parent);
    auto column = new QVBoxLayout(box);
    column->setSpacing(2);
    auto top = new QHBoxLayout;
    top->addStretch(1);
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(glyph, color, 18));
    top->addWidget(icon);
    auto v = text(value, 15, true, box);
    v->setObjectName(QLatin1String(name));
    top->addWidget(v);
    top->addStretch(1);
    column->addLayout(top);
    auto c = text(caption, 10, false, box);
    c->setAlignment(Qt::AlignCenter);
    c->setStyleSheet(QStringLiteral("color: #757575;"));
    column->addWidget(c);
    return box;
}

}  // namespace module_details_impl

ModuleDetailsBottomSheet::ModuleDetailsBottomSheet(Module module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)) {
    namespace mdi = module_details_impl;
    setObjectName(QStringLiteral("moduleDetailsBottomSheet"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    auto scroll = new QScrollArea(this);
    // The body takes the width of the viewport, which is what makes its word-wrapped labels break
    // into lines.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it and, through it, the labels made with body as their parent.
    auto body = new QWidget;
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 12);
    column->setSpacing(14);

    const QColor accent = module_display::accentColor(module_);
    auto head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(module_cards::picture(module_, 80, 80, true, body));
    auto names = new QVBoxLayout;
    // A module without a name still gets its label, only empty, so "moduleName" can be found for
    // every module.
    auto name = mdi::text(module_.name.value_or(QString()), 18, true, body);
    name->setObjectName(QStringLiteral("moduleName"));
    names->addWidget(name);
    // Without a first category the label is left out altogether, so no blank coloured line stays
    // under the name.
    if (const auto category = module_display::firstCategoryName(module_)) {
        auto c = mdi::text(*category, 11, false, body);
        c->setObjectName(QStringLiteral("moduleCategory"));
        c->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
        names->addWidget(c);
    }
    names->addStretch(1);
    head->addLayout(names, 1);
    column->addLayout(head);

    auto figures = new QHBoxLayout;
    figures->addWidget(mdi::figure(icons::Glyph::Star, widgets::amber(), module_display::ratingText(module_.rating),
                                   translation().rating(), "moduleRating", body));
    figures->addWidget(mdi::figure(icons::Glyph::Download, widgets::brandGreen(),
                                   module_display::formatInstallCount(module_.installCount), translation().installs(),
                                   "moduleInstallCount", body));
    column->addLayout(figures);

    column->addWidget(mdi::text(translation().description(), 14, true, body));
    auto description = mdi::text(module_.description.value_or(QString()), 11, false, body);
    description->setObjectName(QStringLiteral("moduleDescription"));
    column->addWidget(description);
    // The heading and its rows appear together or not at all: absent features and an empty list
    // both skip the block.
    if (module_.features && !module_.features->isEmpty()) {
        column->addWidget(mdi::text(translation().features(), 14, true, body));
        for (const QString& feature : *module_.features) {
            auto row = new QHBoxLayout;
            auto check = new QLabel(body);
            check->setPixmap(icons::pixmap(icons::Glyph::Check, widgets::brandGreen(), 16));
            // The tick is aligned to the top so that it stays beside the first line when a feature
            // wraps over several.
            row->addWidget(check, 0, Qt::AlignTop);
            auto f = mdi::text(feature, 11, false, body);
            f->setObjectName(QStringLiteral("moduleFeature"));
            row->addWidget(f, 1);
            column->addLayout(row);
        }
    }
    // Takes up the spare height when the content is short, keeping the rows at the top instead of
    // spreading them apart.
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // Only a manager acting changes the business's modules; the back end
    // still decides.
    MyApp* root = MyApp::of(parent);
    const PermissionChecker rights = PermissionChecker::fromContext(
        root ? root->holder<PosSessionProvider>() : nullptr, root ? root->holder<EntityManagement>() : nullptr);
    // For anyone else action_ stays null. That is the state actionButton() reports, and the one
    // refreshButton checks for before doing anything.
    if (rights.isManager()) {
        ProceedButton::Options o;
        // Capturing this is sound because the button is a child of the sheet and is destroyed with
        // it.
        o.onTap = [this] { installModule(); };
        action_ = new ProceedButton(o, this);
        action_->setObjectName(QStringLiteral("moduleActionButton"));
        auto row = new QHBoxLayout;
        row->setContentsMargins(20, 0, 20, 0);
        row->addWidget(action_);
        outer->addLayout(row);
        // Has to follow the assignment of action_, since refreshButton returns at once while it is
        // null. This first call gives the button its label and colour.
        refreshButton();
    }
}

// Derives the whole look of the button from the current business and isLoading_, so whoever
// changes either calls this afterwards. It can be repeated freely, as it only sets the label, busy
// state and colour.
void ModuleDetailsBottomSheet::refreshButton() {
    if (!action_) return;
    MyApp* root = MyApp::of(this);
    const auto business = root ? root->holder<EntityManagement>()->getCurrentBusiness() : nullptr;
    const bool installed = module_display::isInstalled(module_, business.get());
    action_->setLabel(installed ? translation().uninstall() : translation().install());
    action_->setBusy(isLoading_);
    // Red removes; the module's own colour adds.
    action_->setColor(installed ? widgets::errorRed() : module_display::accentColor(module_));
}

void ModuleDetailsBottomSheet::installModule() {
    // The busy flag turns a second tap into nothing while a request is running. A module without
    // an id cannot be named in a request, so the tap is ignored before anything changes.
    if (isLoading_ || !module_.id) return;
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    // Decided afresh at the tap and not read from the label, so the request follows the business's
    // state at this moment.
    const bool installed = module_display::isInstalled(module_, business.get());
    // Set before the request starts, so a reply that came at once would find the flag raised and
    // could lower it again.
    isLoading_ = true;
    refreshButton();
    // The sheet can be closed while the request runs. The guarded pointer then turns null, and the
    // reply still shows its toast but touches no destroyed widget.
    QPointer<ModuleDetailsBottomSheet> self(this);
    auto done = [self](const std::optional<QString>& error) {
        if (!error) {
            CommunicationServices::showSuccessToast(translation().success());
            // On success isLoading_ stays true, so the button takes no further tap while the sheet
            // is being closed.
            if (self) NavigationService::pop(self);
            return;
        }
        CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": Exception: ") + *error);
        if (!self) return;
        // Only a failure lowers the flag. The refresh after it ends the busy look and works out
        // the label again, so the user can retry.
        self->isLoading_ = false;
        self->refreshButton();
    };
    if (installed) Module::uninstallModule(*module_.id, entities, done);
    else Module::installModule(*module_.id, entities, done);
}

}  // namespace app
