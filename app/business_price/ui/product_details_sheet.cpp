/*
 * Builds a bottom sheet of cards from one product and opens it over the current page. show() finds
 * the page stack, wraps a new sheet in an overlay and pushes it; the constructor fills the whole
 * sheet once, so later changes to the product are not picked up. The card builders share
 * cardTitles_, which grows as cards are made and so follows their order on screen. The height is
 * held by the drag handle, to which the sheet passes reads and writes.
 */
#include "business_price/ui/product_details_sheet.h"

#include "widgets/single_image.h"
#include "language/locale_controller.h"
#include "products/product_model.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "widgets/sheet_drag_handle.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "theming/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace product_details_sheet {

// Missing and empty text count alike, so neither leaves an empty card behind.
bool present(const std::optional<QString>& t) { return t && !t->isEmpty(); }

// Pictures swiped sideways: a drag left or right turns the page.
class SwipePages : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

protected:
    // Only the start is noted here; the page turns on release, by the distance between the two
    // points.
    void mousePressEvent(QMouseEvent* e) override { startX_ = e->position().x(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const double dx = e->position().x() - startX_;
        // Moves under 30 px count as a tap or a slip, and a single picture has nowhere to turn.
        if (std::abs(dx) < 30 || count() < 2) return;
        // A drag to the left goes forward. The clamp stops at the ends: on page 0 of 3, dx = 50
        // gives -1, held at 0, while dx = -50 gives 1.
        setCurrentIndex(std::clamp(currentIndex() + (dx < 0 ? 1 : -1), 0, count() - 1));
    }

private:
    double startX_ = 0;
};

}  // namespace product_details_sheet

// Links are not compared, so one that stands in both lists gives two pages.
QStringList ProductDetailsSheet::pictures(const ProductModel& p) {
    QStringList out;
    if (p.photos) out << *p.photos;
    if (p.providedPhotos) out << *p.providedPhotos;
    return out;
}

// Accepts a null product: the handle, an empty title, the close button and an empty scroll area
// are still built, and pages_ stays null.
ProductDetailsSheet::ProductDetailsSheet(std::shared_ptr<const ProductModel> product, QWidget* parent)
    : QWidget(parent), product_(std::move(product)) {
    using product_details_sheet::present;
    setObjectName(QStringLiteral("productDetailsSheet"));
    setAutoFillBackground(false);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);

    handle_ = new SheetDragHandle(this, kOpenFraction);
    column->addWidget(handle_, 0, Qt::AlignHCenter);

    auto head = new QHBoxLayout;
    // The parameter has been moved into product_ by now, so only the member may be read from here
    // on.
    auto name = new QLabel(product_ ? product_->name : QString(), this);
    name->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    name->setWordWrap(true);
    head->addWidget(name, 1);
    auto close = new QToolButton(this);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setIcon(icons::icon(icons::Glyph::Close, palette().color(QPalette::WindowText)));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
    head->addWidget(close);
    column->addLayout(head);
    auto line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(line);

    auto scroll = new QScrollArea(this);
    // Keeps the body as wide as the viewport, so long texts wrap instead of running off sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto content = new QVBoxLayout(body);
    content->setContentsMargins(0, 8, 0, 8);
    content->setSpacing(12);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // The cards below all read the product, nutritionCard() without a check of its own, so a null
    // one has to stop here.
    if (!product_) return;
    const ProductModel& p = *product_;

    const QStringList pics = pictures(p);
    if (!pics.isEmpty()) {
        pages_ = new product_details_sheet::SwipePages(body);
        pages_->setObjectName(QStringLiteral("sheetPictures"));
        // Same height as each picture asks for in its options below; change both together.
        pages_->setFixedHeight(200);
        for (const QString& link : pics) {
            SingleImage::Options o;
            o.image = link;
            o.height = 200;
            o.fit = BoxFit::cover;
            pages_->addWidget(new SingleImage(o, pages_));
        }
        content->addWidget(pages_);
        if (pics.size() > 1) {
            auto dots = new QLabel(body);
            dots->setAlignment(Qt::AlignCenter);
            // Writes one mark for each page, filled for the current one: the second of three gives
            // "○ ● ○". The trim drops the trailing space, which would push the row off centre.
            auto paintDots = [dots, this] {
                QString s;
                for (int i = 0; i < pages_->count(); ++i) s += i == pages_->currentIndex() ? QStringLiteral("● ") : QStringLiteral("○ ");
                dots->setText(s.trimmed());
            };
            // The pages were added before the signal is connected, so the first state has to be
            // painted by hand. With dots as the context object the connection ends when the label
            // goes.
            paintDots();
            connect(pages_, &QStackedWidget::currentChanged, dots, paintDots);
            content->addWidget(dots);
        }
    }
    // From here on the order of the calls sets both the order on screen and that of cardTitles().
    if (present(p.description)) content->addWidget(card(t.description(), *p.description));
    if (present(p.storageInstructions)) content->addWidget(card(t.storageInstructions(), *p.storageInstructions));
    if (p.allergens && !p.allergens->isEmpty()) {
        QStringList names;
        for (const Allergen& a : *p.allergens) names << a.name;
        content->addWidget(chipsCard(t.allergenInformationTitle(), names, true));
    }
    if (p.dietaryPreferences && !p.dietaryPreferences->isEmpty()) {
        QStringList names;
        for (const DietaryPreference& d : *p.dietaryPreferences) names << d.name;
        content->addWidget(chipsCard(t.dietaryPreferencesTitle(), names, false));
    }
    // Presence counts, not value: a weight of 0 still brings the card. The flag alone is enough
    // too, and then the card holds nothing but its title.
    if (p.showNutritionalInformation.value_or(false) || p.weight || p.calories || (p.nutrients && !p.nutrients->isEmpty()))
        content->addWidget(nutritionCard());
    // Takes up the spare height, so a few short cards stay at the top instead of spreading out.
    content->addStretch(1);
}

