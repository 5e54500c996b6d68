/*
 * Lets the user pick one or more sub-types of the main type and passes them on to Step 4. The page
 * owns the selection and the cards only mirror it: a tap calls toggle on the page, which changes
 * the list, refreshes the summary and button, and emits selectionChanged, on which the cards
 * redraw themselves. Types are compared by the text of their id. The proceed button is enabled
 * while something is selected, and proceed checks the same rule again before it pushes the next
 * page.
 */
#include "business/setup/ui/step3_more_business_types.h"

#include "business/setup/ui/step4_additional_settings.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "pagination/ui/paginated_data_widget.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace step3_more_business_types_impl {

// The key under which a type is selected and compared. A type without an id gives an empty text,
// so two such types count as the same one.
QString idText(const BusinessType& t) { return t.id ? QString::number(*t.id) : QString(); }

// A card for one sub-type. It keeps no selected flag of its own but asks the page whenever it
// redraws, so card and selection cannot drift apart.
class SubTypeCard : public QFrame {
public:
    SubTypeCard(const BusinessType& type, Step3MoreBusinessTypes* page) : QFrame(page), type_(type), page_(page) {
        setObjectName(QStringLiteral("subTypeCard"));
        setProperty("typeId", idText(type));
        setCursor(Qt::PointingHandCursor);
        auto row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        auto icon = new QLabel(QStringLiteral("\U0001F3E2"), this);
        icon->setFixedSize(60, 60);
        icon->setAlignment(Qt::AlignCenter);
        row->addWidget(icon);
        auto texts = new QVBoxLayout;
        auto name = new QLabel(type.name.value_or(QStringLiteral("Unknown")), this);
        name->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 600; background: transparent; border: none;"));
        texts->addWidget(name);
        if (type.description && !type.description->isEmpty()) {
            auto d = new QLabel(*type.description, this);
            d->setWordWrap(true);
            d->setStyleSheet(QStringLiteral("font-size: 10pt; background: transparent; border: none;"));
            texts->addWidget(d);
        }
        row->addLayout(texts, 1);
        mark_ = new QLabel(this);
        mark_->setFixedSize(24, 24);
        mark_->setAlignment(Qt::AlignCenter);
        row->addWidget(mark_);
        // The card is the context object, so the connection ends with the card when the list drops
        // it.
        QObject::connect(page, &Step3MoreBusinessTypes::selectionChanged, this, [this] { refresh(); });
        // The first state is read from the page too, because a card may be built after its type
        // was already selected.
        refresh();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos())) page_->toggle(type_);
    }

private:
    void refresh() {
        bool on = false;
        // Compared by id text and not by object, since the card and the selection hold separate
        // copies of the type.
        for (const BusinessType& t : page_->selection()) on = on || idText(t) == idText(type_);
        setProperty("selected", on);
        // The #subTypeCard selector keeps the background and border on the frame itself; a bare
        // rule would also reach the labels inside it.
        setStyleSheet(on ? QStringLiteral("#subTypeCard { background: #E6F7EB; border: 2px solid #00AD30; border-radius: 8px; }")
                         : QStringLiteral("#subTypeCard { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
        mark_->setText(on ? QStringLiteral("\u2714") : QStringLiteral("\u25EF"));
        mark_->setStyleSheet(on ? QStringLiteral("background: #00AD30; color: white; border-radius: 12px; border: none;")
                                : QStringLiteral("color: grey; background: transparent; border: none;"));
    }
    BusinessType type_;
    Step3MoreBusinessTypes* page_;
    QLabel* mark_;
};

}  // namespace step3_more_business_types_impl

using namespace step3_more_business_types_impl;

