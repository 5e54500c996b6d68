/*
 * Lets a person choose where incoming stock comes from, first the kind of source and then one
 * party of that kind, and closes with a small map naming it. Construction starts a read of the
 * franchise businesses, whose outcome decides whether the branch choice is offered. State changes
 * end in a call to rebuild, which swaps one page for another according to the checking flag and
 * the chosen kind. Supplier reads are numbered through a shared generation counter, so that late
 * answers are ignored. A tap on a party goes through _selectParty, which closes the view only when
 * resultFor can build a result from that record.
 */
#include "stock_transfer/ui/select_transfer_party_view.h"

#include "widgets/single_image.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "stock_transfer/stock_transfer_service.h"
#include "stock_transfer/ui/stock_transfer_ui_kit.h"
#include "suppliers/supplier_model.h"
#include "suppliers/ui/shared/single_supplier.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace transferui;
using Json = nlohmann::ordered_json;

namespace select_transfer_party_view_cpp {

// A widget that runs a plain callback on a left click. It backs the kind cards, the back link and
// the party rows. The callback may lead to a rebuild that discards this very widget, which works
// because rebuild defers the deletion until control is back in the event loop.
class Tappable : public QWidget {
public:
    Tappable(std::function<void()> tap, QWidget* parent) : QWidget(parent), tap_(std::move(tap)) {
        setCursor(Qt::PointingHandCursor);
    }
    void tap() {
        // An empty std::function throws when called, so a Tappable built without a callback does
        // nothing instead.
        if (tap_) tap_();
    }

protected:
    // A release that the child widgets leave unhandled travels up to here, so a whole card acts as
    // one target. Other mouse buttons are swallowed without effect.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) tap();
    }

private:
    std::function<void()> tap_;
};

// Reads a string member and gives an empty QString when the key is absent, the value is null or of
// another type, or the record is not an object. Callers can therefore test isEmpty() alone to
// choose a fallback.
QString textOf(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Serves both waits, the franchise check and the supplier read. The equal stretches above and
// below keep the ring in the vertical middle.
QWidget* spinner(QWidget* parent) {
    auto box = new QWidget(parent);
    box->setObjectName(QStringLiteral("partyLoading"));
    auto l = new QVBoxLayout(box);
    l->addStretch(1);
    l->addWidget(new CircularSpinner(32, 3, rgb(kBrand), box), 0, Qt::AlignCenter);
    l->addStretch(1);
    return box;
}

// A read that failed: its text, and Retry.
QWidget* failedRead(const QString& error, std::function<void()> retry, QWidget* parent) {
    const FailedReadLine line = addFailedReadLine(parent, QStringLiteral("partyReadFailed"), std::move(retry));
    line.say(error);
    return line.line;
}

}  // namespace select_transfer_party_view_cpp

using namespace select_transfer_party_view_cpp;

// Builds the fixed frame once: the bar, an area for the changing page, and a floating button over
// it. body_ and fab_ must both be set before the last call, because the franchise check runs
// rebuild straight away and rebuild uses them.
SelectTransferPartyView::SelectTransferPartyView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("selectTransferPartyView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = words("selectSource", "Select Source");
    column->addWidget(new BackBar(bar, this));
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto holder = new QWidget(area);
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(holder, 0, 0);
    auto corner = new QWidget(area);
    auto cl = new QVBoxLayout(corner);
    cl->setContentsMargins(0, 0, 16, 16);
    auto fab = look::filledButton(QStringLiteral("Add New Supplier"), icons::Glyph::Plus, rgb(kBrand), corner);
    fab->setObjectName(QStringLiteral("addNewSupplierButton"));
    fab->setMinimumHeight(44);
    connect(fab, &QPushButton::clicked, this, &SelectTransferPartyView::addSupplier);
    cl->addWidget(fab);
    // The corner shares grid cell (0, 0) with the page holder. It is created after the holder, so
    // it is stacked above it and stays on top when pages are swapped inside the holder.
    grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    fab_ = corner;
    column->addWidget(area, 1);
    _checkFranchiseAvailability();
}

