/*
 * Shows the categories as an expandable tree in which several can be ticked, and ends in one of
 * two ways. In selection-only mode the ticked categories go back to the opener as a list;
 * otherwise their ids are merged with the given payload, posted to "products/create", and the page
 * closes with true on success. The constructor builds the frame and the buttons, then
 * loadCategories() fetches the tree and rebuild() draws it. Ticks and open branches live as ids in
 * selected_ and expanded_, apart from the widgets, so they survive each redraw and reload.
 */
#include "categories/ui/shared/select_category_page.h"

#include "widgets/listing_context.h"
#include "categories/category_forms.h"
#include "categories/ui/shared/add_new_category.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/single_image.h"
#include "theming/icons.h"
#include "theming/palette.h"
#include "widgets/clear_layout.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace select_category_page {

// The same blue as the #2196F3 written out in the row style sheets below; change them together.
const QColor kBlue(0xFF2196F3);

// A row that toggles its category when tapped outside its expand control.
class TreeRow : public QFrame {
public:
    TreeRow(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so the rect() test lets the user cancel by sliding off the row. The expand button handles
    // its own clicks, so they do not tick the row. The callback may rebuild the tree, this row
    // included, so it stays the last thing done here.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace select_category_page

SelectCategoryPage::SelectCategoryPage(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("selectCategoryPage"));
    setAutoFillBackground(true);
    const auto& t = translation();
    // Keeps the first of each id and drops categories without one: ids 5, none, 5, 8 give 5, 8. A
    // repeat would make the badge count too high.
    for (const Category& c : o_.initialCategories)
        if (c.id && !selected_.contains(*c.id)) selected_ << *c.id;

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    // Header: back, title and subtitle, the notifications bell.
    auto header = new QHBoxLayout;
    auto back = new QToolButton(this);
    back->setObjectName(QStringLiteral("categoryPageBack"));
    // Here palette() is the widget's own function, while palette::fromArgb below finds the
    // namespace, because a name before :: is looked up among namespaces and types, not functions.
    back->setIcon(icons::icon(icons::Glyph::Back, palette().color(QPalette::WindowText)));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
    header->addWidget(back);
    auto titles = new QVBoxLayout;
    auto title = new QLabel(t.chooseACategory(), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    auto subtitle = new QLabel(QStringLiteral("Select categories to showcase this product"), this);
    subtitle->setStyleSheet(QStringLiteral("color: #757575;"));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    // The bell is optional: a null result just leaves the header without it.
    if (QWidget* bell = PageFactory::createOptional(pages::kNotificationsButton)) {
        bell->setParent(this);
        header->addWidget(bell);
    }
    column->addLayout(header);

    auto info = new QHBoxLayout;
    auto infoIcon = new QLabel(this);
    infoIcon->setPixmap(icons::pixmap(icons::Glyph::Info, select_category_page::kBlue, 18));
    info->addWidget(infoIcon);
    auto infoText = new QLabel(QStringLiteral("Select categories or subcategories where this product should appear"), this);
    infoText->setWordWrap(true);
    info->addWidget(infoText, 1);
    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("categoryBadge"));
    badge_->setStyleSheet(QStringLiteral("background: #00AD30; color: white; border-radius: 10px; padding: 2px 8px;"));
    info->addWidget(badge_);
    column->addLayout(info);

    // Body: loading, empty state, or the tree.
    auto bodyHost = new QWidget(this);
    // The order in which pages are added is a contract with rebuild(), which picks them by number:
    // 0 is loading, 1 the empty state and 2 the tree.
    body_ = new QStackedLayout(bodyHost);
    auto loading = new QLabel(t.loading(), bodyHost);
    loading->setAlignment(Qt::AlignCenter);
    body_->addWidget(loading);
    auto empty = new QWidget(bodyHost);
    auto emptyCol = new QVBoxLayout(empty);
    emptyCol->addStretch(1);
    auto folder = new QLabel(empty);
    folder->setPixmap(icons::pixmap(icons::Glyph::Folder, palette::fromArgb(0xFF00AD30), 72));
    folder->setAlignment(Qt::AlignCenter);
    emptyCol->addWidget(folder);
    auto emptyTitle = new QLabel(t.noCategoriesYet(), empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    emptyCol->addWidget(emptyTitle);
    auto emptyText = new QLabel(QStringLiteral("You haven't created any categories yet. Create your first category to "
                                               "organize your products"), empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyCol->addWidget(emptyText);
    emptyCol->addStretch(1);
    body_->addWidget(empty);
    auto scroll = new QScrollArea(bodyHost);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    treeHolder_ = new QWidget(scroll);
    // Constructing the layout with treeHolder_ as parent installs it there. rebuild() fetches it
    // with a static_cast to QVBoxLayout, so its type must not change without that cast.
    new QVBoxLayout(treeHolder_);
    scroll->setWidget(treeHolder_);
    body_->addWidget(scroll);
    column->addWidget(bodyHost, 1);

    auto addRow = new QHBoxLayout;
    addRow->addStretch(1);
    addNew_ = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), t.addNew(), this);
    addNew_->setObjectName(QStringLiteral("categoryAddNew"));
    addNew_->setStyleSheet(QStringLiteral("background: #00AD30; color: white; border-radius: 16px; padding: 8px 16px;"));
    connect(addNew_, &QPushButton::clicked, this, [this] { openEditor(); });
    addRow->addWidget(addNew_);
    column->addLayout(addRow);

    // The bottom bar.
    if (isSelectionOnlyMode()) {
        auto bar = new QHBoxLayout;
        cancel_ = new QPushButton(t.cancel(), this);
        cancel_->setObjectName(QStringLiteral("categoryCancel"));
        connect(cancel_, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
        confirm_ = new QPushButton(icons::icon(icons::Glyph::Check, Qt::white, 18), t.confirm(), this);
        confirm_->setObjectName(QStringLiteral("categoryConfirm"));
        confirm_->setStyleSheet(QStringLiteral("background: #00AD30; color: white; padding: 10px;"));
        connect(confirm_, &QPushButton::clicked, this, [this] { returnSelectedCategories(); });
        bar->addWidget(cancel_, 1);
        bar->addWidget(confirm_, 2);
        column->addLayout(bar);
    } else {
        skip_ = new QPushButton(icons::icon(icons::Glyph::Chevron, palette::fromArgb(0xFF00AD30), 18),
                                QStringLiteral("Skip for now"), this);
        skip_->setObjectName(QStringLiteral("categorySkip"));
        connect(skip_, &QPushButton::clicked, this, [this] { saveBusinessPrice(); });
        // refreshButtons() tests only skip_ before it touches submit_ as well, so the two must be
        // created together.
        submit_ = new QPushButton(this);
        submit_->setObjectName(QStringLiteral("categorySubmit"));
        submit_->setIcon(icons::icon(icons::Glyph::Check, Qt::white, 18));
        submit_->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; padding: 10px; }"
                                              "QPushButton:disabled { background: #BDBDBD; }"));
        connect(submit_, &QPushButton::clicked, this, [this] { saveBusinessPrice(); });
        column->addWidget(skip_);
        column->addWidget(submit_);
    }
    // The badge and the submit button were made without text and get it here, before the first
    // load begins.
    refreshButtons();
    loadCategories();
}

