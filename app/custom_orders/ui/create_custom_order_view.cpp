/*
 * Builds one form that either creates an order or edits the one it was given, and saves it. A
 * press on the button checks the name, the worth and the open business in turn, and only then
 * splits: an edit sends just the changed fields, while a new order first uploads its chosen
 * pictures and is posted once the links are back. busy_ spans the whole run and holds off a second
 * press, and a failure clears it so the form can be sent again. Callbacks hold the form through a
 * QPointer because an answer can arrive after the form is gone.
 */
#include "custom_orders/ui/create_custom_order_view.h"
#include "widgets/shared_kit.h"

#include "services_and_utils/amount_input.h"
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "custom_orders/ui/custom_order_details_view.h"
#include "custom_orders/ui/custom_order_ui.h"
#include "images/image_services.h"
#include "images/ui/image_thumbnail_strip.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace app {

using namespace custom_order_ui;

namespace {

// One pointer shared by all forms, set through setStorage and never deleted here, so whoever sets
// it keeps the object alive. While unset it is null and is handed to the upload as null.
CloudStorage* gCustomOrderStorage = nullptr;

QLabel* customOrderFormHeading(const QString& text, QWidget* parent) { return coLabel(text, parent, true, 0); }

// The total worth as the one amount field reads it: optional, in the shop's currency.
AmountReading customOrderWorthReading(const QString& text, const QWidget* context) {
    return readAmount(text, AmountRules::money(MoneyText::currencyOf(coBusiness(context))).optional().named(QStringLiteral("The total worth")));
}
// The reason for a failed reading is dropped here, so a worth that does not read looks like an
// empty field. Callers rely on _submit having tested ok() on the same text first.
std::optional<double> customOrderParsedWorth(const QString& text, const QWidget* context) {
    return customOrderWorthReading(text, context).value;
}

QString customOrderFormError(const ApiResponse& r) { return r.messageToShow(translation().error()); }

}  // namespace

void CreateCustomOrderView::setStorage(CloudStorage* storage) { gCustomOrderStorage = storage; }

QString CreateCustomOrderView::worthText(double worth) {
    // Whole worths are shown without decimals and others with two: 1500 gives "1500" and 1500.5
    // gives "1500.50". The 1e15 limit keeps the conversion to qint64 well inside its range; larger
    // worths take the second form.
    if (worth == std::trunc(worth) && std::fabs(worth) < 1e15) return QString::number(qint64(worth));
    return QString::number(worth, 'f', 2);
}

// Keeps the ASCII digits and points only, so "1,250.50" becomes "1250.50" and digits of other
// scripts are dropped. It does not judge the number: "1.2.3" passes unchanged and is refused
// later, in _submit.
QString CreateCustomOrderView::filterWorth(const QString& text) {
    QString out;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) out.append(c);
    return out;
}

