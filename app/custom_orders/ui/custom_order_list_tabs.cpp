/*
 * Builds the expenses, payments and files tabs of a custom order, each a paged list under one
 * shared base. The base makes the list on the first ensureList call and asks the subclass for its
 * path and page size, its empty view and a widget per JSON entry. Expenses and files also put an
 * add button above the list. When an expense is saved or files are recorded, the tab marks the
 * shared refresh listener, if it was given one. Tabs can go away while a page, a picker or an
 * upload is still open, so those callbacks hold a QPointer and check it first.
 */
#include "custom_orders/ui/custom_order_list_tabs.h"

#include "services_and_utils/money_text.h"
#include "services_and_utils/payment_status.h"

#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/ui/custom_order_ui.h"
#include "images/image_services.h"
#include "widgets/single_image.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "payments/models/payment_display.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "widgets/elided_label.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace app {

using namespace custom_order_ui;
using Json = nlohmann::ordered_json;

namespace {

// One pointer for all files tabs, null until setStorage is called and never deleted here.
// uploadPicked passes it on when an upload starts, so a later setStorage affects only the uploads
// after it.
CloudStorage* gCustomOrderFilesStorage = nullptr;

// The rows read as the order's own figures do: the code, never the symbol.
// A row whose amount did not read says so; it never stands as a zero.
QString listTabsRounded(const QString& code, std::optional<double> amount) {
    // The test is for presence, not for value: an amount of 0.0 is still formatted as money, and
    // only an absent one gives the unreadable text.
    return amount ? customOrderRounded(code, *amount) : PaymentDisplay::unreadableAmount();
}

QPushButton* listTabsOutlined(const QString& objectName, const QString& icon, const QString& text, QWidget* parent) {
    auto b = new QPushButton(coIcon(icon, kCoGreen, 18), text, parent);
    b->setObjectName(objectName);
    b->setMinimumHeight(42);
    // The disabled rule is what a person sees on the files button while an upload runs, since
    // uploadPicked disables it and endUpload enables it again.
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #00AD30; color: #00AD30; border-radius: 8px; font-weight: bold; }"
                                    "QPushButton:disabled { color: #9E9E9E; border-color: #BDBDBD; }"));
    return b;
}