void SelectCategoryPage::loadCategories() {
    isLoading_ = true;
    rebuild();
    QPointer<SelectCategoryPage> self(this);
    Category::getMyCategories(this, ListingContext::of(this).businessId(), [self](const Category::MyCategories& r) {
        if (!self) return;
        // A reply without categories leaves the earlier list in place, and the page still stops
        // loading.
        if (r.categories) self->categories_ = *r.categories;
        self->isLoading_ = false;
        self->rebuild();
        // Sent after rebuild(), so a listener finds the new rows in place. It is sent for a reply
        // without categories too.
        Q_EMIT self->loaded();
    });
}

void SelectCategoryPage::rebuild() {
    if (isLoading_) {
        body_->setCurrentIndex(0);
        return;
    }
    if (categories_.isEmpty()) {
        body_->setCurrentIndex(1);
        return;
    }
    auto layout = static_cast<QVBoxLayout*>(treeHolder_->layout());
    // Rows may be in the middle of their own tap: hide now, delete later.
    widgets::clearLayout(layout);
    // The old rows can outlive clearLayout() for a moment, so their pointers are dropped here;
    // otherwise rows() would still list them beside the new ones.
    rows_.clear();
    for (const Category& c : categories_) addRow(layout, c, 0);
    layout->addStretch(1);
    body_->setCurrentIndex(2);
}