// Whether an order was given decides the mode for the life of the form. In edit mode the picture
// strip and its button are never created, which is why showPicked and setBusy test those pointers
// before use.
CreateCustomOrderView::CreateCustomOrderView(std::optional<CustomOrderModel> order, QWidget* parent)
    : QWidget(parent), order_(std::move(order)) {
    setObjectName(QStringLiteral("createCustomOrderView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    const QString title = isEditMode() ? t.editCustomOrder() : t.createCustomOrder();
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BackBar::Options bar;
    bar.title = title;
    col->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto page = new QWidget;
    auto form = new QVBoxLayout(page);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(8);

    form->addWidget(customOrderFormHeading(t.customOrderName(), page));
    auto nameRow = new QHBoxLayout;
    nameRow->addWidget(coIconLabel(QStringLiteral("folder_star"), kCoIndigo, 22, page));
    name_ = new QLineEdit(page);
    name_->setObjectName(QStringLiteral("customOrderNameField"));
    name_->setPlaceholderText(t.enterCustomOrderName());
    nameRow->addWidget(name_, 1);
    form->addLayout(nameRow);
    // The sentence is set while the label is still hidden, because _submit takes its wording from
    // here when the name is missing.
    nameError_ = coLabel(t.customOrderNameRequired(), page, false, -1, QStringLiteral("color: #F44336;"));
    nameError_->setObjectName(QStringLiteral("customOrderNameError"));
    nameError_->hide();
    form->addWidget(nameError_);

    form->addWidget(customOrderFormHeading(t.customOrderDescription(), page));
    description_ = new QPlainTextEdit(page);
    description_->setObjectName(QStringLiteral("customOrderDescriptionField"));
    description_->setPlaceholderText(t.enterCustomOrderDescription());
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 20);
    form->addWidget(description_);

    form->addWidget(customOrderFormHeading(t.totalWorth(), page));
    auto worthRow = new QHBoxLayout;
    const auto b = coBusiness(this);
    prefix_ = coLabel(MoneyText::symbol(nullptr, b.get()), page, true);
    prefix_->setObjectName(QStringLiteral("customOrderCurrencyPrefix"));
    worthRow->addWidget(prefix_);
    worth_ = new QLineEdit(page);
    worth_->setObjectName(QStringLiteral("customOrderWorthField"));
    worth_->setPlaceholderText(t.enterTotalWorth());
    worth_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Whatever is not a digit or a point is dropped as it is typed.
    connect(worth_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString clean = filterWorth(text);
        if (clean != text) {
            // The cursor is read before setText, which moves it to the end. It steps back by the
            // number of characters dropped: pasting "1,234" leaves it at 5, one character goes,
            // and it lands at 4. Characters dropped behind the cursor are counted too, so the
            // result can fall below 0 and is clamped. setText fires this handler again, but the
            // text is clean by then and the second call does nothing.
            const int pos = worth_->cursorPosition() - int(text.size() - clean.size());
            worth_->setText(clean);
            worth_->setCursorPosition(std::max(0, pos));
        }
    });
    worthRow->addWidget(worth_, 1);
    form->addLayout(worthRow);

    if (isEditMode()) {
        name_->setText(order_->name.value_or(QString()));
        description_->setPlainText(order_->description.value_or(QString()));
        // An order without a worth leaves the field empty, so an untouched field reads as none
        // again and updateOrder sees no change.
        if (order_->totalWorth) worth_->setText(worthText(*order_->totalWorth));
    } else {
        form->addSpacing(8);
        form->addWidget(customOrderFormHeading(t.attachments(), page));
        strip_ = new ImageThumbnailStrip(true, page);
        strip_->setObjectName(QStringLiteral("customOrderPictures"));
        strip_->hide();
        connect(strip_, &ImageThumbnailStrip::removeRequested, this, &CreateCustomOrderView::removePicked);
        form->addWidget(strip_);
        addFiles_ = new QPushButton(coIcon(QStringLiteral("attach_file"), kCoGreen, 18), t.addFiles(), page);
        addFiles_->setObjectName(QStringLiteral("customOrderAddFiles"));
        addFiles_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #00AD30; color: #00AD30; border-radius: 8px; padding: 10px; }"));
        connect(addFiles_, &QPushButton::clicked, this, &CreateCustomOrderView::_pickFiles);
        form->addWidget(addFiles_);
    }
    form->addStretch(1);
    scroll->setWidget(page);
    col->addWidget(scroll, 1);

    submit_ = new QPushButton(title, this);
    submit_->setObjectName(QStringLiteral("customOrderSubmit"));
    submit_->setMinimumHeight(50);
    submit_->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 10px; font-weight: bold; }"
                                          "QPushButton:disabled { background: #7FD698; }"));
    connect(submit_, &QPushButton::clicked, this, &CreateCustomOrderView::_submit);
    auto bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 8, 20, 16);
    bottom->addWidget(submit_);
    col->addLayout(bottom);
}

void CreateCustomOrderView::_pickFiles() {
    if (busy_ || isEditMode()) return;
    // The picker answers later, possibly after the form has been closed; the guarded pointer is
    // then null and the files are dropped.
    QPointer<CreateCustomOrderView> self(this);
    ImageServices::pickImages(this, [self](const QList<LocalFile>& files) {
        if (self) self->addPicked(files);
    });
}

