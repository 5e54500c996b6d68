/*
 * Fetches one library record by its id, draws it as a page and runs the actions on it: download
 * and open, edit, delete, and opening the linked document. The constructor puts up a loading page
 * and calls load(), whose answer goes to present(), which stores the record in item_ and replaces
 * content_ with a newly built page. The actions read item_ when they run, so before the first
 * record arrives they do nothing. Answers may come after the screen has closed, so their callbacks
 * hold a QPointer and test it first. Two flags keep work from doubling: busy_ covers a delete and
 * downloading_ a download.
 */
#include "procurement/library/ui/library_item_detail_view.h"

#include "widgets/listing_context.h"
#include "documents/document_files.h"
#include "images/network_image_cache.h"
#include "procurement/library/library_item_rules.h"
#include "procurement/library/ui/add_edit_library_item_view.h"
#include "procurement/library/ui/library_look.h"
#include "procurement/models/document_view_rules.h"
#include "procurement/tasks/procurement_task.h"
#include "procurement/widgets/form_states.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/utils.h"
#include "services_and_utils/support/api_response.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/loading_widget.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace library_item_detail_view_cpp {

// A plain widget that acts as a button, so a whole card with its own layout of labels can be
// tapped.
class LinkedCardButton : public QWidget {
public:
    explicit LinkedCardButton(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release has to land inside the widget: pressing and then dragging off before letting
        // go cancels the tap. An empty callback is skipped, since calling an empty std::function
        // throws.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// Adds one label and value line to a card. A missing or empty value adds nothing at all, so
// callers pass every field as it is and the card shows just those that are filled.
void detailRow(QVBoxLayout* v, const QString& label, const std::optional<QString>& value, QWidget* parent) {
    if (!value || value->isEmpty()) return;
    auto h = new QHBoxLayout;
    auto l = look::text(label, 13, 500, look::argb(look::kTextGrey), parent);
    // One width for the label column makes the values of separate rows line up, as each row is a
    // layout of its own.
    l->setFixedWidth(120);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h->addWidget(l);
    auto t = look::text(*value, 13, 400, QColor(), parent);
    t->setObjectName(QStringLiteral("detailValue"));
    // The value labels share one object name, so this property is what tells the row they belong
    // to.
    t->setProperty("label", label);
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(t, 1);
    v->addLayout(h);
}

// Gives a moment as text for detailRow: 5 March 2024 at 14:07 becomes "Mar 05, 2024 • 14:07". No
// moment stays no value, which leaves the row out.
std::optional<QString> detailStamp(const std::optional<QDateTime>& t) {
    if (!t) return std::nullopt;
    return procurement_view::englishDate(*t, QStringLiteral("MMM dd, yyyy \u2022 HH:mm"));
}

// Upper case for display, "pdf" to "PDF", keeping a missing value missing so that detailRow still
// drops the row.
std::optional<QString> upperOf(const std::optional<QString>& t) {
    if (!t) return std::nullopt;
    return t->toUpper();
}

}  // namespace library_item_detail_view_cpp

using namespace library_item_detail_view_cpp;

LibraryItemDetailView::LibraryItemDetailView(int64_t id, QWidget* parent) : QWidget(parent), id_(id) {
    setObjectName(QStringLiteral("libraryItemDetailView"));
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The loading page is held in content_ like any later page, so present() can hide and delete
    // the old content without a null check.
    content_ = new QWidget(this);
    auto l = new QVBoxLayout(content_);
    l->addStretch(1);
    l->addWidget(new LoadingWidget(content_), 0, Qt::AlignCenter);
    l->addStretch(1);
    column_->addWidget(content_, 1);
    // Comes last because present() needs column_ and content_ to exist when the answer arrives.
    load();
}

// Also run by Retry and after a saved edit. The page on screen stays as it is until the answer
// comes.
void LibraryItemDetailView::load() {
    QPointer<LibraryItemDetailView> self(this);
    ProcurementLibraryItem::fetch(id_, [self](const ReadRecord<ProcurementLibraryItem>& read) {
        // A 404 is passed on with an empty error, so for present() no record and no error means
        // the item does not exist, while no record with an error means the read failed.
        if (self) self->present(read.record, read.ok() || read.notFound() ? QString() : read.error);
    }, this);
}

// Settles what the page shows from the record and the error. A record gives the item page. No
// record and no error gives "Item not found", even if an item was shown before. No record with an
// error gives the failed page on a first load, but just a toast when an item is already on screen.
void LibraryItemDetailView::present(std::optional<ProcurementLibraryItem> item, const QString& error) {
    // A reload that fails keeps the item on screen and says so.
    if (!item && !error.isEmpty() && item_) return CommunicationServices::showErrorToast(AnswerReader::refreshFailedText(error));
    item_ = std::move(item);
    // These point into the page about to be deleted. They are cleared first and set again only for
    // the parts the new page has, so null means the part is not there.
    open_ = delete_ = nullptr;
    edit_ = linked_ = nullptr;
    preview_ = nullptr;
    // deleteLater() waits for the event loop, which lets a handler of a button on the old page
    // finish. Until then the old page must be hidden, or both would share the column.
    content_->hide();
    content_->deleteLater();
    content_ = new QWidget(this);
    auto page = new QVBoxLayout(content_);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    column_->addWidget(content_, 1);

    BackBar::Options bar;
    bar.showNotifications = true;
    // Only a 404 says the item is gone; any other failure says why, with Retry.
    if (!item_ && !error.isEmpty()) {
        showing_ = Showing::failed;
        // The failed page hands its message label back through this pointer, so the reason can be
        // written into it afterwards.
        QLabel* why = nullptr;
        page->addWidget(loadFailedPage(content_, QStringLiteral("Library Item"), &why, [this] { load(); }), 1);
        why->setText(error);
        return;
    }
    if (!item_) {
        showing_ = Showing::notFound;
        bar.title = QStringLiteral("Library Item");
        page->addWidget(new BackBar(bar, content_));
        page->addStretch(1);
        auto t = look::text(QStringLiteral("Item not found"), 13, 400, look::argb(look::kGrey), content_);
        t->setObjectName(QStringLiteral("itemNotFound"));
        page->addWidget(t, 0, Qt::AlignCenter);
        page->addStretch(1);
        return;
    }
    showing_ = Showing::item;
    const ProcurementLibraryItem& it = *item_;
    // For a director the page is built without Edit and Delete, and edit_ and delete_ stay null.
    const bool reader = ListingContext::of(this).rights().isDirector();
    bar.title = it.name && !it.name->isEmpty() ? *it.name : QStringLiteral("Library Item");
    if (!reader) {
        auto e = new QToolButton(content_);
        e->setObjectName(QStringLiteral("editLibraryItem"));
        e->setAutoRaise(true);
        e->setIcon(icons::icon(icons::Glyph::Edit, look::argb(look::kGreen)));
        e->setToolTip(QStringLiteral("Edit"));
        connect(e, &QToolButton::clicked, this, &LibraryItemDetailView::edit);
        bar.action = e;
        edit_ = e;
    }
    page->addWidget(new BackBar(bar, content_));

    auto scroll = new QScrollArea(content_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);

    const auto link = library_item::fileLink(it);
    // An image whose link is not a web link comes here too; LibraryPicture then shows the type
    // panel by itself.
    if (it.isImage() && link) {
        preview_ = new LibraryPicture(it, 64, 12, body);
        // The picture's size hint is 0 by 0 until it makes a panel, and it decodes only when
        // higher than 16 pixels, so the height has to be given here.
        preview_->setFixedHeight(250);
        v->addWidget(preview_);
    } else {
        const QColor c = library_look::typeColor(it);
        auto panel = look::tintedCard(c, 0.08, 0.2, body);
        panel->setObjectName(QStringLiteral("typePanel"));
        panel->setRadius(12);
        panel->setFixedHeight(180);
        auto pl = new QVBoxLayout(panel);
        pl->addStretch(1);
        pl->addWidget(look::iconLabel(library_look::typeGlyph(it), c, 64, panel), 0, Qt::AlignHCenter);
        if (it.fileType && !it.fileType->isEmpty())
            pl->addWidget(look::text(it.fileType->toUpper(), 14, 700, c, panel), 0, Qt::AlignHCenter);
        if (!link) {
            auto none = look::text(QStringLiteral("No file attached"), 12, 400, look::argb(look::kGrey), panel);
            none->setObjectName(QStringLiteral("noFileAttached"));
            pl->addWidget(none, 0, Qt::AlignHCenter);
        }
        pl->addStretch(1);
        v->addWidget(panel);
    }
    // Any link brings the button, web link or not; openFile() turns the others down with a
    // message.
    if (link) {
        open_ = look::filledButton(QStringLiteral("Download / Open File"), icons::Glyph::Download, look::argb(look::kGreen), body);
        open_->setObjectName(QStringLiteral("openLibraryFile"));
        open_->setMinimumHeight(44);
        connect(open_, &QPushButton::clicked, this, [this] { openFile(); });
        v->addWidget(open_);
    }

    auto details = look::plainCard(body);
    details->setObjectName(QStringLiteral("libraryItemDetails"));
    auto dv = new QVBoxLayout(details);
    dv->setContentsMargins(16, 12, 16, 12);
    dv->setSpacing(8);
    detailRow(dv, QStringLiteral("Name"), it.name, details);
    detailRow(dv, QStringLiteral("Description"), it.description, details);
    detailRow(dv, QStringLiteral("File Type"), upperOf(it.fileType), details);
    detailRow(dv, QStringLiteral("File Extension"), it.fileExtension, details);
    detailRow(dv, QStringLiteral("File Size"), it.fileSizeDisplay(), details);
    detailRow(dv, QStringLiteral("MIME Type"), it.mimeType, details);
    detailRow(dv, QStringLiteral("Created"), detailStamp(it.createdAt), details);
    detailRow(dv, QStringLiteral("Updated"), detailStamp(it.updatedAt), details);
    v->addWidget(details);

    if (const auto doc = library_item::linkedDocumentInfo(it)) {
        auto tap = new LinkedCardButton([this] { openLinkedDocument(); }, body);
        tap->setObjectName(QStringLiteral("linkedDocumentCard"));
        auto tl = new QVBoxLayout(tap);
        tl->setContentsMargins(0, 0, 0, 0);
        auto card = look::tintedCard(look::argb(look::kGreen), 0.0, 1.0, tap);
        card->setRadius(12);
        tl->addWidget(card);
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(12, 10, 12, 10);
        auto avatar = look::tintedCard(look::argb(look::kGreen), 0.12, 0.0, card);
        // Half of the 40 pixel side, which makes the square a circle.
        avatar->setRadius(20);
        avatar->setFixedSize(40, 40);
        auto al = new QHBoxLayout(avatar);
        al->setContentsMargins(0, 0, 0, 0);
        al->addWidget(look::iconLabel(library_look::glyphOf(doc->iconName), look::argb(look::kGreen), 20, avatar), 0,
                      Qt::AlignCenter);
        h->addWidget(avatar);
        auto texts = new QVBoxLayout;
        auto kind = look::text(doc->kindText, 12, 500, look::argb(look::kTextGrey), card);
        kind->setObjectName(QStringLiteral("linkedKind"));
        texts->addWidget(kind);
        auto ref = look::text(doc->reference, 14, 600, QColor(), card);
        ref->setObjectName(QStringLiteral("linkedReference"));
        texts->addWidget(ref);
        h->addLayout(texts, 1);
        h->addWidget(look::iconLabel(icons::Glyph::Chevron, look::argb(look::kGrey), 20, card));
        v->addWidget(tap);
        linked_ = tap;
    }

    if (const auto uploader = library_item::uploaderName(it)) {
        auto card = look::plainCard(body);
        card->setObjectName(QStringLiteral("uploaderCard"));
        auto cl = new QVBoxLayout(card);
        cl->setContentsMargins(16, 12, 16, 12);
        detailRow(cl, QStringLiteral("Uploaded By"), uploader, card);
        v->addWidget(card);
    }

    if (!reader) {
        delete_ = look::outlinedButton(QStringLiteral("Delete Item"), icons::Glyph::Delete, look::argb(look::kRed), body);
        delete_->setObjectName(QStringLiteral("deleteLibraryItem"));
        delete_->setMinimumHeight(44);
        connect(delete_, &QPushButton::clicked, this, &LibraryItemDetailView::askDelete);
        v->addWidget(delete_);
    }
    v->addStretch(1);
    // Set once the body has its layout, which QScrollArea requires; it also takes ownership of the
    // body.
    scroll->setWidget(body);
    page->addWidget(scroll, 1);
}

// True means a download was started or is already running, not that the file was saved: later
// failures are told by toasts.
bool LibraryItemDetailView::openFile() {
    if (!item_) return false;
    const auto link = library_item::fileLink(*item_);
    // Only web links are fetched; a file: path or another scheme never is.
    if (!link || !library_item::isWebLink(*link)) {
        CommunicationServices::showErrorToast(QStringLiteral("This file has no link it can be downloaded from"));
        return false;
    }
    // A reload during a download builds a new, enabled button, so this flag and not the button is
    // what stops a second fetch.
    if (downloading_) return true;
    downloading_ = true;
    if (open_) open_->setEnabled(false);
    CommunicationServices::showInfoToast(QStringLiteral("Downloading file..."));
    // The name is the program's own (never the record's), with the file's
    // kind kept so its application opens it.
    const QString name =
        DocumentFiles::timedName(QStringLiteral("library_file_"), QDateTime::currentDateTime(), library_item::savedExtension(*item_, *link));
    QPointer<LibraryItemDetailView> self(this);
    NetworkImageCache::instance().fetch(*link, this, [self, name](const std::optional<QByteArray>& bytes) {
        if (!self) return;
        self->downloading_ = false;
        // open_ is read now rather than captured, since the page may have been rebuilt and the
        // button replaced, or left out, since the download began.
        if (self->open_) self->open_->setEnabled(true);
        // Names the toast by the kind and text it was shown with, so the two texts have to change
        // together.
        CommunicationServices::closeToast(ToastKind::Info, QStringLiteral("Downloading file..."));
        if (!bytes) return CommunicationServices::showErrorToast(QStringLiteral("The file could not be downloaded"));
        const auto path = DocumentFiles::save(*bytes, name);
        if (!path) return CommunicationServices::showErrorToast(QStringLiteral("The file could not be saved in Downloads"));
        DocumentFiles::open(*path);  // says where it went, and whether it opened
    });
    return true;
}

void LibraryItemDetailView::edit() {
    // While a delete is under way the form must not open on an item that may be about to vanish.
    if (!item_ || busy_) return;
    QPointer<LibraryItemDetailView> self(this);
    NavigationService::push(this, new AddEditLibraryItemView(*item_), [self](const QVariant& result) {
        if (!self) return;
        // Deleted from the form: this screen has nothing left to show.
        if (result.toString() == QLatin1String(AddEditLibraryItemView::kDeleted)) return NavigationService::pop(self, true);
        // Tested after the deleted mark, because QVariant also reads most non-empty texts as true
        // and a deleted item would be loaded again. A form left without a true result changes
        // nothing here.
        if (result.toBool()) self->load();
    });
}

void LibraryItemDetailView::openLinkedDocument() {
    if (!item_) return;
    const auto doc = library_item::linkedDocumentInfo(*item_);
    // Some linked documents have no page to open; their card is shown, but a tap on it does
    // nothing.
    if (!doc || !doc->opens) return;
    NavigationService::push(this, PageFactory::create(ProcurementTask::detailPageOf(*doc->opens),
                                                      {{QStringLiteral("id"), qlonglong(doc->id)},
                                                       {QStringLiteral("title"), doc->kindText}}));
}

void LibraryItemDetailView::askDelete() {
    if (busy_ || !item_) return;
    QPointer<LibraryItemDetailView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Delete Item"), QStringLiteral("Are you sure you want to delete this library item?"),
        QStringLiteral("Delete"), QStringLiteral("Cancel"),
        [self](bool yes) {
            // Checked again, as the screen may have closed or another delete begun while the
            // question was open.
            if (!self || !yes || self->busy_) return;
            self->busy_ = true;
            if (self->delete_) self->delete_->setEnabled(false);
            ProcurementLibraryItem::remove(
                self->id_,
                [self](const ApiResponse& r) {
                    if (!self) return;
                    // Freed whatever the answer, so a refused delete can be tried again from the
                    // same button.
                    self->busy_ = false;
                    if (self->delete_) self->delete_->setEnabled(true);
                    if (r.deleted()) {
                        CommunicationServices::showSuccessToast(QStringLiteral("Deleted"));
                        // The true result tells the screen below that the item is gone, the same
                        // as after a delete from the edit form.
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