// Adds one category and then, if it is open, its children right below it by recursion, so rows_
// follows the order on screen. Selected and expanded looks are fixed when the row is built, which
// is why each toggle redraws the tree.
void SelectCategoryPage::addRow(QVBoxLayout* into, const Category& c, int depth) {
    using select_category_page::kBlue;
    const bool selected = c.id && selected_.contains(*c.id);
    // A category without an id gets -1, and the tap handler ignores it. The handlers capture this
    // number and not c, since a reload may replace categories_ while a row is still alive.
    const int64_t id = c.id.value_or(-1);
    auto row = new select_category_page::TreeRow([this, id] { if (id >= 0) toggleCategory(id); }, treeHolder_);
    row->setObjectName(QStringLiteral("categoryRow_") + QString::number(id));
    rows_ << row;
    row->setProperty("depth", depth);
    row->setProperty("selected", selected);
    // The rule names the row, as in "#categoryRow_7 { ... }", so border and background stay on the
    // frame. Without a selector they would also apply to the labels inside it.
    row->setStyleSheet(selected ? QStringLiteral("#%1 { border: 2px solid #2196F3; background: #EEF6FE; border-radius: 8px; }")
                                      .arg(row->objectName())
                                : QStringLiteral("#%1 { border: 1px solid #E0E0E0; border-radius: 8px; }").arg(row->objectName()));
    auto line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    if (c.hasChildren()) {
        auto expand = new QToolButton(row);
        expand->setObjectName(QStringLiteral("expand_") + QString::number(id));
        expand->setFixedSize(32, 32);
        expand->setAutoRaise(true);
        expand->setText(isExpanded(id) ? QStringLiteral("▾") : QStringLiteral("▸"));
        expand->setToolTip(isExpanded(id) ? QStringLiteral("collapse") : QStringLiteral("expand"));
        connect(expand, &QToolButton::clicked, this, [this, id] { toggleExpanded(id); });
        line->addWidget(expand);
    } else {
        // As wide as the expand button, so pictures line up between rows with and without
        // children.
        line->addSpacing(32);
    }
    const QString picture = c.thumbnail();
    if (!picture.isEmpty()) {
        SingleImage::Options so;
        so.image = picture;
        so.width = 40;
        so.height = 40;
        line->addWidget(new SingleImage(so, row));
    } else {
        auto icon = new QLabel(row);
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(icons::pixmap(depth == 0 ? icons::Glyph::Menu : icons::Glyph::SubItem, palette::fromArgb(0xFF757575), 24));
        line->addWidget(icon);
    }
    auto texts = new QVBoxLayout;
    auto name = new QLabel(c.name, row);
    name->setStyleSheet(selected ? QStringLiteral("font-weight: 600; color: #2196F3;") : QStringLiteral("font-weight: 600;"));
    texts->addWidget(name);
    auto under = new QHBoxLayout;
    auto count = new QLabel(QString::number(c.totalListingCount) + QStringLiteral(" products"), row);
    count->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
    under->addWidget(count);
    if (c.hasChildren()) {
        auto kids = new QLabel(QString::number(c.children.size()) + QStringLiteral(" subcategories"), row);
        kids->setStyleSheet(QStringLiteral("background: #FFF3E0; color: #E65100; border-radius: 6px; padding: 0 6px; font-size: 11px;"));
        under->addWidget(kids);
    }
    under->addStretch(1);
    texts->addLayout(under);
    line->addLayout(texts, 1);
    auto check = new QLabel(row);
    check->setObjectName(QStringLiteral("check"));
    check->setFixedSize(24, 24);
    check->setAlignment(Qt::AlignCenter);
    if (selected) {
        check->setStyleSheet(QStringLiteral("background: #2196F3; border-radius: 4px;"));
        check->setPixmap(icons::pixmap(icons::Glyph::Check, Qt::white, 18));
    } else {
        check->setStyleSheet(QStringLiteral("border: 2px solid #9E9E9E; border-radius: 4px;"));
    }
    line->addWidget(check);

    auto indent = new QHBoxLayout;
    // The indent is the margin of a wrapper around the row, so the border and the tappable area
    // move in with it: depth 0 starts at 0, depth 1 at 16 and depth 2 at 32 pixels.
    indent->setContentsMargins(16 * depth, 0, 0, 0);
    indent->addWidget(row);
    auto holder = new QWidget(treeHolder_);
    holder->setLayout(indent);
    into->addWidget(holder);
    into->addSpacing(8);
    // Children of a closed branch get no widgets at all. Their ticks remain in selected_ and still
    // count in the badge and the buttons.
    if (c.hasChildren() && isExpanded(id))
        for (const Category& child : c.children) addRow(into, child, depth + 1);
}

QList<QWidget*> SelectCategoryPage::rows() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : rows_)
        if (w) out << w;
    return out;
}