void CreateCustomOrderView::addPicked(const QList<LocalFile>& files) {
    // Each pick is added to the earlier ones and replaces nothing; an empty list, as after a pick
    // without files, changes nothing.
    if (files.isEmpty() || isEditMode()) return;
    picked_.append(files);
    showPicked();
}

void CreateCustomOrderView::removePicked(int index) {
    // Removal is refused while a save runs, because createOrder reads the paths from picked_ after
    // the upload and they must match the pictures uploaded. The index comes from the strip and is
    // checked against the list before use.
    if (busy_ || index < 0 || index >= picked_.size()) return;
    picked_.removeAt(index);
    showPicked();
}

void CreateCustomOrderView::showPicked() {
    if (!strip_) return;
    QList<ImageValue> images;
    // The strip is refilled from picked_ after every change, so its positions match the list and
    // the index in removeRequested points at the right file.
    for (const LocalFile& f : picked_) images.append(f);
    strip_->setImages(images, 0);
    strip_->setVisible(!picked_.isEmpty());
}

// Whoever sets busy must also clear it on each path that keeps the form open, or the button stays
// disabled. The success paths do not clear it, since they leave the form.
void CreateCustomOrderView::setBusy(bool busy) {
    busy_ = busy;
    const auto& t = translation();
    submit_->setEnabled(!busy);
    submit_->setText(busy ? QStringLiteral("…") : (isEditMode() ? t.editCustomOrder() : t.createCustomOrder()));
    if (addFiles_) addFiles_->setEnabled(!busy);
}

// The checks run before setBusy(true), so an early return leaves the form ready for another press.
// The busy test here holds even when the call does not come from the button, which is disabled
// meanwhile.
void CreateCustomOrderView::_submit() {
    // One request per press: a press while one runs only says so.
    if (busy_) {
        CommunicationServices::showInfoToast(QStringLiteral("Processing. Please wait.."));
        return;
    }
    const bool nameMissing = name_->text().trimmed().isEmpty();
    // Called for a valid name as well, with an empty sentence, so that the message from an earlier
    // press does not stay.
    showFieldSentence(name_, nameError_, nameMissing ? nameError_->text() : QString());
    if (nameMissing) return;
    // A worth that does not read ("1.2.3", past the ceiling) is never sent as none.
    if (const AmountReading worth = customOrderWorthReading(worth_->text(), this); !worth.ok()) {
        CommunicationServices::showErrorToast(worth.problem);
        return;
    }
    const auto id = coBusinessId(this);
    if (!id) {
        CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": No business is open"));
        return;
    }
    if (isEditMode()) {
        updateOrder(*id);
        return;
    }
    setBusy(true);
    if (picked_.isEmpty()) {
        createOrder(*id, {});
        return;
    }
    QList<ImageValue> images;
    for (const LocalFile& f : picked_) images.append(f);
    // The failure callback and the finishing callback share this flag. It lives on the heap
    // because both run after this function may have returned.
    auto failed = std::make_shared<bool>(false);
    QPointer<CreateCustomOrderView> self(this);
    // Counted at the press and compared with the links that come back: three pictures chosen and
    // two links returned stop the save, even when the failure callback never ran.
    const int wanted = int(picked_.size());
    const int64_t business = *id;
    ImageServices::uploadImages(
        images, [failed] { *failed = true; }, QStringLiteral("custom_orders/") + QString::number(business),
        [self, failed, wanted, business](const QStringList& links) {
            if (!self) return;
            // A picture that did not arrive stops the save: no order points
            // at a missing file, and the form keeps what was chosen.
            if (*failed || links.size() != wanted) {
                qDebug().noquote() << "Error uploading files: the upload did not complete";
                CommunicationServices::showErrorToast(QStringLiteral("Failed to upload the pictures. Please try again."));
                self->setBusy(false);
                return;
            }
            // The form is still busy at this point and stays so until the answer to the create
            // request arrives.
            self->createOrder(business, links);
        },
        this, gCustomOrderStorage);
}

