/*
 * Lists a business's customers page by page and closes with the one the person taps. The list
 * posts the body from requestBody, and its item builder turns the JSON items into rows; a tap runs
 * from the row's callback to choose, which pops the page with the customer as its result. A
 * changed search gives the list a new body, while a repeated search or a customer added through
 * the form signals the refresh listener that the list was given.
 */
#include "procurement/customers/procurement_customer_picker_view.h"

#include "widgets/listing_context.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/customers/add_edit_procurement_customer_view.h"
#include "procurement/widgets/customer_pick.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "theming/icons.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace procurement_customer_picker_view_cpp {

// One row: a tap closes the picker with its customer.
class CustomerRow : public QFrame {
public:
    // c has been moved into customer_ before the body runs, so everything below reads customer_.
    CustomerRow(ProcurementCustomer c, std::function<void(const ProcurementCustomer&)> tapped, QWidget* parent = nullptr)
        : QFrame(parent), customer_(std::move(c)), tapped_(std::move(tapped)) {
        setObjectName(QStringLiteral("procurementCustomerRow"));
        setCursor(Qt::PointingHandCursor);
        auto h = new QHBoxLayout(this);
        h->setContentsMargins(16, 8, 16, 8);
        h->setSpacing(12);
        auto avatar = new QLabel(ProcurementCustomerPickerView::initialOf(customer_), this);
        avatar->setObjectName(QStringLiteral("customerAvatar"));
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(QStringLiteral(
            "QLabel { background: #C8E6C9; color: #2E7D32; border-radius: 20px; font-weight: 700; font-size: 15pt; }"));
        h->addWidget(avatar);
        auto texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto title = look::text(ProcurementCustomerPickerView::titleOf(customer_), 11, 600, QColor(), this);
        title->setObjectName(QStringLiteral("customerTitle"));
        // Names come from stored data, and a QLabel left to guess the format could render one that
        // looks like markup as rich text.
        title->setTextFormat(Qt::PlainText);
        texts->addWidget(title);
        const QString sub = ProcurementCustomerPickerView::subtitleOf(customer_);
        if (!sub.isEmpty()) {
            auto s = look::text(sub, 10, 400, look::argb(look::kTextGrey), this);
            s->setObjectName(QStringLiteral("customerSubtitle"));
            s->setTextFormat(Qt::PlainText);
            texts->addWidget(s);
        }
        h->addLayout(texts, 1);
    }
    const ProcurementCustomer& customer() const { return customer_; }

protected:
    // Acts on release, and only inside the row, so dragging off before letting go cancels the tap.
    // tapped_ is tested because calling an empty std::function throws.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tapped_) tapped_(customer_);
    }

private:
    ProcurementCustomer customer_;
    std::function<void(const ProcurementCustomer&)> tapped_;
};

// Has no parent when returned. The equal stretches above and below centre the text vertically.
QWidget* noCustomers() {
    auto w = new QWidget;
    auto v = new QVBoxLayout(w);
    v->addStretch(1);
    auto t = look::text(QStringLiteral("No customers found"), 11, 400, look::argb(look::kGrey), w);
    t->setObjectName(QStringLiteral("noCustomers"));
    v->addWidget(t, 0, Qt::AlignHCenter);
    v->addStretch(1);
    return w;
}

}  // namespace procurement_customer_picker_view_cpp

using namespace procurement_customer_picker_view_cpp;

