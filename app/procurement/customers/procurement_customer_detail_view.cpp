/*
 * Loads one customer by id and shows one of four pages: loading, not found, load failed, or the
 * customer with its tabs. Each answer goes from load() to show(), which picks the page and builds
 * the customer page on the first success only. Later answers replace just the title, the type and
 * the details tab, so the document lists survive a reload. selectTab() makes each of those lists
 * when its tab is first chosen. Editing opens the form with the loaded customer and loads again
 * after a save.
 */
#include "procurement/widgets/form_states.h"
#include "services_and_utils/support/communication_services.h"
#include "procurement/customers/procurement_customer_detail_view.h"

#include "procurement/customers/add_edit_procurement_customer_view.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace procurement_customer_detail_view_cpp {

QString textOrEmpty(const std::optional<QString>& v) { return v ? *v : QString(); }

// Turns the sections into one card each inside a scroll area. The area is returned without a
// parent; show() puts it into pages_, which takes it over.
QWidget* buildDetailsTab(const QList<ProcurementCustomerDetailView::Section>& sections) {
    auto scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("customerDetailsTab"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(8);
    for (const auto& [title, rows] : sections) {
        auto t = look::text(title, 14, 600, QColor(), body);
        t->setObjectName(QStringLiteral("customerSection"));
        v->addWidget(t);
        auto card = look::plainCard(body);
        auto c = new QVBoxLayout(card);
        c->setContentsMargins(16, 12, 16, 12);
        c->setSpacing(8);
        for (const auto& [label, value] : rows) {
            // An empty label marks a text that takes the card's full width, with no label column.
            if (label.isEmpty()) {  // the notes, as plain text
                auto n = look::text(value, 10, 400, QColor(), card);
                n->setTextFormat(Qt::PlainText);
                n->setWordWrap(true);
                c->addWidget(n);
                continue;
            }
            auto h = new QHBoxLayout;
            auto l = look::text(label, 10, 400, look::argb(look::kTextGrey), card);
            // A fixed width lines up the values of all rows and cards; the top alignment keeps the
            // label beside the first line of a value that wraps.
            l->setFixedWidth(130);
            h->addWidget(l, 0, Qt::AlignTop);
            auto val = look::text(value, 10, 600, QColor(), card);
            // QLabel would otherwise guess the format and could render a value that looks like
            // markup; this shows it as typed.
            val->setTextFormat(Qt::PlainText);
            val->setWordWrap(true);
            val->setTextInteractionFlags(Qt::TextSelectableByMouse);
            h->addWidget(val, 1);
            c->addLayout(h);
        }
        v->addWidget(card);
        v->addSpacing(8);
    }
    // Takes up the spare height, so that a few short cards stay together at the top.
    v->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

}  // namespace procurement_customer_detail_view_cpp

using namespace procurement_customer_detail_view_cpp;

// Decides what the details tab shows, without touching any widget. Basic Information and Contact
// are always added; the other sections appear only when at least one of their rows has a value. A
// customer with just a bank name gets a Bank Details section with that one row.
QList<ProcurementCustomerDetailView::Section> ProcurementCustomerDetailView::sectionsOf(const ProcurementCustomer& c,
                                                                                       const QString& placeholderDomain) {
    // Drops rows without a value, so callers can list every possible row and test the result for
    // being empty.
    auto rowsOf = [](std::initializer_list<QPair<QString, QString>> all) {
        QList<QPair<QString, QString>> out;
        for (const auto& r : all)
            if (!r.second.isEmpty()) out << r;
        return out;
    };
    // The back end's stand-in address of a customer without e-mail is no address.
    auto email = [&placeholderDomain](const std::optional<QString>& e) {
        const QString t = textOrEmpty(e);
        if (!placeholderDomain.isEmpty() && t.contains(placeholderDomain, Qt::CaseInsensitive)) return QString();
        return t;
    };
    QList<Section> out;
    out << Section{QStringLiteral("Basic Information"),
                   rowsOf({{QStringLiteral("Name"), textOrEmpty(c.name)},
                           {QStringLiteral("Type"), c.displayType()},
                           {QStringLiteral("Contact Person"), textOrEmpty(c.contactPerson)},
                           {QStringLiteral("Tax ID"), textOrEmpty(c.taxId)}})};
    out << Section{QStringLiteral("Contact"),
                   rowsOf({{QStringLiteral("Email"), email(c.email)},
                           {QStringLiteral("Email 2"), email(c.email2)},
                           {QStringLiteral("Phone"), textOrEmpty(c.phoneNumber)},
                           {QStringLiteral("Phone 2"), textOrEmpty(c.phoneNumber2)}})};
    const auto addresses = rowsOf({{QStringLiteral("Billing Address"), textOrEmpty(c.billingAddress)},
                                   {QStringLiteral("Shipping Address"), textOrEmpty(c.shippingAddress)}});
    if (!addresses.isEmpty()) out << Section{QStringLiteral("Addresses"), addresses};
    const auto financial = rowsOf({{QStringLiteral("Default Currency"), textOrEmpty(c.defaultCurrency)},
                                   {QStringLiteral("Payment Terms"), textOrEmpty(c.paymentTerms)}});
    if (!financial.isEmpty()) out << Section{QStringLiteral("Financial"), financial};
    const auto bank = rowsOf({{QStringLiteral("Bank Name"), textOrEmpty(c.bankName)},
                              {QStringLiteral("Account Name"), textOrEmpty(c.accountName)},
                              {QStringLiteral("Account Number"), textOrEmpty(c.accountNumber)},
                              {QStringLiteral("SWIFT Code"), textOrEmpty(c.swiftCode)}});
    if (!bank.isEmpty()) out << Section{QStringLiteral("Bank Details"), bank};
    // A non-empty text proves that the optional is set, so *c.notes can be read. The empty label
    // selects the full-width form in buildDetailsTab().
    if (!textOrEmpty(c.notes).isEmpty()) out << Section{QStringLiteral("Notes"), {{QString(), *c.notes}}};
    return out;
}

ProcurementCustomerDetailView::ProcurementCustomerDetailView(int64_t customerId, QWidget* parent)
    : QWidget(parent), id_(customerId) {
    setObjectName(QStringLiteral("procurementCustomerDetailView"));
    setAutoFillBackground(true);
    // The order of adding fixes the indexes that show() uses: 0 loading, 1 not found, 2 load
    // failed. The customer page comes later and is selected by pointer. The first page added is
    // also the one shown at the start.
    states_ = new QStackedLayout(this);
    auto loading = new QWidget(this);
    auto lv = new QVBoxLayout(loading);
    lv->addStretch(1);
    lv->addWidget(new LoadingWidget(look::argb(look::kGreen), loading), 0, Qt::AlignHCenter);
    lv->addStretch(1);
    states_->addWidget(loading);

    auto missing = new QWidget(this);
    auto mv = new QVBoxLayout(missing);
    mv->setContentsMargins(0, 0, 0, 0);
    BackBar::Options top;
    top.title = QStringLiteral("Customer");
    mv->addWidget(new BackBar(top, missing));
    mv->addStretch(1);
    auto none = look::text(QStringLiteral("Customer not found"), 12, 400, look::argb(look::kTextGrey), missing);
    none->setObjectName(QStringLiteral("customerNotFound"));
    mv->addWidget(none, 0, Qt::AlignHCenter);
    mv->addStretch(1);
    states_->addWidget(missing);
    // loadFailedPage() gets the address of failedText_, through which show() later writes the
    // error; the callback lets the page start another load.
    states_->addWidget(loadFailedPage(this, QStringLiteral("Customer"), &failedText_, [this] { load(); }));
    // Comes last, since show() needs the pages and failedText_ in place.
    load();
}

// Empty until a customer has loaded once, because the bar belongs to the page built then.
QString ProcurementCustomerDetailView::titleText() const { return bar_ ? bar_->titleLabel()->text() : QString(); }

// Does not switch pages itself, so a reload leaves the current page up until the answer arrives.
void ProcurementCustomerDetailView::load() {
    QPointer<ProcurementCustomerDetailView> self(this);
    ProcurementCustomer::fetch(id_, [self](const ReadRecord<ProcurementCustomer>& read) {
        // Not found is passed on with an empty error, which is how show() tells it from a failure.
        // A failure therefore has to bring a text of its own.
        if (self) self->show(read.record, read.ok() || read.notFound() ? QString() : read.error);
    }, this);
}

void ProcurementCustomerDetailView::show(const std::optional<ProcurementCustomer>& c, const QString& error) {
    // A reload that fails keeps the customer on screen; only a 404 says
    // the customer is gone.
    if (!c && !error.isEmpty()) {
        // With a customer on screen the failure is only a toast; customer_ and the page stay as
        // they were.
        if (customer_) return CommunicationServices::showErrorToast(AnswerReader::refreshFailedText(error));
        showing_ = Showing::failed;
        failedText_->setText(error);
        states_->setCurrentIndex(2);
        return;
    }
    // Also clears the customer when it was not found, so edit() then does nothing and a later
    // failure gets the full error page.
    customer_ = c;
    if (!c) {
        showing_ = Showing::notFound;
        states_->setCurrentIndex(1);
        return;
    }
    // The page is built once and kept, even while the not-found page is showing, so the chosen tab
    // and the lists outlive each reload.
    const bool first = !loaded_;
    if (first) {
        loaded_ = new QWidget(this);
        auto v = new QVBoxLayout(loaded_);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto pencil = new QToolButton(loaded_);
        pencil->setObjectName(QStringLiteral("editCustomer"));
        pencil->setIcon(icons::icon(icons::Glyph::Edit, palette().color(QPalette::WindowText)));
        pencil->setAutoRaise(true);
        pencil->setToolTip(QStringLiteral("Edit"));
        connect(pencil, &QToolButton::clicked, this, &ProcurementCustomerDetailView::edit);
        edit_ = pencil;
        BackBar::Options top;
        top.title = QStringLiteral("Customer");
        top.trailing = pencil;
        bar_ = new BackBar(top, loaded_);
        v->addWidget(bar_);
        auto type = look::text(QString(), 9, 400, look::argb(look::kGrey), loaded_);
        type->setObjectName(QStringLiteral("customerTypeLabel"));
        type->setContentsMargins(64, 0, 16, 4);
        v->addWidget(type);
        tabs_ = new QTabBar(loaded_);
        tabs_->setObjectName(QStringLiteral("customerTabs"));
        tabs_->setExpanding(false);
        tabs_->setUsesScrollButtons(true);
        for (const char* t : {"Details", "Proforma Invoices", "Quotations"}) tabs_->addTab(QString::fromLatin1(t));
        v->addWidget(tabs_);
        pages_ = new QStackedWidget(loaded_);
        v->addWidget(pages_, 1);
        // The two document lists are made when their tab is first shown (a
        // customer opened for its details asks for no list), then load their
        // own pages and keep them across tabs and reloads of the customer.
        details_ = new QWidget;
        // One page for each tab, in the same order, so that a tab's index is also its page's
        // index. The empty widgets hold the places of the two lists.
        for (int i = 0; i < 3; ++i) pages_->addWidget(i == 0 ? details_ : new QWidget);
        // Connected after the tabs are added, because QTabBar reports a change of the current tab
        // on the first addTab(), when pages_ does not exist yet.
        connect(tabs_, &QTabBar::currentChanged, this, &ProcurementCustomerDetailView::selectTab);
        states_->addWidget(loaded_);
    }
    bar_->titleLabel()->setText(c->name && !c->name->isEmpty() ? *c->name : QStringLiteral("Customer"));
    loaded_->findChild<QLabel*>(QStringLiteral("customerTypeLabel"))->setText(c->displayType());
    QWidget* fresh = buildDetailsTab(sectionsOf(*c, AppSettings::current().placeholderEmailDomain));
    // Read before the swap, which can move the current page. With tab 1 open, the fresh page goes
    // in at 0 and shifts the lists to 2 and 3; removing the old details brings them back to 1 and
    // 2, and 1 is selected again.
    const int current = pages_->currentIndex();
    pages_->insertWidget(0, fresh);
    pages_->removeWidget(details_);
    // removeWidget() only takes the page out of the stack, so it has to be deleted separately.
    details_->deleteLater();
    details_ = fresh;
    pages_->setCurrentIndex(current < 0 ? 0 : current);
    showing_ = Showing::customer;
    states_->setCurrentWidget(loaded_);
}

// Serves both the tab bar's signal and direct calls; before the first successful load there are no
// tabs and nothing happens.
void ProcurementCustomerDetailView::selectTab(int index) {
    if (!tabs_) return;
    // A direct call only moves the tab bar, whose signal then comes back here with matching
    // indexes. That keeps bar and page in step.
    if (tabs_->currentIndex() != index) return tabs_->setCurrentIndex(index);
    // Points at the member itself, so the list made below is stored there and the next visit finds
    // it. The details tab has no such list and gives null.
    QWidget** list = index == 1 ? &proformas_ : index == 2 ? &quotations_ : nullptr;
    if (list && !*list) {
        // The cast gives the argument one fixed type, as int64_t is a different built-in type on
        // some platforms.
        const PageArgs args{{QStringLiteral("embedded"), true}, {QStringLiteral("customerId"), qlonglong(id_)}};
        *list = PageFactory::create(index == 1 ? pages::kProformaInvoicesListView : pages::kQuotationsListView, args);
        QWidget* placeholder = pages_->widget(index);
        // Inserted before the placeholder is removed, which moves the placeholder up by one and
        // leaves the list at the tab's index.
        pages_->insertWidget(index, *list);
        pages_->removeWidget(placeholder);
        placeholder->deleteLater();
    }
    // Done last, because the swap above can change the current page.
    pages_->setCurrentIndex(index);
}

void ProcurementCustomerDetailView::edit() {
    // Nothing to edit before the first load or after the customer was not found.
    if (!customer_) return;
    QPointer<ProcurementCustomerDetailView> self(this);
    NavigationService::push(this, new AddEditProcurementCustomerView(customer_), [self](const QVariant& result) {
        // Only a result of true loads again; leaving the form without a save keeps what is shown.
        // The form may close after this view has gone, so the pointer is tested first.
        if (self && result.toBool()) self->load();
    });
}

}  // namespace app
