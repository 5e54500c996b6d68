/*
 * Shows a listing's bundles as cards and lets the user edit or delete them. The first show starts
 * a fetch; its answer updates bundles_ or error_, and rebuild() redraws the whole tab from that
 * state. Editing and deleting never change the list locally: on success they fetch it again.
 * Callbacks hold the tab through a QPointer, as it may be gone when an answer arrives, and a
 * generation number drops answers that a newer fetch has overtaken.
 */
#include "products/ui/product_bundles_tab.h"

#include "services_and_utils/support/answer_reader.h"

#include "pagination/ui/api_list_states.h"

#include "services_and_utils/money_text.h"

#include "business_price/business_price.h"
#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/text_service.h"
#include "widgets/circular_spinner.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/screen_context.h"
#include "widgets/shared_kit.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace product_bundles_tab_cpp {
QString money(const QString& code, double amount) {
    return MoneyText::of(amount, code);
}
// Whole amounts lose their decimals and others get two: 3.0 reads "3", 2.5 reads "2.50". An absent
// quantity gives an empty text.
QString quantityText(const std::optional<double>& q) {
    if (!q) return {};
    if (*q == std::floor(*q)) return QString::number(qint64(*q));
    return QString::number(*q, 'f', 2);
}
}  // namespace product_bundles_tab_cpp

ProductBundlesTab::ProductBundlesTab(SharedBusinessPrice listing, QWidget* parent)
    : QWidget(parent), listing_(std::move(listing)) {
    setObjectName(QStringLiteral("productBundlesTab"));
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget(scroll);
    contentLayout_ = new QVBoxLayout(content_);
    // The deep bottom margin lets the last card scroll well above the lower edge.
    contentLayout_->setContentsMargins(12, 8, 12, 96);
    contentLayout_->setSpacing(5);
    scroll->setWidget(content_);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<ProductBundlesTab> self(this);
    column->addWidget(new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
        if (self) self->fetchBundles();
        finished();
    }));
    rebuild();
}

// Loading waits until the tab is first shown, so a tab that is never opened sends no request.
// Later shows return early and keep what is there.
void ProductBundlesTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    fetchBundles();
}

// Gives copies of the readable rows only; together with unreadableCount() it accounts for every
// row received.
QList<BundleModel> ProductBundlesTab::bundles() const {
    QList<BundleModel> out;
    for (const auto& row : bundles_)
        if (row.readable()) out.append(*row.record);
    return out;
}

int ProductBundlesTab::unreadableCount() const {
    int n = 0;
    for (const auto& row : bundles_) n += row.readable() ? 0 : 1;
    return n;
}

void ProductBundlesTab::fetchBundles() {
    // Set here as well, so that a fetch made before the first show is not repeated by showEvent().
    started_ = true;
    loading_ = true;
    rebuild();
    // Each fetch takes the next number and its answer must still match. If fetch 2 starts while
    // fetch 1 is under way, answer 1 finds generation_ at 2 and is dropped, and the spinner stays
    // until answer 2.
    const int generation = ++generation_;
    Json body = Json::object();
    body["business_price_id"] = listing_ && listing_->id ? Json(*listing_->id) : Json(nullptr);
    QPointer<ProductBundlesTab> self(this);
    ApiService(this).post(QStringLiteral("bundles/list"), body, [self, generation](const ApiResponse& r) {
        if (!self || generation != self->generation_) return;
        // The list itself, or wrapped under "data".
        const AnswerReader answer = AnswerReader::listMaybeUnder(r, "data");
        // Cleared for every accepted answer, so that an old error cannot hide bundles that have
        // now loaded; it is set again only when there is nothing to show instead.
        self->error_.clear();
        if (answer.ok()) {
            self->bundles_ = readRows<BundleModel>(answer.value());
        } else if (!self->bundles_.isEmpty()) {
            // A failed reload keeps the bundles shown and says so.
            CommunicationServices::showErrorToast(AnswerReader::refreshFailedText(answer.errorText()));
        } else {
            self->error_ = answer.errorText();
        }
        // Both steps follow every outcome, failures included; otherwise the spinner put up at the
        // start would stay.
        self->loading_ = false;
        self->rebuild();
    });
}

