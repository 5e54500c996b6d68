/*
 * Lays out one category under a back bar as a set of tabs, built in the constructor from a copy of
 * the category it is given. Tapping a subcategory pushes another page of this same class, so a
 * deep tree is walked one page at a time. Two paths close the page with true: the callback handed
 * to the about tab, and a subcategory editor that itself closed with true. The copy is not
 * reloaded here, so the subcategory and image tabs keep showing what the category held when the
 * page opened.
 */
#include "categories/ui/detailed_category_view.h"

#include "widgets/listing_context.h"
#include "categories/ui/about_category_view.h"
#include "categories/ui/shared/add_new_category.h"
#include "categories/ui/category_products_view.h"
#include "categories/ui/single_category.h"
#include "images/ui/detailed_image.h"
#include "widgets/single_image.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "theming/palette.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace app {

namespace detailed_category_view {

// A picture cell that opens the viewer.
class ImageCell : public QWidget {
public:
    ImageCell(const QString& link, std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        auto l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        SingleImage::Options o;
        o.image = link;
        o.height = 160;
        o.fit = BoxFit::cover;
        l->addWidget(new SingleImage(o, this));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Qt delivers the release of other mouse buttons here too, hence the test for the left
        // one. An empty callback leaves the cell a plain picture.
        if (e->button() == Qt::LeftButton && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace detailed_category_view

DetailedCategoryView::DetailedCategoryView(const Category& category, QWidget* parent) : QWidget(parent), category_(category) {
    setObjectName(QStringLiteral("detailedCategoryView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = category.name;
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("categoryTabs"));
    tabs_->tabBar()->setUsesScrollButtons(true);
    products_ = new CategoryProductsView(category.id.value_or(0), this);
    tabs_->addTab(products_, QStringLiteral("PRODUCTS"));
    // This tab is optional, so the positions after it shift: IMAGES sits at index 2 with
    // subcategories and at 1 without. Find a tab by its title, not by a fixed number.
    if (category.hasChildren()) tabs_->addTab(subcategoriesTab(), QStringLiteral("SUBCATEGORIES"));
    tabs_->addTab(imagesTab(), QStringLiteral("IMAGES"));
    // The callbacks go to another widget that decides when to run them, so they hold the page
    // through a QPointer and do nothing once it is gone.
    QPointer<DetailedCategoryView> self(this);
    tabs_->addTab(new AboutCategoryView(category, [self] { if (self) NavigationService::pop(self, true); },
                                        [self] { if (self) self->addSubcategory(); }, this),
                  QStringLiteral("ABOUT"));
    tabs_->setCurrentIndex(0);
    column->addWidget(tabs_, 1);
}

QStringList DetailedCategoryView::tabTitles() const {
    QStringList out;
    for (int i = 0; i < tabs_->count(); ++i) out << tabs_->tabText(i);
    return out;
}

QWidget* DetailedCategoryView::subcategoriesTab() {
    auto tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("subcategoriesView"));
    auto column = new QVBoxLayout(tab);
    auto scroll = new QScrollArea(tab);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto list = new QVBoxLayout(inner);
    for (const Category& child : category_.children) {
        auto chevron = new QLabel;
        chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, palette::fromArgb(0xFF9E9E9E), 18));
        // The tap handler owns a copy of child, and the new page builds its own tabs from that,
        // with a further SUBCATEGORIES tab if child has children.
        list->addWidget(new SingleCategory(child, [this, child] { NavigationService::push(this, new DetailedCategoryView(child)); },
                                           chevron, inner));
    }
    list->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    // Shown to every member, directors included.
    auto add = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), QStringLiteral("Add Subcategory"), tab);
    add->setObjectName(QStringLiteral("subcategoriesAdd"));
    add->setStyleSheet(QStringLiteral("background: #00AD30; color: white; border-radius: 18px; padding: 10px 18px;"));
    connect(add, &QPushButton::clicked, this, [this] { addSubcategory(); });
    column->addWidget(add, 0, Qt::AlignRight);
    return tab;
}

QWidget* DetailedCategoryView::imagesTab() {
    // The category's own images come first, then the provided ones; the grid and the list given to
    // the viewer both follow this order.
    QStringList links = category_.images + category_.providedImages;
    auto tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("categoryImagesView"));
    auto column = new QVBoxLayout(tab);
    if (links.isEmpty()) {
        column->addStretch(1);
        auto icon = new QLabel(tab);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(icons::pixmap(icons::Glyph::Image, palette::fromArgb(0xFF9E9E9E), 72));
        column->addWidget(icon);
        auto text = new QLabel(QStringLiteral("No images available"), tab);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addStretch(1);
        return tab;
    }
    auto scroll = new QScrollArea(tab);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto grid = new QGridLayout(inner);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(10);
    QList<ImageValue> values;
    for (const QString& l : links) values << ImageValue(l);
    // Two cells per row, filled from the left: link 4 goes to row 4 / 2 = 2 and column 4 % 2 = 0.
    for (int i = 0; i < links.size(); ++i)
        grid->addWidget(new detailed_category_view::ImageCell(links[i], [this, values] {
                            NavigationService::push(this, new DetailedImage(values, 0));
                        }, inner),
                        i / 2, i % 2);
    // The row just below the last picture takes the spare height, so a few pictures stay at the
    // top. Five links fill rows 0 to 2, and (5 + 1) / 2 = 3 is stretched.
    grid->setRowStretch(int(links.size() + 1) / 2, 1);
    scroll->setWidget(inner);
    column->addWidget(scroll);
    return tab;
}

void DetailedCategoryView::addSubcategory() {
    AddNewCategory::Options o;
    o.parent = category_;
    QPointer<DetailedCategoryView> self(this);
    NavigationService::push(this, new AddNewCategory(o), [self](const QVariant& r) {
        // An invalid or false result gives false from toBool(), and the page stays open.
        if (self && r.toBool()) NavigationService::pop(self, true);
    });
}

}  // namespace app
