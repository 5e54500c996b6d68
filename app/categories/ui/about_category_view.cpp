/*
 * Lays out a category's name and description and, for members who are not directors, the buttons
 * that change it. Edit and delete hand over to CategoryEditFlow and end in the close callback
 * given at construction, while the subcategory button only forwards to a callback of its own. The
 * labels are filled once from a copy of the category, so later changes show only in a newly built
 * view.
 */
#include "categories/ui/about_category_view.h"

#include "widgets/listing_context.h"
#include "categories/ui/category_edit_flow.h"
#include "services_and_utils/support/communication_services.h"
#include "theming/icons.h"
#include "theming/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

AboutCategoryView::AboutCategoryView(const Category& category, std::function<void()> closePage,
                                     std::function<void()> addSubcategory, QWidget* parent)
    : QWidget(parent), category_(category), closePage_(std::move(closePage)) {
    setObjectName(QStringLiteral("aboutCategoryView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto name = new QLabel(category.name, this);
    name->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
    column->addWidget(name);
    // Only an absent description gets the placeholder; one that is present but empty shows as an
    // empty label.
    auto description = new QLabel(category.description ? *category.description : QStringLiteral("No description"), this);
    description->setObjectName(QStringLiteral("categoryAboutDescription"));
    description->setWordWrap(true);
    column->addWidget(description);
    // The role is read once, here: the buttons are either built now or not at all, and a later
    // change of role does not add or remove them.
    if (!ListingContext::of(parent ? parent : this).isDirector()) {
        auto row = new QHBoxLayout;
        auto edit = new QPushButton(icons::icon(icons::Glyph::Edit, palette::fromArgb(0xFF00AD30), 18), QStringLiteral("Edit Category"), this);
        edit->setObjectName(QStringLiteral("editCategoryButton"));
        auto del = new QPushButton(icons::icon(icons::Glyph::Delete, palette::fromArgb(0xFFF44336), 18), QStringLiteral("Delete Category"), this);
        del->setObjectName(QStringLiteral("deleteCategoryButton"));
        del->setStyleSheet(QStringLiteral("color: #F44336;"));
        row->addWidget(edit);
        row->addWidget(del);
        column->addLayout(row);
        auto sub = new QPushButton(icons::icon(icons::Glyph::Plus, palette::fromArgb(0xFF2196F3), 18), QStringLiteral("Add Subcategory"), this);
        sub->setObjectName(QStringLiteral("aboutAddSubcategory"));
        sub->setStyleSheet(QStringLiteral("color: #2196F3;"));
        column->addWidget(sub);
        connect(edit, &QPushButton::clicked, this, [this] { editCategory(); });
        connect(del, &QPushButton::clicked, this, [this] { deleteCategory(); });
        // Captured by value because the parameter is gone by the time of a click, and tested
        // because calling an empty std::function throws.
        connect(sub, &QPushButton::clicked, this, [addSubcategory] { if (addSubcategory) addSubcategory(); });
    }
    column->addStretch(1);
}

void AboutCategoryView::editCategory() {
    // The lambda holds a copy of the callback instead of this, so it stays valid when the view is
    // destroyed before the editor closes.
    auto close = closePage_;
    CategoryEditFlow::edit(this, category_, [close] { if (close) close(); });
}

void AboutCategoryView::deleteCategory() {
    auto close = closePage_;
    CategoryEditFlow::confirmDelete(this, category_, [close](const ApiResponse& r) {
        // A refusal leaves the page open, with the back end's message or the fallback text in the
        // toast, so the user can try again.
        if (!r.deleted()) {
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error deleting this category. Try again")));
            return;
        }
        // Closing may destroy this view, so nothing from here on uses a member.
        if (close) close();
        CommunicationServices::showSuccessToast(QStringLiteral("Successfully deleted this category"));
    });
}

}  // namespace app