Step3MoreBusinessTypes::Step3MoreBusinessTypes(BusinessType mainType, WizardValues values, QWidget* parent)
    : QWidget(parent), mainType_(std::move(mainType)), values_(std::move(values)) {
    setObjectName(QStringLiteral("step3MoreBusinessTypes"));
    setAutoFillBackground(true);
    const AppLocalizations& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = t.selectAllThatApply();
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    auto warning = new QFrame(this);
    warning->setObjectName(QStringLiteral("typeWarning"));
    warning->setStyleSheet(QStringLiteral("#typeWarning { background: #FFF3E0; border: 1px solid #FFB74D; border-radius: 8px; }"));
    auto w = new QVBoxLayout(warning);
    auto head = new QToolButton(warning);
    head->setText(QStringLiteral("\u26A0 ") + t.businessTypeSelectionWarningTitle());
    head->setCheckable(true);
    head->setStyleSheet(QStringLiteral("color: #E65100; font-weight: bold; border: none;"));
    auto message = new QLabel(t.businessTypeSelectionWarningMessage(), warning);
    message->setWordWrap(true);
    // Starts hidden to match the unchecked header; from then on the header's toggled signal shows
    // and hides it.
    message->setVisible(false);
    connect(head, &QToolButton::toggled, message, &QLabel::setVisible);
    w->addWidget(head);
    w->addWidget(message);
    auto wrap = new QVBoxLayout;
    wrap->setContentsMargins(16, 8, 16, 8);
    wrap->addWidget(warning);
    column->addLayout(wrap);

    QPointer<Step3MoreBusinessTypes> self(this);
    using List = PaginatedDataWidget<BusinessType>;
    BusinessType::FetchOptions options;
    // With fetchRoot off and the main type's id as parent, the fetch is for that type's children.
    // The options are captured by value, so later pages ask with the same filter after this
    // constructor has returned.
    options.fetchRoot = false;
    options.parentId = mainType_.id;
    auto list = new List(
        [self, options](int page, std::function<void(const List::PageResult&)> done) {
            BusinessType::fetchBusinessTypes(
                page, options, [done](const BusinessType::Page& p) { done({p.types, p.error}); }, self);
        },
        [self](const BusinessType& type) -> QWidget* { return self ? new SubTypeCard(type, self) : new QWidget; },
        {PaginatedViewType::list, BusinessType::kPageSize, 2, 12, 12}, this);
    list->setObjectName(QStringLiteral("subTypesList"));
    column->addWidget(list, 1);

    auto bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("bottomSection"));
    auto b = new QVBoxLayout(bottom);
    b->setContentsMargins(20, 10, 20, 12);
    summary_ = new QLabel(bottom);
    summary_->setObjectName(QStringLiteral("selectionSummary"));
    summary_->setAlignment(Qt::AlignCenter);
    b->addWidget(summary_);
    ProceedButton::Options po;
    po.enabled = false;
    po.onTap = [self] {
        if (self) self->proceed();
    };
    proceed_ = new ProceedButton(po, bottom);
    proceed_->setObjectName(QStringLiteral("proceedButton"));
    b->addWidget(proceed_);
    column->addWidget(bottom);
    // Has to come after summary_ and proceed_ are made, because it writes to both.
    refreshSummary();
}

// Selecting again after removal puts a type at the end: with 4, 7, 9 selected, two taps on 7 give
// first 4, 9 and then 4, 9, 7. That order is what Step 4 receives.
void Step3MoreBusinessTypes::toggle(const BusinessType& type) {
    const QString key = idText(type);
    auto it = std::find_if(selection_.begin(), selection_.end(), [&](const auto& p) { return p.first == key; });
    if (it != selection_.end()) selection_.erase(it);
    else selection_.append({key, type});
    refreshSummary();
    // Emitted after the list has changed, since the cards read selection() inside their slots.
    Q_EMIT selectionChanged();
}

// Drops the id keys and returns copies in the order of picking, so a caller may keep the list
// while the selection goes on changing.
QList<BusinessType> Step3MoreBusinessTypes::selection() const {
    QList<BusinessType> out;
    for (const auto& p : selection_) out << p.second;
    return out;
}

void Step3MoreBusinessTypes::refreshSummary() {
    if (selection_.isEmpty()) {
        summary_->setText(QStringLiteral("\u25CB No business types selected"));
        summary_->setStyleSheet(QStringLiteral("color: grey;"));
    } else {
        summary_->setText(QStringLiteral("\u2714 ") + QString::number(selection_.size()) + QStringLiteral(" ") +
                          translation().selected());
        summary_->setStyleSheet(QStringLiteral("color: #00AD30; font-weight: bold;"));
    }
    // The button follows the selection both ways: removing the last type disables it again.
    proceed_->setActionEnabled(!selection_.isEmpty());
}

void Step3MoreBusinessTypes::proceed() {
    // The disabled button normally prevents this case, but proceed is public and can be called
    // without it.
    if (selection_.isEmpty()) return CommunicationServices::showErrorToast(QStringLiteral("Please select at least one business type"));
    NavigationService::push(this, new Step4AdditionalSettings(selection(), mainType_, values_));
}

}  // namespace app