// Redraws from scratch, and the order of the tests matters. Loading comes first and hides even
// bundles already held, then an error, then the empty state, then the cards. Testing for emptiness
// before the error would present a failed read as a listing without bundles.
void ProductBundlesTab::rebuild() {
    widgets::clearLayout(contentLayout_);
    if (loading_) {
        contentLayout_->addStretch(1);
        contentLayout_->addWidget(new CircularSpinner(32, 3, look::argb(look::kGreen), content_), 0, Qt::AlignCenter);
        contentLayout_->addStretch(1);
        return;
    }
    if (!error_.isEmpty()) {
        // A failure is never "no bundles": its text and Retry.
        QPointer<ProductBundlesTab> self(this);
        auto failed = new APIErrorDisplay(error_, [self] { if (self) self->fetchBundles(); }, false, content_);
        failed->setObjectName(QStringLiteral("bundlesReadFailed"));
        contentLayout_->addWidget(failed);
        contentLayout_->addStretch(1);
        return;
    }
    // Unreadable rows count as rows, so a list made up only of those does not reach the empty
    // state.
    if (bundles_.isEmpty()) {
        auto empty = new QWidget(content_);
        empty->setObjectName(QStringLiteral("noBundlesFound"));
        const QScreen* screen = this->screen();
        // Takes 35 percent of the available screen height, so 350 on a screen of 1000; without a
        // screen the assumed 800 gives 280.
        empty->setMinimumHeight(int((screen ? screen->availableGeometry().height() : 800) * 0.7 * 0.5));
        auto column = new QVBoxLayout(empty);
        column->addStretch(1);
        column->addWidget(look::iconLabel(icons::Glyph::Box, look::argb(look::kGrey), 64, empty), 0, Qt::AlignCenter);
        auto text = look::text(translation().noBundlesFound(), 12, 400, look::argb(look::kTextGrey), empty);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addStretch(1);
        contentLayout_->addWidget(empty);
        contentLayout_->addStretch(1);
        return;
    }
    // One code serves all the cards. Without a listing the first argument is empty, and the code
    // for this screen is passed along with it.
    const QString code = MoneyText::currency(listing_ ? listing_->currencyCode() : QString(), currencyCode(this));
    QPointer<ProductBundlesTab> self(this);
    for (const auto& row : bundles_) {
        if (!row.readable()) {
            contentLayout_->addWidget(unreadableRow(QStringLiteral("This bundle could not be read"), row.unreadable, content_));
            // A bad row gets a notice in its place, without edit or delete buttons, and the
            // remaining bundles are still drawn.
            continue;
        }
        const BundleModel& b = *row.record;
        // The lambdas capture the bundle by value: b refers into bundles_, which a later fetch
        // replaces.
        contentLayout_->addWidget(bundleCard(
            b, code, [self, b] { if (self) self->editBundle(b); }, [self, b] { if (self) self->deleteBundle(b); }, content_));
    }
    contentLayout_->addStretch(1);
}