// Expects the checks of _submit to have passed and busy to be set. The links are empty when no
// picture was chosen.
void CreateCustomOrderView::createOrder(int64_t businessId, const QStringList& links) {
    const QString description = description_->toPlainText().trimmed();
    const auto b = coBusiness(this);
    std::optional<int64_t> currency;
    // The new order takes the shop's currency. When there is no business, no currency or no id,
    // the value stays unset and createBody leaves the key out.
    if (b && b->currency && b->currency->id) currency = b->currency->id;
    // The pictures as chosen: a resend uploads them again under new links.
    QStringList picked;
    for (const LocalFile& f : picked_) picked << f.path;
    // The key is a member passed by reference, so pressing again after a failure goes through the
    // same key object, and an unchanged form is still recognised as the same order.
    QPointer<CreateCustomOrderView> self(this);
    CustomOrderModel::create(this, businessId, name_->text().trimmed(),
                             description.isEmpty() ? std::nullopt : std::optional<QString>(description), customOrderParsedWorth(worth_->text(), this),
                             currency, links, createKey_, [self](const ApiResponse& r) {
                                 if (!self) return;
                                 const AnswerReader read = AnswerReader::createdRecord(r);
                                 if (read.ok()) {
                                     // Two failures end in the same message: fromAnswer fills the
                                     // reason when the record does not read, and the line below
                                     // fills it when the record reads but has no id.
                                     QString why;
                                     auto order = CustomOrderModel::fromAnswer(read.value(), &why);
                                     // Only the order made, with its id, opens: never an empty record.
                                     if (order && !order->id) why = QStringLiteral("the answer carries no order");
                                     if (!order || !order->id) {
                                         CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + why);
                                         self->setBusy(false);
                                         return;
                                     }
                                     CommunicationServices::showSuccessToast(translation().customOrderCreatedSuccessfully());
                                     // The signal goes out before the form is replaced, while its
                                     // sender is still on show.
                                     Q_EMIT self->created(*order);
                                     NavigationService::pushReplacement(self, new CustomOrderDetailsView(*order));
                                     return;
                                 }
                                 CommunicationServices::showErrorToast(customOrderFormError(r));
                                 self->setBusy(false);
                             },
                             picked);
}

// Only for edit mode, as order_ is read without a test. The new values are compared with the order
// as it was loaded, and just the differences are sent.
void CreateCustomOrderView::updateOrder(int64_t businessId) {
    if (!order_->id) {
        CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": the order has no id"));
        return;
    }
    CustomOrderModel::Changes c;
    const QString name = name_->text().trimmed();
    // A missing name compares as empty text. The new name cannot be blank here, since _submit has
    // already refused that.
    if (name != order_->name.value_or(QString())) c.name = name;
    const QString description = description_->toPlainText().trimmed();
    const QString oldDescription = order_->description.value_or(QString());
    // Both sides are trimmed, so blanks around the stored text do not count as a change. An
    // emptied description sets the clear flag, because an unset value would mean unchanged.
    if (description != oldDescription.trimmed()) {
        if (description.isEmpty()) c.clearDescription = true;
        else c.description = description;
    }
    const auto worth = customOrderParsedWorth(worth_->text(), this);
    // Two optionals are compared, so none equals none. With a stored worth of 1500, the text
    // "1500" sends nothing, "1600" sends 1600, and an empty field sends null through the clear
    // flag.
    if (worth != order_->totalWorth) {
        if (!worth) c.clearTotalWorth = true;
        else c.totalWorth = worth;
    }
    // Nothing changed: nothing is sent.
    if (c.empty()) {
        NavigationService::pop(this);
        return;
    }
    setBusy(true);
    QPointer<CreateCustomOrderView> self(this);
    CustomOrderModel::update(this, businessId, *order_->id, c, [self](const ApiResponse& r) {
        if (!self) return;
        // Success needs both a created answer and data in it; the rest shows the error and frees
        // the form for another try. Only this path passes true to pop, unlike the one where
        // nothing changed.
        if (r.created() && r.hasData()) {
            CommunicationServices::showSuccessToast(translation().customOrderUpdatedSuccessfully());
            NavigationService::pop(self, true);
            return;
        }
        CommunicationServices::showErrorToast(customOrderFormError(r));
        self->setBusy(false);
    });
}

}  // namespace app