// A file card that reacts to a click.
class CustomOrderFileCell : public QWidget {
public:
    // onTap may be an empty function: the card then ignores clicks. Files that are not previewable
    // pictures are built that way.
    CustomOrderFileCell(std::function<void()> onTap, QWidget* parent = nullptr) : QWidget(parent), onTap_(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QWidget::mouseReleaseEvent(e);
        // A release counts only inside the card, so pressing, dragging off and letting go cancels
        // the tap.
        if (onTap_ && rect().contains(e->position().toPoint())) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace

CustomOrderListTabBase::CustomOrderListTabBase(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener,
                                               QWidget* parent)
    : CustomOrderTabBase(order, parent), refresh_(refreshListener) {
    // Subclass constructors add their button row to this column before ensureList appends the
    // list, which keeps the button on top. Margins are zero because the row and the list bring
    // their own.
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
}

// Safe to call on each showing, since only the first call builds. The order and business ids are
// read at that moment: a later setCustomOrder changes order_ but not the parameters of a list
// already built.
void CustomOrderListTabBase::ensureList() {
    if (list_) return;
    // listSetup is virtual, so it cannot be asked from the base constructor, where the subclass
    // part does not exist yet. That is one reason the list is made here.
    const ListSpec s = listSetup();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(s.path);
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = s.perPage;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::automatic;
    o.insets = QMargins(12, 8, 12, 12);
    // Only the files tab sets grid. Its cells are square, three across, so a full page of 20 makes
    // six complete rows and two cells in a seventh.
    if (s.grid) {
        o.builderType = APIPaginateBuilderType::gridView;
        o.gridDelegate.crossAxisCount = 3;
        o.gridDelegate.mainAxisSpacing = 8;
        o.gridDelegate.crossAxisSpacing = 8;
        o.gridDelegate.childAspectRatio = 1.0;
    }
    if (refresh_) o.listeners = {refresh_};
    const auto id = coBusinessId(this);
    // Ids travel as strings, so order 42 is sent as "42". A missing id is sent as JSON null, with
    // its key still present.
    o.setExtraParams({{"custom_order_id", order_.id ? Json(QString::number(*order_.id).toStdString()) : Json(nullptr)},
                      {"business_id", id ? Json(QString::number(*id).toStdString()) : Json(nullptr)}});
    // The name is copied into the loader because s is a local that ends with this method, while
    // the loader may run later.
    o.initialLoader = [name = s.objectName] { return coCentred(name + QStringLiteral("Loading"), {}, {}, {}, true); };
    // This callback and the item builder keep a bare this. That relies on the list being a child
    // of the tab, so it must not be handed to a longer-lived parent.
    o.emptyView = [this] { return _buildEmptyState(); };
    o.itemBuilder = [this](const PagedItems& items, int index) -> QWidget* { return buildItem(items.at(index)); };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(s.objectName);
    layout()->addWidget(list_);
}

// --- expenses ---

CustomOrderExpensesTab::CustomOrderExpensesTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener,
                                               std::function<void()> onRefresh, QWidget* parent)
    : CustomOrderListTabBase(order, refreshListener, parent), onRefresh_(std::move(onRefresh)) {
    setObjectName(QStringLiteral("customOrderExpensesTab"));
    add_ = listTabsOutlined(QStringLiteral("customOrderExpensesAdd"), QStringLiteral("add"), translation().addExpenseToCustomOrder(), this);
    auto row = new QHBoxLayout;
    row->setContentsMargins(12, 10, 12, 0);
    row->addWidget(add_);
    // The cast holds because the base constructor installed a QVBoxLayout; QLayout itself has no
    // addLayout. Changing the base layout's type would break this line and its twin in the files
    // tab.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(add_, &QPushButton::clicked, this, &CustomOrderExpensesTab::_showAddExpenseSheet);
}

CustomOrderListTabBase::ListSpec CustomOrderExpensesTab::listSetup() const {
    return {QStringLiteral("custom_order_expenses/list"), 16, false, QStringLiteral("customOrderExpensesList")};
}

QWidget* CustomOrderExpensesTab::_buildEmptyState() {
    return coCentred(QStringLiteral("customOrderExpensesEmpty"), QStringLiteral("receipt_long"), translation().noExpensesFound(), {}, false);
}

// Three outcomes: an entry that fails to parse becomes a row giving the reason, one without an
// expense becomes an empty widget, and the rest become a card.
QWidget* CustomOrderExpensesTab::buildItem(const Json& item) {
    QString why;
    auto ce = CustomOrderExpense::fromJson(item, &why);
    if (!ce) return unreadableRow(QStringLiteral("This expense could not be read"), why);
    // Without its expense a row takes no room.
    if (!ce->expense) {
        // A zero-height widget is returned instead of null, so each index of the list still has a
        // widget.
        auto none = new QWidget;
        none->setFixedHeight(0);
        return none;
    }
    const Expense& e = *ce->expense;
    auto holder = new QWidget;
    holder->setObjectName(QStringLiteral("customOrderExpenseRow"));
    auto hl = new QVBoxLayout(holder);
    // The gap between rows is this bottom margin of the holder, which is why the card is wrapped
    // and not returned itself.
    hl->setContentsMargins(0, 0, 0, 8);
    auto c = coCard(holder, QStringLiteral("customOrderExpenseCard"));
    hl->addWidget(c);
    auto row = new QHBoxLayout(c);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(coIconSquare(QStringLiteral("receipt_long"), kCoRed, 44, 22, c));
    auto texts = new QVBoxLayout;
    // An absent name and an empty one both show as a dash, so the title line never collapses.
    auto title = new ElidedLabel(e.name && !e.name->isEmpty() ? *e.name : QStringLiteral("-"), 1, c);
    title->setObjectName(QStringLiteral("customOrderExpenseName"));
    QFont f = title->font();
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    texts->addWidget(title);
    const QStringList names = e.categoryNames();
    if (!names.isEmpty()) {
        auto cats = coLabel(names.join(QStringLiteral(", ")), c, false, -1, QStringLiteral("color: #757575;"));
        cats->setObjectName(QStringLiteral("customOrderExpenseCategories"));
        texts->addWidget(cats);
    }
    // A date that cannot be read shows no date line.
    if (e.createdAt) {
        if (const auto at = isoDateTime(*e.createdAt, true)) {
            // The English locale is fixed so that the month does not follow the system language: 5
            // March 2025 reads "05 Mar 2025".
            auto date = coLabel(QLocale(QLocale::English).toString(*at, QStringLiteral("dd MMM yyyy")), c, false, -2,
                              QStringLiteral("color: #9E9E9E;"));
            date->setObjectName(QStringLiteral("customOrderExpenseDate"));
            texts->addWidget(date);
        }
    }
    // The stretch gives the spare width to the texts, while the amount beside them keeps its
    // natural size.
    row->addLayout(texts, 1);
    auto amount = coLabel(listTabsRounded(MoneyText::currency(e.currency.get(), coBusiness(this).get()), e.amount), c, true, 0,
                        QStringLiteral("color: #F44336;"));
    amount->setObjectName(QStringLiteral("customOrderExpenseAmount"));
    row->addWidget(amount);
    return holder;
}

// Opens the expense page for this order and does nothing while the order has no id, as the new
// expense could not be tied to it.
void CustomOrderExpensesTab::_showAddExpenseSheet() {
    if (!order_.id) return;
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().addExpense());
    // The id is stored explicitly as qlonglong, so the QVariant has one known type whatever
    // int64_t is on the platform.
    args.insert(QStringLiteral("customOrderId"), QVariant::fromValue(qlonglong(*order_.id)));
    args.insert(QStringLiteral("customOrderName"), order_.name.value_or(QString()));
    QPointer<CustomOrderExpensesTab> self(this);
    NavigationService::push(this, PageFactory::create(QStringLiteral("AddEditExpenseView"), args), [self](const QVariant& result) {
        // Only a valid, true result counts as a saved expense. A page closed without a result, or
        // one returning false, leaves the list and the caller alone.
        if (!self || !result.isValid() || !result.toBool()) return;
        // The list is marked before onRefresh_ runs, so the caller's own refresh finds the
        // listener already set.
        if (self->refresh_) self->refresh_->setRefreshed(true);
        if (self->onRefresh_) self->onRefresh_();
    });
}