// Builds one card from its arguments and leaves the actions to the two callbacks; an empty
// callback makes its button do nothing.
QWidget* ProductBundlesTab::bundleCard(const BundleModel& b, const QString& code, std::function<void()> onEdit,
                                       std::function<void()> onDelete, QWidget* parent) {
    using namespace product_bundles_tab_cpp;
    auto card = look::plainCard(parent);
    card->setObjectName(QStringLiteral("bundleCard"));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 8, 10);
    auto column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(look::text(b.name.value_or(QStringLiteral("Bundle")), 12, 600, QColor(), card));
    auto amount = look::text(quantityText(b.quantity) + QStringLiteral(" ") + b.unit.value_or(QString()), 10, 400,
                             look::argb(look::kTextGrey), card);
    amount->setObjectName(QStringLiteral("bundleAmount"));
    column->addWidget(amount);
    auto prices = new QHBoxLayout;
    prices->setSpacing(8);
    // A discount of zero counts as none. With a regular price of 100 and a discounted price of 80,
    // the 100 is struck through and the selling price stands beside it in red; without a discount
    // there is one green price.
    const bool discounted = b.discountedPrice && *b.discountedPrice > 0;
    if (discounted) {
        auto old = look::text(money(code, b.regularPrice.value_or(0)), 10, 400, look::argb(look::kGrey), card);
        old->setObjectName(QStringLiteral("bundleOldPrice"));
        // Appended to the label's present style, since setting the rule alone would wipe out the
        // style it already has.
        old->setStyleSheet(old->styleSheet() + QStringLiteral(" text-decoration: line-through;"));
        prices->addWidget(old);
    }
    auto price = look::text(money(code, b.sellingPrice()), 11, 700,
                            discounted ? look::argb(look::kRed) : look::argb(look::kGreen), card);
    price->setObjectName(QStringLiteral("bundlePrice"));
    prices->addWidget(price);
    prices->addStretch(1);
    column->addLayout(prices);
    row->addLayout(column, 1);
    auto edit = new QToolButton(card);
    edit->setObjectName(QStringLiteral("bundleEdit"));
    edit->setIcon(icons::icon(icons::Glyph::Edit, look::argb(look::kGreen)));
    edit->setAutoRaise(true);
    // With the card as context, the connection ends when rebuild() destroys the card.
    QObject::connect(edit, &QToolButton::clicked, card, [onEdit] { if (onEdit) onEdit(); });
    auto remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("bundleDelete"));
    remove->setIcon(icons::icon(icons::Glyph::Delete, look::argb(look::kRed)));
    remove->setAutoRaise(true);
    QObject::connect(remove, &QToolButton::clicked, card, [onDelete] { if (onDelete) onDelete(); });
    row->addWidget(edit);
    row->addWidget(remove);
    return card;
}

void ProductBundlesTab::editBundle(const BundleModel& bundle) {
    // The edit page is opened for a particular listing, so without an id nothing happens.
    if (!listing_ || !listing_->id) return;
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().editBundle());
    args.insert(QStringLiteral("businessPriceId"), qlonglong(*listing_->id));
    // The bundle travels as JSON text because page arguments are plain variants.
    args.insert(QStringLiteral("bundle"), QString::fromStdString(bundle.toJson().dump()));
    QPointer<ProductBundlesTab> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditBundleView, args), [self](const QVariant& r) {
        // Reloads only if the page hands back true; closing it without a result leaves the list as
        // it is.
        if (self && r.toBool()) self->fetchBundles();
    });
}

void ProductBundlesTab::deleteBundle(const BundleModel& bundle) {
    CustomDialogBoxOptions o;
    o.text = translation().confirmDeleteBundle();
    o.showButton = true;
    o.buttonText = translation().delete_();
    QPointer<ProductBundlesTab> self(this);
    // Copied out because the dialog answers later, when the bundle passed in may no longer exist.
    const auto id = bundle.id;
    DialogService::showMessage(this, o, [self, id](const QVariant& answer) {
        // Dismissing the dialog gives no true answer, so nothing is sent. The tab is tested first
        // because it is needed for the request.
        if (!self || !answer.toBool()) return;
        Json body = Json::object();
        body["bundle_id"] = id ? Json(*id) : Json(nullptr);
        ApiService(self).post(QStringLiteral("bundles/delete"), body, [self](const ApiResponse& r) {
            if (!r.deleted()) {
                CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error deleting bundle")));
                return;
            }
            CommunicationServices::showSuccessToast(translation().bundleDeletedSuccessfully());
            // Only the reload needs the tab; both messages are sent without testing for it.
            if (self) self->fetchBundles();
        });
    });
}

}  // namespace app
