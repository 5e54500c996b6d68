/*
 * Builds a form over draft_, which holds the category being edited, or none when adding. Text
 * stays in the input fields until save() copies it into the draft, while a colour pick goes into
 * the draft at once. save() and askDelete() send their requests through MarketCategory and share
 * busy_, so one does not start while the other is running. On success the page pops with true,
 * which tells the list to reload; on failure it shows a message and can be used again.
 */
#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "widgets/shared_kit.h"

#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

AddEditMarketCategoryView::AddEditMarketCategoryView(int64_t businessId, std::optional<MarketCategory> editing,
                                                     QWidget* parent)
    : QWidget(parent), businessId_(businessId), draft_(std::move(editing)) {
    setObjectName(QStringLiteral("addEditMarketCategoryView"));
    setAutoFillBackground(true);
    // Fixed for the life of the form: it chooses the title, the button label and whether deleting
    // is offered.
    const bool edit = draft_.isEditing();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = edit ? QStringLiteral("Edit Category") : translation().addCategory();
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto f = new QVBoxLayout(inner);
    f->setContentsMargins(16, 16, 16, 16);
    f->setSpacing(8);

    f->addWidget(new QLabel(QStringLiteral("Name *"), inner));
    name_ = new QLineEdit(draft_.name, inner);
    name_->setObjectName(QStringLiteral("marketCategoryName"));
    f->addWidget(name_);
    nameError_ = new QLabel(inner);
    nameError_->setObjectName(QStringLiteral("marketCategoryNameError"));
    nameError_->setStyleSheet(QStringLiteral("color: #F44336;"));
    nameError_->hide();
    f->addWidget(nameError_);

    f->addWidget(new QLabel(translation().description(), inner));
    description_ = new QPlainTextEdit(draft_.description, inner);
    description_->setObjectName(QStringLiteral("marketCategoryDescription"));
    const int lineHeight = description_->fontMetrics().lineSpacing();
    // Room for three lines of text plus 16 pixels: a line spacing of 17 gives 3 * 17 + 16 = 67.
    description_->setFixedHeight(lineHeight * 3 + 16);
    f->addWidget(description_);

    f->addSpacing(8);
    f->addWidget(look::text(QStringLiteral("Color"), 11, 600, QColor(), inner));
    auto swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(8);
    // The buttons are appended in the order of kSwatches, so one index serves both lists in
    // pickSwatch() and showSwatches().
    for (int i = 0; i < int(MarketCategory::kSwatches.size()); ++i) {
        auto swatch = new QPushButton(inner);
        swatch->setObjectName(QStringLiteral("swatch_%1").arg(i));
        swatch->setFixedSize(40, 40);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setToolTip(MarketCategory::colorText(MarketCategory::kSwatches[i]));
        connect(swatch, &QPushButton::clicked, this, [this, i] { pickSwatch(i); });
        swatches_.append(swatch);
        swatchRow->addWidget(swatch);
    }
    swatchRow->addStretch(1);
    f->addLayout(swatchRow);
    // Draws the first ring, so a stored colour is already marked when the form opens.
    showSwatches();

    // A category that is not stored yet has nothing to delete.
    if (edit) {
        f->addSpacing(16);
        auto del = look::outlinedButton(QStringLiteral("Delete Category"), icons::Glyph::Delete, QColor(0xFFF44336), inner);
        del->setObjectName(QStringLiteral("deleteMarketCategory"));
        connect(del, &QPushButton::clicked, this, &AddEditMarketCategoryView::askDelete);
        f->addWidget(del);
    }
    f->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    ProceedButton::Options b;
    b.label = edit ? QStringLiteral("Update") : translation().addCategory();
    b.onTap = [this] { save(); };
    save_ = new ProceedButton(b, this);
    save_->setObjectName(QStringLiteral("saveMarketCategory"));
    auto bottom = new QWidget(this);
    auto bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(16, 8, 16, 14);
    bl->addWidget(save_);
    column->addWidget(bottom);
    connect(name_, &QLineEdit::textChanged, this, [this] {
        // The error goes away as soon as the name holds more than blanks; typing only spaces
        // leaves it standing.
        if (nameError_->isVisible() && !name_->text().trimmed().isEmpty()) nameError_->hide();
    });
}