// Runs at construction and again from Retry on the kind page. Without a business id no request is
// made and the kind page is shown at once.
void SelectTransferPartyView::_checkFranchiseAvailability() {
    const TransferContext ctx = TransferContext::of(this);
    if (!ctx.businessId) {
        checkingFranchise_ = false;
        rebuild();
        return;
    }
    checkingFranchise_ = true;
    // The waiting page is drawn before the request goes out, so the rebuild in the answer is the
    // last one even if the answer were to come immediately.
    rebuild();
    QPointer<SelectTransferPartyView> self(this);
    StockTransferService::instance().getFranchiseBusinesses(this, *ctx.businessId, [self](std::vector<Json> list, QString error) {
        // The view can be closed while the request is under way. The QPointer is then null and the
        // answer is dropped before any member is touched.
        if (!self) return;
        self->franchise_ = std::move(list);
        self->franchiseError_ = std::move(error);
        // A failed read that brings no list also ends here as false. The error text kept beside it
        // is what lets kindChoice tell the two cases apart.
        self->hasFranchise_ = !self->franchise_.empty();
        self->checkingFranchise_ = false;
        self->rebuild();
    });
}

// Enters or reloads the list for one kind. Setting kind_ first makes rebuild leave the kind page,
// and loadingParties_ makes partyList show the spinner until one of the paths below clears it.
void SelectTransferPartyView::_loadParties(const QString& kind) {
    kind_ = kind;
    loadingParties_ = true;
    partiesError_.clear();
    // Each load takes a new number and its answer must still match it. If a supplier read starts
    // as 5 and the person goes back, backToKinds makes the counter 6, so the answer carrying 5
    // changes nothing. A reload while an earlier read is pending outdates that read in the same
    // way.
    const int asked = ++generation_;
    rebuild();
    const TransferContext ctx = TransferContext::of(this);
    if (!ctx.businessId) {
        loadingParties_ = false;
        rebuild();
        return;
    }
    if (kind == QLatin1String("business")) {
        // Branches were already read by the franchise check, so no second request is needed. This
        // is a copy because backToKinds clears parties_, while franchise_ must remain for the next
        // time the branch card is tapped.
        parties_ = franchise_;
        loadingParties_ = false;
        rebuild();
        return;
    }
    QPointer<SelectTransferPartyView> self(this);
    StockTransferService::instance().getSuppliers(this, *ctx.businessId, [self, asked](std::vector<Json> list, QString error) {
        // An answer to a choice the person has since left is dropped.
        if (!self || asked != self->generation_) return;
        self->parties_ = std::move(list);
        self->partiesError_ = std::move(error);
        self->loadingParties_ = false;
        self->rebuild();
    });
}

// Turns a raw record into the map the view closes with, or gives nothing when there is no usable
// whole-number id. For kind "supplier" and {"id": 7, "name": null} the result is type "supplier",
// id 7 and name "Unknown". An empty name string is kept as it is, since only an absent or null
// name is replaced.
std::optional<QVariantMap> SelectTransferPartyView::resultFor(const QString& kind, const Json& party) {
    const auto it = party.find("id");
    const std::optional<int64_t> id = it == party.end() ? std::nullopt : wholeNumber(*it);
    if (!id) return std::nullopt;
    QVariantMap m;
    m.insert(QStringLiteral("type"), kind);
    m.insert(QStringLiteral("id"), qlonglong(*id));
    const auto name = party.find("name");
    m.insert(QStringLiteral("name"),
             name != party.end() && !name->is_null() ? textForm(*name) : QStringLiteral("Unknown"));
    return m;
}