// --- payments ---

CustomOrderPaymentsTab::CustomOrderPaymentsTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener,
                                               QWidget* parent)
    : CustomOrderListTabBase(order, refreshListener, parent) {
    setObjectName(QStringLiteral("customOrderPaymentsTab"));
}

CustomOrderListTabBase::ListSpec CustomOrderPaymentsTab::listSetup() const {
    return {QStringLiteral("custom_order_payments/list"), 16, false, QStringLiteral("customOrderPaymentsList")};
}

QWidget* CustomOrderPaymentsTab::_buildEmptyState() {
    return coCentred(QStringLiteral("customOrderPaymentsEmpty"), QStringLiteral("payments"), translation().noPaymentsFound(), {}, false);
}

QWidget* CustomOrderPaymentsTab::buildItem(const Json& item) {
    QString why;
    auto cp = CustomOrderPayment::fromJson(item, &why);
    if (!cp) return unreadableRow(QStringLiteral("This payment could not be read"), why);
    // Without its payment a row takes no room.
    if (!cp->payment) {
        auto none = new QWidget;
        none->setFixedHeight(0);
        return none;
    }
    const PaymentModel& p = *cp->payment;
    // This one test picks both the icon and the chip's wording, so the two cannot disagree. The
    // colour comes from the status itself.
    const bool successful = PaymentStatus::isPaid(p.status);
    const QColor colour = PaymentStatus::colour(p.status);
    auto holder = new QWidget;
    holder->setObjectName(QStringLiteral("customOrderPaymentRow"));
    auto hl = new QVBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 8);
    auto c = new OrderTapCard(QStringLiteral("customOrderPaymentCard"), holder);
    hl->addWidget(c);
    // The payment is serialised now because p lives inside cp, which ends when this method
    // returns. The details page therefore opens with the payment as the list read it.
    const QString json = QString::fromStdString(p.toJson().dump());
    QPointer<CustomOrderPaymentsTab> self(this);
    connect(c, &OrderTapCard::tapped, this, [self, json] {
        if (self)
            NavigationService::push(self, PageFactory::create(QStringLiteral("PaymentDetailsPage"),
                                                              {{"title", QStringLiteral("Payment")}, {"json", json}}));
    });
    auto row = new QHBoxLayout(c);
    row->setContentsMargins(12, 10, 12, 10);
    // Whatever isPaid rejects gets the pending icon, a failed payment included. Only the colour
    // and the chip text can tell such statuses apart.
    row->addWidget(coIconSquare(successful ? QStringLiteral("check_circle") : QStringLiteral("pending"), colour, 44, 22, c));
    auto texts = new QVBoxLayout;
    auto amount = coLabel(listTabsRounded(MoneyText::currency(p.currency.get(), coBusiness(this).get()), p.amount), c, true, 1);
    amount->setObjectName(QStringLiteral("customOrderPaymentAmount"));
    texts->addWidget(amount);
    auto method = coLabel(p.paymentMethod && p.paymentMethod->name && !p.paymentMethod->name->isEmpty() ? *p.paymentMethod->name : QStringLiteral("-"), c, false, -1,
                        QStringLiteral("color: #757575;"));
    method->setObjectName(QStringLiteral("customOrderPaymentMethod"));
    texts->addWidget(method);
    if (p.notes && !p.notes->isEmpty()) {
        auto notes = new ElidedLabel(*p.notes, 1, c);
        notes->setObjectName(QStringLiteral("customOrderPaymentNotes"));
        texts->addWidget(notes);
    }
    if (p.createdAt) {
        // The time is turned into the viewer's zone before formatting: 05 Mar 22:30 UTC reads "06
        // Mar 2025, 00:30" at UTC+2, so the day can change too.
        auto when = coLabel(QLocale(QLocale::English).toString(p.createdAt->toLocalTime(), QStringLiteral("dd MMM yyyy, HH:mm")), c, false,
                          -2, QStringLiteral("color: #9E9E9E;"));
        when->setObjectName(QStringLiteral("customOrderPaymentTime"));
        texts->addWidget(when);
    }
    row->addLayout(texts, 1);
    // A paid status shows the translated word. Other statuses show their raw text from the record,
    // untranslated, and an absent one shows a dash.
    row->addWidget(coChip(successful ? translation().completed() : p.status.value_or(QStringLiteral("-")), colour, c, 12,
                        QStringLiteral("customOrderPaymentStatus")));
    return holder;
}