int ProductDetailsSheet::pictureCount() const { return pages_ ? pages_->count() : 0; }

// Records the title as a side effect, so call it only for a card that is really shown. The box has
// no parent yet; the caller must add it to a layout, which gives it one.
QWidget* ProductDetailsSheet::card(const QString& title, const QString& text) {
    cardTitles_ << title;
    auto box = new QFrame;
    box->setObjectName(QStringLiteral("infoCard"));
    // The selector names the box because QLabel is a QFrame too: a plain QFrame rule would draw a
    // border around the icon and the texts as well.
    box->setStyleSheet(QStringLiteral("#infoCard { border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto col = new QVBoxLayout(box);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(icons::Glyph::Document, palette::fromArgb(0xFF00AD30), 20));
    head->addWidget(icon);
    auto ttl = new QLabel(title, box);
    ttl->setStyleSheet(QStringLiteral("font-weight: bold;"));
    head->addWidget(ttl, 1);
    col->addLayout(head);
    // The line height needs rich text, so the product's own text is escaped first: "<5 °C" shows
    // as written instead of being read as a tag.
    auto body = new QLabel(QStringLiteral("<p style=\"line-height: 150%;\">%1</p>").arg(text.toHtmlEscaped()), box);
    body->setWordWrap(true);
    col->addWidget(body);
    return box;
}

// Shared by two cards that differ only by the flag: orange with warning signs for allergens, green
// with a leaf and ticks for diets. Like card(), it records the title and returns a box without a
// parent.
QWidget* ProductDetailsSheet::chipsCard(const QString& title, const QStringList& names, bool allergens) {
    cardTitles_ << title;
    const QColor base = allergens ? palette::fromArgb(0xFFFF9800) : palette::fromArgb(0xFF4CAF50);
    const QColor dark = allergens ? palette::fromArgb(0xFFE65100) : palette::fromArgb(0xFF1B5E20);
    // Spells a colour with its opacity for a style sheet: 0xFFFF9800 at 0.1 becomes
    // "rgba(255,152,0,0.1)". One base colour so serves background, border and chips.
    auto rgba = [](const QColor& c, double a) {
        return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(a);
    };
    auto box = new QFrame;
    box->setObjectName(allergens ? QStringLiteral("allergensCard") : QStringLiteral("dietsCard"));
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                           .arg(box->objectName(), rgba(base, 0.1), rgba(base, 0.5)));
    auto col = new QVBoxLayout(box);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(allergens ? icons::Glyph::Warning : icons::Glyph::Leaf, dark, 20));
    head->addWidget(icon);
    auto ttl = new QLabel(title, box);
    ttl->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(dark.name()));
    head->addWidget(ttl, 1);
    col->addLayout(head);
    auto chips = new QWidget(box);
    // Chips wrap onto further rows, so a long list makes the card taller, not wider.
    auto flow = new FlowLayout(chips);
    for (const QString& n : names) {
        auto chip = new QLabel((allergens ? QStringLiteral("⚠ ") : QStringLiteral("✓ ")) + n, chips);
        chip->setObjectName(QStringLiteral("infoChip"));
        chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 3px 10px;")
                                .arg(rgba(base, 0.2), dark.name()));
        flow->addWidget(chip);
    }
    col->addWidget(chips);
    return box;
}