// Ticks are independent: a parent's does not change its children's. New ids go to the end, so
// selected_ keeps the order of tapping: 7, 3, then 7 again leaves just 3.
void SelectCategoryPage::toggleCategory(int64_t id) {
    if (selected_.contains(id)) selected_.removeAll(id);
    else selected_ << id;
    refreshButtons();
    rebuild();
}

// Closing a branch forgets only its own id. Open branches below it stay in expanded_ and appear
// open again when it is reopened. The buttons do not depend on this, so only the tree is redrawn.
void SelectCategoryPage::toggleExpanded(int64_t id) {
    if (expanded_.contains(id)) expanded_.remove(id);
    else expanded_.insert(id);
    rebuild();
}

QString SelectCategoryPage::badgeText() const {
    return selected_.isEmpty() ? QString() : QString::number(selected_.size()) + QStringLiteral(" selected");
}

// Must run after each change to selected_ or isSaving_, since nothing else updates the badge and
// buttons. The null tests tell the modes apart, because only one pair of buttons exists.
void SelectCategoryPage::refreshButtons() {
    badge_->setText(badgeText());
    badge_->setVisible(!selected_.isEmpty());
    const auto& t = translation();
    if (confirm_) {
        QString label = t.confirm();
        if (!selected_.isEmpty()) label += QStringLiteral(" (") + QString::number(selected_.size()) + QStringLiteral(")");
        confirm_->setText(label);
    }
    if (skip_) {
        skip_->setText(isSaving_ ? QStringLiteral("…") : QStringLiteral("Skip for now"));
        skip_->setEnabled(!isSaving_);
        submit_->setText(isSaving_ ? QStringLiteral("…") : CategoryForms::submitLabel(int(selected_.size())));
        // Submitting needs at least one tick, while skipping stays possible without any; a running
        // save disables both.
        submit_->setEnabled(!isSaving_ && !selected_.isEmpty());
    }
}

void SelectCategoryPage::returnSelectedCategories() {
    QVariantList out;
    // selected_ holds bare ids, so the Category values to return are taken from the loaded tree.
    for (const Category& c : CategoryForms::selectedInTreeOrder(categories_, selected_)) out << QVariant::fromValue(c);
    // With nothing ticked this returns an empty list, unlike cancel and back, which close the page
    // without passing a value.
    NavigationService::pop(this, out);
}

void SelectCategoryPage::saveBusinessPrice() {
    if (isSaving_ || isSelectionOnlyMode()) return;
    // Set before anything is sent, so a second tap ends at the check above. The paths that keep
    // the page open must clear it and call refreshButtons(), or the buttons stay disabled.
    isSaving_ = true;
    refreshButtons();
    const auto businessId = ListingContext::of(this).businessId();
    if (!businessId) {
        CommunicationServices::showErrorToast(QStringLiteral("Error: Business information not found. Please try again"));
        isSaving_ = false;
        refreshButtons();
        return;
    }
    // Without a payload the body starts from an empty object.
    const Json body = CategoryForms::saveBody(o_.payload.value_or(Json::object()), selected_);
    // Diagnostics only: the body holds no token or other secret.
    QStringList ids;
    for (int64_t id : selected_) ids << QString::number(id);
    qDebug().noquote() << "Saving listing with categories" << ids.join(QLatin1Char(',')) << QString::fromStdString(body.dump());
    QPointer<SelectCategoryPage> self(this);
    ActionKey::post(this, QStringLiteral("products/create"), body, saveKey_, [self](const ApiResponse& r) {
        if (!self) return;
        if (r.created()) {
            CommunicationServices::showSuccessToast(QStringLiteral("Price set successfully"));
            NavigationService::pop(self, true);
            // isSaving_ stays true on success, so the closing page cannot send the listing twice.
            return;
        }
        CommunicationServices::showErrorToast(QStringLiteral("Error setting price: ") + r.messageToShow(QStringLiteral("please try again")));
        // The selection and the payload are unchanged, and saveKey_ is a member, so a retry passes
        // the same key object again.
        self->isSaving_ = false;
        self->refreshButtons();
    });
}

void SelectCategoryPage::openEditor() {
    // No parent and no category are set, so the editor creates a top-level category.
    AddNewCategory::Options eo;
    QPointer<SelectCategoryPage> self(this);
    NavigationService::push(this, new AddNewCategory(eo), [self](const QVariant& result) {
        // The list is fetched again only if the editor reports a change. The ticks are kept, and
        // the new category is not ticked for the user.
        if (self && result.toBool()) self->loadCategories();
    });
}

}  // namespace app