void SelectTransferPartyView::_selectParty(const Json& party) {
    if (!kind_) return;
    const auto result = resultFor(*kind_, party);
    if (!result) {
        // A receipt from a party the back end cannot name would be refused or misfiled.
        CommunicationServices::showErrorToast(QStringLiteral("This source cannot be used: its id is not valid"));
        return;
    }
    NavigationService::pop(this, *result);
}

void SelectTransferPartyView::backToKinds() {
    kind_.reset();
    parties_.clear();
    loadingParties_ = false;
    // Raising the counter here, with no new read started, is what makes a pending supplier answer
    // stale. Without it that answer would fill parties_ again behind the kind page.
    ++generation_;
    rebuild();
}

void SelectTransferPartyView::addSupplier() {
    QPointer<SelectTransferPartyView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditSupplierView, {{QStringLiteral("title"), QStringLiteral("Add Supplier")}}),
                            [self](const QVariant& r) {
                                // The list is read again only if the form closed with a true value
                                // and the supplier list is still the current one. Closing the form
                                // without a result gives an invalid QVariant, which converts to
                                // false. The view itself may be gone by then, hence the check on
                                // self.
                                if (self && r.toBool() && self->kind_ == QStringLiteral("supplier"))
                                    self->_loadParties(QStringLiteral("supplier"));
                            });
}

// Replaces the current page with one built from the present state, so any change to the flags, the
// kind or the lists must be followed by a call to it. The order of the tests matters: a running
// franchise check hides everything else, and partyList may read *kind_ because it is reached only
// when a kind is set.
void SelectTransferPartyView::rebuild() {
    if (shown_) {
        body_->removeWidget(shown_);
        // Deletion is deferred because the tap being handled may belong to this page.
        // _loadParties, for instance, still reads its kind argument after calling rebuild, and
        // that string lives inside the tapped card's callback.
        shown_->deleteLater();
    }
    if (checkingFranchise_) shown_ = spinner(this);
    else if (!kind_) shown_ = kindChoice();
    else shown_ = partyList();
    body_->addWidget(shown_, 1);
    // Comparing an empty optional with a string is false, so the button is also hidden on the kind
    // page. It stays visible while suppliers load, and for an empty or failed supplier list.
    fab_->setVisible(kind_ == QStringLiteral("supplier") && !checkingFranchise_);
}

QWidget* SelectTransferPartyView::kindChoice() {
    auto page = new QWidget(this);
    page->setObjectName(QStringLiteral("transferKindChoice"));
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(look::text(words("selectSource", "Select Source"), 14, 700, QColor(), page));
    QPointer<SelectTransferPartyView> self(this);
    // The helper captures by reference because it is used only within this call. The tap callback
    // inside it outlives the call, so it holds its own copies of self and kind.
    auto kindCard = [&](const char* name, icons::Glyph glyph, const QString& title, const QString& subtitle, const QString& kind) {
        auto tap = new Tappable([self, kind] { if (self) self->_loadParties(kind); }, page);
        tap->setObjectName(QString::fromLatin1(name));
        auto outer = new QVBoxLayout(tap);
        outer->setContentsMargins(0, 0, 0, 0);
        auto card = look::plainCard(tap);
        card->setRadius(12);
        outer->addWidget(card);
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(14, 14, 14, 14);
        h->setSpacing(12);
        auto badge = look::tintedCard(rgb(kBrand), 0.12, 0.0, card);
        badge->setRadius(10);
        badge->setFixedSize(44, 44);
        auto bl = new QVBoxLayout(badge);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(look::iconLabel(glyph, rgb(kBrand), 24, badge), 0, Qt::AlignCenter);
        h->addWidget(badge);
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(title, 11, 700, QColor(), card));
        texts->addWidget(look::text(subtitle, 9, 400, look::argb(look::kTextGrey), card));
        h->addLayout(texts, 1);
        h->addWidget(look::iconLabel(icons::Glyph::Chevron, look::argb(look::kGrey), 18, card));
        column->addWidget(tap);
    };
    // The kind strings "supplier" and "business" are more than labels: rebuild, _loadParties and
    // partyList compare against them, and resultFor puts them in the result as its type. They have
    // to change together.
    kindCard("fromSupplierCard", icons::Glyph::Truck, words("fromSupplier", "From Supplier"),
             words("receivingFromSupplier", "Receiving from a supplier"), QStringLiteral("supplier"));
    if (hasFranchise_)
        kindCard("fromBranchCard", icons::Glyph::Business, words("fromAnotherBranch", "From Another Branch"),
                 words("receivingFromBranch", "Receiving from another branch"), QStringLiteral("business"));
    // A failed read of the branches is said, never taken for having none.
    if (!franchiseError_.isEmpty()) {
        QPointer<SelectTransferPartyView> self(this);
        column->addWidget(failedRead(franchiseError_, [self] { if (self) self->_checkFranchiseAvailability(); }, page));
    }
    column->addStretch(1);
    return page;
}

