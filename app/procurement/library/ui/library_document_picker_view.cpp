/*
 * Shows the documents of one kind in an embedded list and closes with the one that is tapped. The
 * list gets its resource, texts and a row builder through its options; the builder makes a card
 * for a row, and a tap pops the view with a map of "id" and "reference", both as text. The
 * reference is the very title shown on the row, so the opener can display what the user saw.
 */
#include "procurement/library/ui/library_document_picker_view.h"

#include "procurement/models/procurement_status.h"
#include "procurement/widgets/procurement_document_list.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

namespace library_document_picker_view_cpp {

// QWidget has no click signal of its own, so this row turns a mouse release into a call.
class DocumentPickRow : public QWidget {
public:
    DocumentPickRow(std::function<void()> onTap, QWidget* parent = nullptr) : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release outside the row does not count, so a press can be taken back by dragging away.
        // The callback runs last because it can close the view that holds this row; no member
        // should be used after it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace library_document_picker_view_cpp

using namespace library_document_picker_view_cpp;

// Takes the first of three keys with a non-empty text: an empty "reference_number" and a "name" of
// "Cement" give "Cement". A row with none of them is titled by its id, as in "ID: 7".
QString LibraryDocumentPickerView::rowTitle(const nlohmann::ordered_json& row) {
    for (const char* key : {"reference_number", "reference", "name"})
        if (const auto t = lenient::optTextAt(row, key); t && !t->isEmpty()) return *t;
    return QStringLiteral("ID: ") + lenient::textAt(row, "id");
}

LibraryDocumentPickerView::LibraryDocumentPickerView(ProcurementDocType kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setObjectName(QStringLiteral("libraryDocumentPickerView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Select ") + procurement_doc_type::label(kind);
    column->addWidget(new BackBar(bar, this));

    ProcurementDocumentList::Options o;
    o.title = bar.title;
    o.resource = procurement_doc_type::resource(kind);
    o.embedded = true;
    o.perPage = 100;
    // The plural is a plain "s" after the label: "Purchase Order" gives "No Purchase Orders
    // found".
    o.emptyText = QStringLiteral("No ") + procurement_doc_type::label(kind) + QStringLiteral("s found");
    QPointer<LibraryDocumentPickerView> self(this);
    const QString code = procurement_doc_type::code(kind);
    o.rowBuilder = [self, code](const nlohmann::ordered_json& row) -> QWidget* {
        const QString title = rowTitle(row);
        const QString id = lenient::textAt(row, "id");
        // The id and title are copied into the callback, because the tap comes after the builder
        // has returned and its row reference may no longer hold.
        auto w = new DocumentPickRow([self, id, title] {
            if (self) NavigationService::pop(self, QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("reference"), title}});
        });
        w->setObjectName(QStringLiteral("pickerRow"));
        auto outer = new QVBoxLayout(w);
        outer->setContentsMargins(0, 0, 0, 0);
        auto card = look::plainCard(w);
        outer->addWidget(card);
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(12, 8, 12, 8);
        auto avatar = look::tintedCard(look::argb(look::kGreen), 0.15, 0.0, card);
        // A radius of 20 on a 40 by 40 card makes it a circle.
        avatar->setRadius(20);
        avatar->setFixedSize(40, 40);
        auto al = new QHBoxLayout(avatar);
        al->setContentsMargins(0, 0, 0, 0);
        al->addWidget(look::text(code, 9, 700, look::argb(look::kGreen), avatar), 0, Qt::AlignCenter);
        h->addWidget(avatar);
        auto texts = new QVBoxLayout;
        auto t = look::text(title, 11, 600, QColor(), card);
        t->setObjectName(QStringLiteral("pickerRowTitle"));
        texts->addWidget(t);
        if (const auto status = lenient::optTextAt(row, "status"))
            texts->addWidget(look::text(ProcurementStatus::displayName(*status), 10, 400, look::argb(look::kGrey), card));
        h->addLayout(texts, 1);
        return w;
    };
    // The options are moved into the list, so they have to be complete by this point.
    list_ = new ProcurementDocumentList(std::move(o), this);
    column->addWidget(list_, 1);
}

}  // namespace app
