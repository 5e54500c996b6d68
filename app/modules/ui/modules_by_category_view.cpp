/*
 * Shows one store category as a page: a painted banner, an optional description, a heading with
 * the count, and a paged list of its modules. The constructor does all the work from the copied
 * category and the business current at that moment, and nothing here rebuilds the page later. The
 * list is set up through one options object, which holds the request's parameters and a builder
 * that turns each record into a card. The scroll controller and the list are children of the view
 * and end with it.
 */
#include "modules_by_category_view.h"

#include "business/entity_management.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "modules/module_display.h"
#include "modules/ui/module_cards.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "pagination/scroll_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace modules_by_category_impl {

// The green title area with the category's icon, large and faint.
class CategoryBanner : public QWidget {
public:
    CategoryBanner(const QString& title, icons::Glyph glyph, QWidget* parent) : QWidget(parent), glyph_(glyph) {
        setObjectName(QStringLiteral("categoryBanner"));
        // The height is fixed because paintEvent sizes the faint icon from it.
        setFixedHeight(120);
        auto row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        auto back = new QToolButton(this);
        back->setObjectName(QStringLiteral("backButton"));
        back->setIcon(icons::icon(icons::Glyph::Back, Qt::white, 22));
        back->setAutoRaise(true);
        back->setCursor(Qt::PointingHandCursor);
        // The banner itself is passed as the context, so the pop starts from a widget inside the
        // page to be closed.
        connect(back, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
        row->addWidget(back, 0, Qt::AlignTop);
        auto label = new QLabel(title, this);
        label->setObjectName(QStringLiteral("categoryTitle"));
        label->setTextFormat(Qt::PlainText);
        QFont f = label->font();
        f.setBold(true);
        f.setPointSizeF(18);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: white;"));
        row->addWidget(label, 1, Qt::AlignBottom);
        // Both buttons are optional: a null from the factory leaves no gap in the row. Adding a
        // widget to the layout also makes the banner its parent, so no parent is passed to the
        // factory.
        if (QWidget* search = PageFactory::createOptional(pages::kSearchButton)) row->addWidget(search, 0, Qt::AlignTop);
        if (QWidget* bell = PageFactory::createOptional(pages::kNotificationsButton, {{QStringLiteral("onDark"), true}}))
            row->addWidget(bell, 0, Qt::AlignTop);
        row->addSpacing(8);
    }

protected:
    // Paints the gradient first and the icon over it; the child label and buttons are drawn
    // afterwards and stay on top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        QColor end = widgets::brandGreen();
        // The far corner is partly transparent, so the page's own background shows through and
        // lightens the green.
        end.setAlphaF(0.7);
        g.setColorAt(0, widgets::brandGreen());
        g.setColorAt(1, end);
        p.fillRect(rect(), g);
        QColor faint(Qt::white);
        faint.setAlphaF(0.18);
        // Leaves 8 pixels above and below the icon: at a height of 120 it is 104 pixels square. In
        // a banner 400 wide it starts at x = 400 - 104 - 24 = 272, which keeps 24 pixels free on
        // the right.
        const int size = height() - 16;
        p.drawPixmap(QPoint(width() - size - 24, 8), icons::pixmap(glyph_, faint, size));
    }

private:
    icons::Glyph glyph_;
};

}  // namespace modules_by_category_impl

ModulesByCategoryView::ModulesByCategoryView(ModuleCategory category, QWidget* parent)
    : QWidget(parent), category_(std::move(category)) {
    setObjectName(QStringLiteral("modulesByCategoryView"));
    // A plain child widget paints no background by default. Filling it keeps whatever lies behind
    // the page from showing through, also under the translucent end of the banner.
    setAutoFillBackground(true);
    scroll_ = new ScrollController(this);
    auto column = new QVBoxLayout(this);
    // No outer margins, so the banner reaches the edges. The description, heading and list each
    // bring their own 16 pixels at the sides.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new modules_by_category_impl::CategoryBanner(
        category_.name.value_or(translation().modules()), module_display::categoryGlyph(category_.slug), this));

    // A description of blanks alone counts as none, which avoids an empty green strip. Trimming
    // serves this test only; the label shows the text as it came.
    if (category_.description && !category_.description->trimmed().isEmpty()) {
        auto strip = new QWidget(this);
        strip->setObjectName(QStringLiteral("categoryDescription"));
        // The selector names the strip, so the background and rounded corners do not pass down to
        // the icon and text labels inside it.
        strip->setStyleSheet(QStringLiteral("#categoryDescription { background: #E8F5E9; border-radius: 8px; }"));
        auto row = new QHBoxLayout(strip);
        auto icon = new QLabel(strip);
        icon->setPixmap(icons::pixmap(icons::Glyph::Info, widgets::brandGreen(), 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto text = new QLabel(*category_.description, strip);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto holder = new QHBoxLayout;
        holder->setContentsMargins(16, 0, 16, 0);
        holder->addWidget(strip);
        column->addLayout(holder);
    }

    auto heading = new QHBoxLayout;
    heading->setContentsMargins(16, 4, 16, 0);
    auto title = new QLabel(translation().modules(), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(14);
    title->setFont(f);
    heading->addWidget(title);
    // The number comes from the category record, 0 when it has none. It does not follow the list,
    // so it is there before the first page of modules loads and stays the same while scrolling.
    auto count = new QLabel(QString::number(category_.modulesCount.value_or(0)), this);
    count->setObjectName(QStringLiteral("categoryCount"));
    count->setStyleSheet(QStringLiteral("background: #00AD30; color: white; border-radius: 9px; padding: 0 8px;"
                                        " font-weight: bold;"));
    heading->addWidget(count);
    heading->addStretch(1);
    column->addLayout(heading);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("modules/list"));
    o.httpMethod = HttpMethod::post;
    // The REST client's headers, as every list carries them.
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 16;
    o.emptyText = translation().noModulesFound();
    o.scrollController = scroll_;
    o.insets = QMargins(16, 4, 16, 16);
    MyApp* root = MyApp::of(parent);
    // Read once while the page is built. A later change of business does not reach the parameters
    // of this list.
    const auto businessId = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Both keys are set in every case, with JSON null for a missing value. With neither id known
    // the object is {"business_id": null, "category_id": null}.
    if (businessId) params["business_id"] = *businessId;
    else params["business_id"] = nullptr;
    if (category_.id) params["category_id"] = *category_.id;
    else params["category_id"] = nullptr;
    o.setExtraParams(params);
    // Captures nothing, so it does not depend on the view's lifetime. A record that cannot be read
    // becomes a card giving the reason, and the other entries still show.
    o.itemBuilder = [](const PagedItems& items, int index) -> QWidget* {
        QString why;
        const auto module = Module::fromJson(items.at(index), &why);
        if (!module) return module_cards::unreadableItem(why);
        // The category chip is switched off because the page's title already names the category.
        return module_cards::moduleListItem(*module, false);
    };
    // The options are handed over here, so each setting has to be made above this line.
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("categoryModulesList"));
    column->addWidget(list_, 1);
}

}  // namespace app