// Builds the page for the chosen kind: spinner, or a back link followed by an error line, an empty
// notice or the party cards. Reading the kind once into suppliers keeps the texts, icons and card
// style in step.
QWidget* SelectTransferPartyView::partyList() {
    if (loadingParties_) return spinner(this);
    const bool suppliers = kind_ == QStringLiteral("supplier");
    auto scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("transferPartyList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget at the end hands it to the scroll area, which
    // then owns it.
    auto page = new QWidget;
    auto column = new QVBoxLayout(page);
    // The 96 pixel bottom margin lets the last card scroll clear of the floating button, which
    // takes at least 44 pixels of height plus a 16 pixel margin below it.
    column->setContentsMargins(16, 12, 16, 96);
    column->setSpacing(10);
    if (!suppliers) {
        auto notice = look::tintedCard(look::argb(look::kBlue), 0.08, 0.3, page);
        notice->setObjectName(QStringLiteral("franchiseNotice"));
        auto nl = new QHBoxLayout(notice);
        nl->setContentsMargins(12, 10, 12, 10);
        auto t = look::text(words("franchiseNotice", "You are transferring stock within your franchise."), 10, 400, QColor(), notice);
        t->setWordWrap(true);
        nl->addWidget(look::iconRow(icons::Glyph::Info, look::argb(look::kBlue), t, notice));
        column->addWidget(notice);
    }
    QPointer<SelectTransferPartyView> self(this);
    auto back = new Tappable([self] { if (self) self->backToKinds(); }, page);
    back->setObjectName(QStringLiteral("partyBackLink"));
    auto bh = new QHBoxLayout(back);
    bh->setContentsMargins(0, 4, 0, 4);
    bh->addWidget(look::iconRow(icons::Glyph::Back, rgb(kBrand),
                                look::text(suppliers ? words("fromSupplier", "From Supplier") : words("fromAnotherBranch", "From Another Branch"),
                                           11, 600, rgb(kBrand), back),
                                back));
    bh->addStretch(1);
    column->addWidget(back);

    // The error is tested before emptiness, so a failed read is not presented as a business with
    // no suppliers. The kind is copied for Retry because kind_ may have changed by the time the
    // callback runs.
    if (!partiesError_.isEmpty()) {
        const QString kind = *kind_;
        column->addWidget(failedRead(partiesError_, [self, kind] { if (self) self->_loadParties(kind); }, page));
    } else if (parties_.empty()) {
        auto empty = new QWidget(page);
        empty->setObjectName(QStringLiteral("noPartiesView"));
        auto el = new QVBoxLayout(empty);
        el->setContentsMargins(0, 32, 0, 0);
        el->addWidget(look::iconLabel(suppliers ? icons::Glyph::Truck : icons::Glyph::Business, look::argb(look::kGrey), 64, empty), 0,
                      Qt::AlignCenter);
        auto t = look::text(suppliers ? QStringLiteral("No suppliers found") : QStringLiteral("No franchise businesses found"), 12, 600,
                            look::argb(look::kTextGrey), empty);
        t->setAlignment(Qt::AlignCenter);
        el->addWidget(t);
        if (suppliers) {
            auto add = look::filledButton(words("addYourFirstSupplier", "Add Your First Supplier"), icons::Glyph::Plus, rgb(kBrand), empty);
            add->setObjectName(QStringLiteral("addFirstSupplierButton"));
            add->setMinimumHeight(40);
            connect(add, &QPushButton::clicked, this, &SelectTransferPartyView::addSupplier);
            el->addWidget(add, 0, Qt::AlignCenter);
        }
        column->addWidget(empty);
    }
    // Callbacks below capture each party by value. The loop variable refers into parties_, which a
    // reload or a step back replaces or clears while old cards still await deletion.
    for (const Json& party : parties_) {
        if (suppliers) {
            const auto s = SupplierModel::fromJson(party);
            QWidget* card = nullptr;
            // A record that SupplierModel cannot read still gets a plain row with its name, so it
            // does not vanish from the list. Both forms pass the raw record on, and _selectParty
            // decides by its id whether it can be used.
            if (s) {
                card = new SingleSupplier(*s, {}, [self, party](const SupplierModel&) {
                    if (self) self->_selectParty(party);
                }, false, page);
            } else {
                card = new Tappable([self, party] { if (self) self->_selectParty(party); }, page);
                auto l = new QHBoxLayout(card);
                l->addWidget(look::text(textOf(party, "name"), 11, 700, QColor(), card));
            }
            // Supplier and branch cards carry the same property, which marks them as party rows
            // whatever their widget class.
            card->setProperty("partyCard", true);
            column->addWidget(card);
            continue;
        }
        auto tap = new Tappable([self, party] { if (self) self->_selectParty(party); }, page);
        tap->setObjectName(QStringLiteral("branchCard"));
        tap->setProperty("partyCard", true);
        auto outer = new QVBoxLayout(tap);
        outer->setContentsMargins(0, 0, 0, 0);
        auto card = look::plainCard(tap);
        card->setRadius(12);
        outer->addWidget(card);
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(12, 12, 12, 12);
        h->setSpacing(12);
        const QString logo = textOf(party, "logo");
        if (!logo.isEmpty()) {
            SingleImage::Options o;
            o.image = logo;
            o.width = 44;
            o.height = 44;
            // A radius of 22 is half of the 44 pixel side, so the logo is drawn as a circle. The
            // fallback badge uses the same size and radius, which keeps the names aligned between
            // rows with and without a logo.
            o.cornerRadius = 22;
            auto img = new SingleImage(o, card);
            img->setFixedSize(44, 44);
            h->addWidget(img);
        } else {
            auto badge = look::tintedCard(rgb(kBrand), 0.12, 0.0, card);
            badge->setRadius(22);
            badge->setFixedSize(44, 44);
            auto bl = new QVBoxLayout(badge);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->addWidget(look::iconLabel(icons::Glyph::Business, rgb(kBrand), 22, badge), 0, Qt::AlignCenter);
            h->addWidget(badge);
        }
        auto texts = new QVBoxLayout;
        const QString name = textOf(party, "name");
        // A missing, null, non-string or empty name all reach this point as an empty string and
        // show "Unknown", so a row is not left without a title.
        texts->addWidget(look::text(name.isEmpty() ? QStringLiteral("Unknown") : name, 11, 700, QColor(), card));
        const QString address = textOf(party, "address");
        if (!address.isEmpty()) texts->addWidget(look::text(address, 9, 400, look::argb(look::kTextGrey), card));
        h->addLayout(texts, 1);
        h->addWidget(look::iconLabel(icons::Glyph::Chevron, look::argb(look::kGrey), 18, card));
        column->addWidget(tap);
    }
    // Takes up the spare height so that a short list stays at the top instead of spreading over
    // the page.
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

}  // namespace app