ProcurementCustomerPickerView::ProcurementCustomerPickerView(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("procurementCustomerPickerView"));
    setAutoFillBackground(true);
    // Made before the list because the list's options take it; search and addNew use it later to
    // reload.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Select Customer");
    column->addWidget(new BackBar(bar, this));

    auto searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 8, 16, 8);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("customerSearch"));
    field_->setPlaceholderText(QStringLiteral("Search customers..."));
    field_->addAction(icons::icon(icons::Glyph::Search, look::argb(look::kGrey)), QLineEdit::LeadingPosition);
    field_->setMinimumHeight(40);
    connect(field_, &QLineEdit::returnPressed, this, [this] { search(field_->text()); });
    searchRow->addWidget(field_, 1);
    column->addLayout(searchRow);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("procurement-customers/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    // The same page size is written in requestBody, so change the two together.
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.loadingBehavior = LoadingBehavior::automatic;
    o.emptyText = QStringLiteral("No customers found");
    o.emptyView = [] { return noCustomers(); };
    // The bottom inset of 88 lets the last row scroll clear of the floating button, which takes at
    // least 44 plus a margin of 16, 60 in all.
    o.insets = QMargins(0, 4, 0, 88);
    o.listeners = {refresh_};
    o.setExtraParams(requestBody());
    // The builder and the row callbacks hold a QPointer in case they run after the view is gone;
    // it then reads as null.
    QPointer<ProcurementCustomerPickerView> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        const auto c = ProcurementCustomer::fromJson(items.at(index), &why);
        if (!self) return new QWidget;
        // An item that cannot be parsed still gets a row, which keeps the rows in step with the
        // item indexes and shows the reason.
        if (!c) return unreadableRow(QStringLiteral("This customer could not be read"), why);
        return new CustomerRow(*c, [self](const ProcurementCustomer& chosen) {
            if (self) self->choose(chosen);
        });
    };
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    list_ = new PaginateLaravel(o, area);
    list_->setObjectName(QStringLiteral("procurementCustomers"));
    grid->addWidget(list_, 0, 0);
    auto add = look::filledButton(QStringLiteral("Add New"), icons::Glyph::Plus, look::argb(look::kGreen), area);
    add->setObjectName(QStringLiteral("addNewCustomer"));
    add->setMinimumHeight(44);
    connect(add, &QPushButton::clicked, this, &ProcurementCustomerPickerView::addNew);
    auto fabHolder = new QWidget(area);
    auto fab = new QVBoxLayout(fabHolder);
    fab->setContentsMargins(0, 0, 16, 16);
    fab->addWidget(add);
    // Shares the list's grid cell and is added after it, so it lies on top. The alignment keeps
    // the holder at its own size in the corner, leaving the rest of the list free for taps.
    grid->addWidget(fabHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
}

// Forwards to the shared helper, so callers of either get the same behaviour.
void ProcurementCustomerPickerView::pick(QWidget* context, std::function<void(const ProcurementCustomer&)> chosen) {
    pickProcurementCustomer(context, std::move(chosen));
}

std::optional<ProcurementCustomer> ProcurementCustomerPickerView::chosen(const QVariant& result) {
    return chosenProcurementCustomer(result);
}

// The search key is left out while there is no search. Business 7 with the search "acme" gives
// business_id 7, search "acme" and per_page 20.
nlohmann::ordered_json ProcurementCustomerPickerView::requestBody() const {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["business_id"] = businessId_;
    if (!search_.isEmpty()) body["search"] = search_.toStdString();
    body["per_page"] = 20;
    return body;
}

void ProcurementCustomerPickerView::search(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == search_) {
        refresh_->setRefreshed(true);  // the same search again: the list starts over
        return;
    }
    // Stored before requestBody is called, because the body is built from search_.
    search_ = trimmed;
    // A new body is a new list: it starts on page one and answers to the
    // earlier search are dropped.
    list_->setExtraParams(requestBody());
}

// Opens the customer form without a customer and reloads the list when it closes with a true
// result; an empty result reads as false and reloads nothing. The new customer is not chosen for
// the person, who still has to tap its row.
void ProcurementCustomerPickerView::addNew() {
    QPointer<ProcurementCustomerPickerView> self(this);
    NavigationService::push(this, new AddEditProcurementCustomerView(std::nullopt), [self](const QVariant& result) {
        if (self && result.toBool()) self->refresh_->setRefreshed(true);
    });
}

// The result holds its own copy of the customer, so it outlives the row and the view that are
// being closed.
void ProcurementCustomerPickerView::choose(const ProcurementCustomer& customer) {
    NavigationService::pop(this, QVariant::fromValue(customer));
}

QString ProcurementCustomerPickerView::initialOf(const ProcurementCustomer& c) {
    if (!c.name || c.name->isEmpty()) return QStringLiteral("?");
    return c.name->left(1).toUpper();
}

QString ProcurementCustomerPickerView::titleOf(const ProcurementCustomer& c) {
    return c.name && !c.name->isEmpty() ? *c.name : QStringLiteral("Unnamed");
}

// An empty result makes the row leave out its second line.
QString ProcurementCustomerPickerView::subtitleOf(const ProcurementCustomer& c) {
    if (c.contactPerson && !c.contactPerson->isEmpty()) return *c.contactPerson;
    if (c.phoneNumber && !c.phoneNumber->isEmpty()) return *c.phoneNumber;
    return QString();
}

}  // namespace app