// Needs a product: product_ is read without a check, which holds because the constructor returns
// early on null. Each part that is missing is left out on its own.
QWidget* ProductDetailsSheet::nutritionCard() {
    const auto& t = translation();
    const ProductModel& p = *product_;
    cardTitles_ << t.nutritionalInfo();
    auto box = new QFrame;
    box->setObjectName(QStringLiteral("nutritionCard"));
    box->setStyleSheet(QStringLiteral("#nutritionCard { border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto col = new QVBoxLayout(box);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(icons::Glyph::Chart, palette::fromArgb(0xFF00AD30), 20));
    head->addWidget(icon);
    auto ttl = new QLabel(t.nutritionalInfo(), box);
    ttl->setStyleSheet(QStringLiteral("font-weight: bold;"));
    head->addWidget(ttl, 1);
    col->addLayout(head);
    auto row = [box, col](const QString& label, const QString& value) {
        // Both values go in with a single arg() call, so a "%1" inside the label is not taken for
        // a place marker. They are escaped because the bold value makes the label rich text.
        auto l = new QLabel(QStringLiteral("%1: <b>%2</b>").arg(label.toHtmlEscaped(), value.toHtmlEscaped()), box);
        l->setObjectName(QStringLiteral("nutritionRow"));
        col->addWidget(l);
    };
    if (p.weight) row(t.weightLabel(), realToText(*p.weight) + QStringLiteral(" kg"));
    // 250 gives "250 kcal"; the unit is fixed here and not translated.
    if (p.calories) row(t.caloriesPlaceholder(), QString::number(*p.calories) + QStringLiteral(" kcal"));
    // The separator belongs to the nutrient list, so it is missing when only weight or calories
    // are known.
    if (p.nutrients && !p.nutrients->isEmpty()) {
        auto line = new QFrame(box);
        line->setFrameShape(QFrame::HLine);
        col->addWidget(line);
        for (const Nutrient& n : *p.nutrients) {
            auto l = new QLabel(QStringLiteral("<span style=\"color:#00AD30\">●</span> %1: %2")
                                    .arg(Nutrient::getNutrientDisplayName(n.nutrient).toHtmlEscaped(),
                                         n.getDisplayString().toHtmlEscaped()),
                                box);
            l->setObjectName(QStringLiteral("nutrientLine"));
            col->addWidget(l);
        }
    }
    return box;
}

void ProductDetailsSheet::setHeightFraction(double fraction) { handle_->setFraction(fraction); }

double ProductDetailsSheet::heightFraction() const { return handle_->fraction(); }

// The constructor turns the automatic background off, so what this does not paint, the two
// corners, lets the page below show through.
void ProductDetailsSheet::paintEvent(QPaintEvent*) {
    // The page's ground with the two top corners rounded.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Window));
    QPainterPath path;
    // The shape reaches 20 px below the widget, as much as the corner radius, so the lower curves
    // fall outside: on a 600 px sheet they begin at y = 600 and the visible bottom edge stays
    // square.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 20, 20);
    p.setClipRect(rect());
    p.drawPath(path);
}

// Returns null when the context has no page stack or the stack refuses the overlay, so callers
// must check the result before using it.
ProductDetailsSheet* ProductDetailsSheet::show(QWidget* context, std::shared_ptr<const ProductModel> product) {
    // Its own overlay, not the shared sheet frame: that frame brings a second
    // close button above the sheet's own.
    auto stack = NavigationService::stackOf(context);
    if (!stack) return nullptr;
    // The product is moved away here; read it from the sheet afterwards.
    auto sheet = new ProductDetailsSheet(std::move(product));
    auto overlay = new ModalOverlay(sheet, ModalOverlay::Placement::Bottom);
    overlay->setObjectName(QStringLiteral("bottomSheet"));
    // A refused overlay is still owned by this function and has to be deleted here.
    if (!stack->pushOverlay(overlay, {}, context)) {
        delete overlay;
        return nullptr;
    }
    // The handle already started with this fraction; it is applied again now that the overlay is
    // on the stack.
    sheet->setHeightFraction(kOpenFraction);
    return sheet;
}

}  // namespace app