// --- files ---

void CustomOrderFilesTab::setStorage(CloudStorage* storage) { gCustomOrderFilesStorage = storage; }

CustomOrderFilesTab::CustomOrderFilesTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener, QWidget* parent)
    : CustomOrderListTabBase(order, refreshListener, parent) {
    setObjectName(QStringLiteral("customOrderFilesTab"));
    add_ = listTabsOutlined(QStringLiteral("customOrderFilesAdd"), QStringLiteral("attach_file"), translation().addFiles(), this);
    auto row = new QHBoxLayout;
    row->setContentsMargins(12, 10, 12, 0);
    row->addWidget(add_);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(add_, &QPushButton::clicked, this, &CustomOrderFilesTab::_uploadFiles);
}

CustomOrderListTabBase::ListSpec CustomOrderFilesTab::listSetup() const {
    return {QStringLiteral("custom_order_files/list"), 20, true, QStringLiteral("customOrderFilesGrid")};
}

QWidget* CustomOrderFilesTab::_buildEmptyState() {
    return coCentred(QStringLiteral("customOrderFilesEmpty"), QStringLiteral("photo_library"), translation().noFilesYet(), {}, false);
}

QWidget* CustomOrderFilesTab::buildItem(const Json& item) {
    QString why;
    auto f = CustomOrderFile::fromJson(item, &why);
    if (!f) return unreadableRow(QStringLiteral("This file could not be read"), why);
    return _buildFileCard(*f);
}

