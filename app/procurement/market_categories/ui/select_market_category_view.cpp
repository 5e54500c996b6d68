/*
 * Shows a fixed frame (title bar, body, floating "Add New" button) whose body is redrawn from
 * three members: loading_, error_ and categories_. The constructor builds the frame once and calls
 * load(), which draws the waiting state, asks for the categories and draws again when the answer
 * comes. rebuild() only reads those members, so they must be set before it runs. Tapping a row
 * closes the view with that category, while a save in the "Add New" form leads back to load().
 */
#include "procurement/market_categories/ui/select_market_category_view.h"

#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "procurement/market_categories/ui/market_category_row.h"
#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "theming/palette.h"
#include "widgets/clear_layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

SelectMarketCategoryView::SelectMarketCategoryView(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("selectMarketCategoryView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Select Market Category");
    column->addWidget(new BackBar(bar, this));
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto body = new QWidget(area);
    bodyLayout_ = new QVBoxLayout(body);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(body, 0, 0);
    auto add = look::filledButton(QStringLiteral("Add New"), icons::Glyph::Plus, palette::fromArgb(0xFF00AD30), area);
    add->setObjectName(QStringLiteral("addNewMarketCategory"));
    add->setMinimumHeight(44);
    connect(add, &QPushButton::clicked, this, &SelectMarketCategoryView::addNew);
    auto fabHolder = new QWidget(area);
    auto fab = new QVBoxLayout(fabHolder);
    fab->setContentsMargins(0, 0, 16, 16);
    fab->addWidget(add);
    // The holder shares cell 0,0 with the body, so the button floats over the lower right corner
    // instead of taking a row of its own. It is created after the body and therefore stacks above
    // it.
    grid->addWidget(fabHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
    // Comes last because load() draws at once into bodyLayout_, which has no value before the
    // lines above.
    load();
}

// Also the slot of the retry button and of the refresh gesture, so it may start while an earlier
// request is still open. Each call takes the next generation_: if load 1 is answered after load 2
// has begun, it carries 1 against a current 2 and changes nothing.
void SelectMarketCategoryView::load() {
    loading_ = true;
    error_.clear();
    rebuild();
    const int generation = ++generation_;
    // The answer can arrive after the view has closed; the pointer is then null and no member is
    // touched.
    QPointer<SelectMarketCategoryView> self(this);
    MarketCategory::all(
        businessId_,
        [self, generation](const ApiResponse& r) {
            // An answer to an earlier load is dropped.
            if (!self || generation != self->generation_) return;
            self->loading_ = false;
            // A failure leaves the former categories_ in place, but they are not drawn, since
            // rebuild() looks at error_ first. The fallback text matters for more than wording: an
            // empty error_ would count as success.
            QString why;
            if (auto list = MarketCategory::readAll(r, &why))
                self->categories_ = std::move(*list);
            else
                self->error_ = why.isEmpty() ? QStringLiteral("Failed to load") : why;
            self->rebuild();
        },
        this);
}

// Closing the form without a true result, as with an empty QVariant, keeps the list as it is and
// sends no request.
void SelectMarketCategoryView::addNew() {
    QPointer<SelectMarketCategoryView> self(this);
    NavigationService::push(this, new AddEditMarketCategoryView(businessId_), [self](const QVariant& result) {
        if (self && result.toBool()) self->load();
    });
}

// Throws the old body away and draws exactly one state. The order of the checks decides which:
// loading hides an old error, and an error hides an old or empty list.
void SelectMarketCategoryView::rebuild() {
    widgets::clearLayout(bodyLayout_);
    auto centred = [this](QList<QWidget*> items) {
        auto w = new QWidget;
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        for (QWidget* item : items) {
            // Makes the wrapper the owner, so an item goes away with it at the next clear.
            item->setParent(w);
            c->addWidget(item, 0, Qt::AlignHCenter);
        }
        c->addStretch(1);
        bodyLayout_->addWidget(w);
        return w;
    };
    if (loading_) {
        centred({new CircularSpinner(32, 3, palette::fromArgb(0xFF00AD30))})->setObjectName(QStringLiteral("marketCategoriesLoading"));
        return;
    }
    if (!error_.isEmpty()) {
        auto retry = new QPushButton(translation().retry());
        retry->setObjectName(QStringLiteral("marketCategoriesRetry"));
        connect(retry, &QPushButton::clicked, this, &SelectMarketCategoryView::load);
        auto message = look::text(error_);
        message->setObjectName(QStringLiteral("marketCategoriesError"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        centred({look::iconLabel(icons::Glyph::ErrorOutline, palette::fromArgb(0xFFF44336), 48), message, retry});
        return;
    }
    QWidget* content = nullptr;
    if (categories_.isEmpty()) {
        content = marketCategoriesEmptyState(QStringLiteral("Add categories in Settings first"));
    } else {
        auto scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto list = new QWidget(scroll);
        auto rows = new QVBoxLayout(list);
        // The 88 at the bottom lets the last row scroll clear of the floating button, which covers
        // at least 44 + 16 = 60 pixels there.
        rows->setContentsMargins(16, 8, 16, 88);
        rows->setSpacing(8);
        QPointer<SelectMarketCategoryView> self(this);
        for (const MarketCategory& c : categories_) {
            auto row = new MarketCategoryRow(c, list);
            connect(row, &MarketCategoryRow::tapped, this, [self](const MarketCategory& chosen) {
                if (self) NavigationService::pop(self, QVariant::fromValue(chosen));
            });
            rows->addWidget(row);
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        content = scroll;
    }
    // A refresh runs the ordinary load(), which replaces this body with the spinner; finished is
    // called once the request has started, not when its answer is in.
    QPointer<SelectMarketCategoryView> self(this);
    bodyLayout_->addWidget(new DesktopRefreshIndicator(content, [self](std::function<void()> finished) {
        if (self) self->load();
        finished();
    }, palette::fromArgb(0xFF00AD30)));
}

}  // namespace app
