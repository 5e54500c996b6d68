/*
 * Shows a paged list of business types as picture cards and opens Step 3 for the one tapped. The
 * list asks for pages by number, BusinessType fetches them, and the answer goes back as types plus
 * an error; a type then becomes a TypeCard. A tap runs from the card through its callback to
 * chooseType, which pushes Step 3 with that type and a copy of the wizard values this page was
 * given.
 */
#include "business/setup/ui/step2_business_types.h"

#include "business/setup/ui/step3_more_business_types.h"
#include "images/ui/parallax_image.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "pagination/ui/paginated_data_widget.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

namespace step2_business_types_impl {

// A 200-high picture card with the name and description over a dark fade.
class TypeCard : public QWidget {
public:
    TypeCard(const BusinessType& type, std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("businessTypeCard"));
        setProperty("typeId", QVariant::fromValue<qlonglong>(type.id.value_or(0)));
        setFixedHeight(200);
        setCursor(Qt::PointingHandCursor);
        auto stack = new QVBoxLayout(this);
        // The card is fixed at 200 high and keeps 8 free above and below, which leaves 200 - 8 - 8
        // = 184, the figure given to ParallaxImage. Change one of them and the others must follow.
        stack->setContentsMargins(0, 8, 0, 8);
        auto overlay = new QWidget;
        overlay->setStyleSheet(QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 transparent, stop:1 black); border-radius: 8px;"));
        const ImageValue picturePath = type.photo ? ImageValue(*type.photo) : ImageValue(QStringLiteral("assets/images/lobby.jpg"));
        auto picture = new ParallaxImage(UIServices::getImageProvider(picturePath), 184, overlay, this);
        stack->addWidget(picture);
        auto texts = new QVBoxLayout(overlay);
        texts->setContentsMargins(16, 16, 16, 16);
        // The stretch pushes the texts to the bottom, where the fade is darkest and white letters
        // stay readable over a bright picture.
        texts->addStretch(1);
        auto name = new QLabel(type.name.value_or(QString()), overlay);
        name->setWordWrap(true);
        name->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 18pt; background: transparent;"));
        texts->addWidget(name);
        if (type.description && !type.description->isEmpty()) {
            auto d = new QLabel(*type.description, overlay);
            d->setWordWrap(true);
            d->setStyleSheet(QStringLiteral("color: rgba(255,255,255,178); font-size: 14pt; background: transparent;"));
            texts->addWidget(d);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release counts only inside the card, so a press can be taken back by dragging off
        // before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace step2_business_types_impl

Step2BusinessTypes::Step2BusinessTypes(WizardValues values, QWidget* parent) : QWidget(parent), values_(std::move(values)) {
    setObjectName(QStringLiteral("step2BusinessTypes"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = translation().chooseWhatBestDescribesYourBusiness();
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));
    // The fetch and the cards call back later, so they hold a guarded pointer that turns null if
    // the page is deleted first.
    QPointer<Step2BusinessTypes> self(this);
    using List = PaginatedDataWidget<BusinessType>;
    auto list = new List(
        [self](int page, std::function<void(const List::PageResult&)> done) {
            BusinessType::fetchBusinessTypes(
                page, [done](const BusinessType::Page& p) { done({p.types, p.error}); }, self);
        },
        [self](const BusinessType& type) -> QWidget* {
            return new step2_business_types_impl::TypeCard(type, [self, type] {
                if (self) self->chooseType(type);
            });
        },
        {PaginatedViewType::list, BusinessType::kPageSize}, this);
    list->setObjectName(QStringLiteral("businessTypesList"));
    column->addWidget(list, 1);
}

void Step2BusinessTypes::chooseType(const BusinessType& type) {
    // Step 3 takes its values by copy, so values_ stays whole here and another type can be chosen
    // after coming back.
    NavigationService::push(this, new Step3MoreBusinessTypes(type, values_));
}

}  // namespace app