void AddEditMarketCategoryView::setName(const QString& name) { name_->setText(name); }

void AddEditMarketCategoryView::setDescription(const QString& description) { description_->setPlainText(description); }

// An index outside the swatches is ignored. Otherwise the draft takes the colour first, because
// showSwatches() reads the ring back from the draft.
void AddEditMarketCategoryView::pickSwatch(int index) {
    if (index < 0 || index >= int(MarketCategory::kSwatches.size())) return;
    draft_.pickColor(MarketCategory::kSwatches[index]);
    showSwatches();
}

void AddEditMarketCategoryView::showSwatches() {
    // The draft decides which swatch is ringed. If its answer matches no index, no swatch gets a
    // ring.
    const int ringed = draft_.selectedSwatch();
    for (int i = 0; i < swatches_.size(); ++i) {
        const QColor c(MarketCategory::kSwatches[i]);
        swatches_[i]->setProperty("ringed", i == ringed);
        swatches_[i]->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 20px; border: %2; }")
                                        .arg(c.name(), i == ringed ? QStringLiteral("3px solid black")
                                                                   : QStringLiteral("none")));
    }
}

// Has to run before the draft is checked or sent; until then the draft still holds the earlier
// name and description.
void AddEditMarketCategoryView::syncDraft() {
    draft_.name = name_->text();
    draft_.description = description_->toPlainText();
}

void AddEditMarketCategoryView::save() {
    if (busy_) return;  // one request per press
    syncDraft();
    // The check runs before busy_ is set, so a rejected name leaves the form ready for another
    // try.
    if (const auto error = draft_.nameError()) {
        showFieldSentence(name_, nameError_, *error);
        return;
    }
    nameError_->hide();
    busy_ = true;
    save_->setBusy(true);
    const bool editing = draft_.isEditing();
    // The answer can arrive after the page was closed; the guarded pointer then makes the callback
    // do nothing.
    QPointer<AddEditMarketCategoryView> self(this);
    auto done = [self, editing](const ApiResponse& r) {
        if (!self) return;
        // Released before the result is looked at, so a refused save can be tried again with the
        // text still in place.
        self->busy_ = false;
        self->save_->setBusy(false);
        if (MarketCategory::saved(r)) {
            CommunicationServices::showSuccessToast(editing ? QStringLiteral("Updated") : QStringLiteral("Created"));
            NavigationService::pop(self, true);
            return;
        }
        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error")));
    };
    const auto body = draft_.body(businessId_);
    // Three cases: a stored category with an id is updated, a stored one without an id only gets a
    // message, and a new one is created with createKey_, which belongs to this form and so is the
    // same on a second try.
    if (editing && draft_.editing()->id)
        MarketCategory::update(*draft_.editing()->id, body, done, this);
    else if (editing) {
        // A stored category without an id cannot be addressed.
        self->busy_ = false;
        // No request goes out here, so done will not run and the busy state must be undone on the
        // spot.
        save_->setBusy(false);
        CommunicationServices::showErrorToast(QStringLiteral("Error"));
    } else
        MarketCategory::create(body, createKey_, done, this);
}

void AddEditMarketCategoryView::askDelete() {
    if (busy_ || !draft_.isEditing()) return;
    QPointer<AddEditMarketCategoryView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Delete Category"), QStringLiteral("Are you sure?"), QStringLiteral("Delete"),
        QStringLiteral("Cancel"),
        [self](bool yes) {
            // Checked again because time passes while the dialog is open: the page may have closed
            // or a save may have begun.
            if (!self || !yes || self->busy_) return;
            const auto id = self->draft_.editing()->id;
            if (!id) {
                CommunicationServices::showErrorToast(QStringLiteral("Error deleting"));
                return;
            }
            self->busy_ = true;
            MarketCategory::remove(
                *id,
                [self](const ApiResponse& r) {
                    if (!self) return;
                    self->busy_ = false;
                    // Only an answer that confirms the deletion closes the page; any other keeps
                    // it open and shows the message.
                    if (r.deleted()) {
                        CommunicationServices::showSuccessToast(QStringLiteral("Deleted"));
                        NavigationService::pop(self, true);
                    } else {
                        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error deleting")));
                    }
                },
                self);
        },
        true);
}

}  // namespace app