// A file gets the picture card only if it is an image and has a non-empty link. An image without a
// link falls through to the icon card and cannot be tapped.
QWidget* CustomOrderFilesTab::_buildFileCard(const CustomOrderFile& file) {
    const bool image = file.isImage() && file.fileUrl && !file.fileUrl->isEmpty();
    QPointer<CustomOrderFilesTab> self(this);
    // The file is captured by value, since the reference points into buildItem's local, which is
    // gone by the time of a tap.
    auto cell = new CustomOrderFileCell(image ? std::function<void()>([self, file] {
        if (self) self->openPreview(file);
    })
                                   : std::function<void()>());
    cell->setObjectName(image ? QStringLiteral("customOrderImageCell") : QStringLiteral("customOrderFileCell"));
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    cell->setAttribute(Qt::WA_StyledBackground);
    // The selector uses the object name so that the border and background stay off the labels
    // inside. The name must therefore be set before this line.
    cell->setStyleSheet(QStringLiteral("#%1 { background: #F5F5F5; border: 1px solid #E0E0E0; border-radius: 12px; }").arg(cell->objectName()));
    // The picture card has no name label, so this property is the one place where its file name
    // can be read from the cell.
    cell->setProperty("fileName", file.fileName.value_or(QString()));
    auto col = new QVBoxLayout(cell);
    if (image) {
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        SingleImage::Options o;
        o.image = ImageValue(*file.fileUrl);
        o.fit = BoxFit::cover;
        o.cornerRadius = 12;
        auto pic = new SingleImage(o, cell);
        pic->setObjectName(QStringLiteral("customOrderFilePicture"));
        col->addWidget(pic, 1);
        if (file.createdAt) {
            auto strip = new QLabel(QLocale(QLocale::English).toString(*file.createdAt, QStringLiteral("dd MMM")), cell);
            strip->setObjectName(QStringLiteral("customOrderFileDate"));
            strip->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0,0,0,0.55); padding: 2px 6px; font-size: 11px; "
                                                "border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }"));
            col->addWidget(strip);
        }
        return cell;
    }
    // An absent type becomes an empty string, matches none of the three words and gets the general
    // file icon.
    const QString type = file.fileType.value_or(QString());
    const QString icon = type == QLatin1String("audio")      ? QStringLiteral("audiotrack")
                         : type == QLatin1String("document") ? QStringLiteral("document")
                         : type == QLatin1String("video")    ? QStringLiteral("videocam")
                                                             : QStringLiteral("file");
    col->addStretch(1);
    auto i = coIconLabel(icon, kCoGrey, 36, cell);
    i->setObjectName(QStringLiteral("customOrderFileIcon"));
    i->setAlignment(Qt::AlignCenter);
    col->addWidget(i);
    auto name = coLabel(file.fileName.value_or(QStringLiteral("File")), cell, false, -1, QStringLiteral("color: #757575;"));
    name->setObjectName(QStringLiteral("customOrderFileName"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    // Caps the wrapped name at two lines plus two pixels: with a line spacing of 15 that is 32. A
    // longer name is cut, so it cannot push the icon out of the square cell.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    col->addWidget(name);
    col->addStretch(1);
    return cell;
}

void CustomOrderFilesTab::openPreview(const CustomOrderFile& file) {
    // Guards the dereference below. Taps from a card already come with a non-empty link.
    if (!file.fileUrl) return;
    auto dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("customOrderFilePreview"));
    auto col = new QVBoxLayout(dialog);
    SingleImage::Options o;
    o.image = ImageValue(*file.fileUrl);
    o.fit = BoxFit::contain;
    o.height = 420;
    o.width = 420;
    col->addWidget(new SingleImage(o, dialog), 1);
    if (file.description && !file.description->isEmpty()) {
        auto d = coLabel(*file.description, dialog);
        d->setObjectName(QStringLiteral("customOrderFilePreviewText"));
        d->setWordWrap(true);
        col->addWidget(d);
    }
    DialogService::showDialog(this, dialog, {}, true);
}

void CustomOrderFilesTab::_uploadFiles() {
    // The flag is checked here but not set, so closing the picker without a choice leaves nothing
    // to undo. uploadPicked checks it again, because an upload may have begun while the picker was
    // open.
    if (uploading_) return;
    QPointer<CustomOrderFilesTab> self(this);
    ImageServices::pickImages(this, [self](const QList<LocalFile>& files) {
        if (self) self->uploadPicked(files);
    });
}

// Each upload that has started ends here while the tab lives. The flag and the button are restored
// before the signal, so a slot may start the next upload at once.
void CustomOrderFilesTab::endUpload(bool ok) {
    uploading_ = false;
    add_->setEnabled(true);
    Q_EMIT uploadEnded(ok);
}

// Works in two steps: the pictures go to storage first, then their links are recorded on the order
// in one request. Calls refused before the first step do not emit uploadEnded.
void CustomOrderFilesTab::uploadPicked(const QList<LocalFile>& files) {
    if (files.isEmpty() || uploading_) return;
    const auto& t = translation();
    const auto id = coBusinessId(this);
    // Checked before uploading_ is set, so this early return leaves the button usable.
    if (!id || !order_.id) {
        CommunicationServices::showErrorToast(t.error() + QStringLiteral(": No business is open"));
        return;
    }
    // Set before uploadImages is called, so that a callback arriving at once still finds a state
    // that endUpload can reset.
    uploading_ = true;
    add_->setEnabled(false);
    CommunicationServices::showSuccessToast(t.loading());
    QList<ImageValue> images;
    for (const LocalFile& f : files) images.append(f);
    // Shared by the failure and the completion callbacks, both of which can run after this method
    // has returned and its locals are gone.
    auto failed = std::make_shared<bool>(false);
    QPointer<CustomOrderFilesTab> self(this);
    // The ids are copied because setCustomOrder may replace order_ during the upload. The records
    // then still go to the order whose folder holds the pictures, for example custom_orders/7/42.
    const int64_t business = *id, orderId = *order_.id;
    const int wanted = int(files.size());
    ImageServices::uploadImages(
        images, [failed] { *failed = true; },
        QStringLiteral("custom_orders/%1/%2").arg(business).arg(orderId),
        [self, failed, wanted, business, orderId, picked = ImageServices::pickedNames(images)](const QStringList& links) {
            if (!self) return;
            // A picture that did not arrive is not recorded at all.
            if (*failed || links.size() != wanted) {
                // One missing picture refuses the whole batch: with 3 picked and 2 links back,
                // none is recorded. The count catches a shortfall even if the failure callback did
                // not run.
                CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": the pictures could not be uploaded"));
                return self->endUpload(false);
            }
            Json entries = Json::array();
            for (const QString& link : links)
                entries.push_back({{"file_url", link.toStdString()},
                                   {"file_type", "image"},
                                   {"file_name", CustomOrderFile::nameFromLink(link).toStdString()}});
            CustomOrderFile::uploadFiles(self, business, orderId, entries, self->filesKey_, [self](const ApiResponse& r) {
                // The tab is checked again because this is a second wait, and it may have been
                // closed since the links arrived.
                if (!self) return;
                if (r.created()) {
                    // Only a created reply marks the list for refresh. Other replies show an error
                    // and leave the list as it was.
                    if (self->refresh_) self->refresh_->setRefreshed(true);
                    CommunicationServices::showSuccessToast(translation().success());
                    return self->endUpload(true);
                }
                CommunicationServices::showErrorToast(r.messageToShow(translation().error()));
                self->endUpload(false);
            }, picked);
        },
        this, gCustomOrderFilesStorage);
}

}  // namespace app
