/*
 * Registers the builders of three library pages, so that ProcurementLibraryView can open the form
 * and the detail page by name instead of including their classes. This has to run before those
 * pages are asked for. Arguments arrive as loose variants, so the builders check them first and
 * return null when an item or id cannot be used.
 */
#include "procurement/library/ui/library_pages.h"

#include "procurement/library/ui/add_edit_library_item_view.h"
#include "procurement/library/ui/library_item_detail_view.h"
#include "procurement/library/ui/procurement_library_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerLibraryPages() {
    PageFactory::registerPage(pages::kProcurementLibraryView, [](const PageArgs&) { return new ProcurementLibraryView; });
    // Arguments: "item" (the item's JSON text) to edit one; else "kind" (int
    // of ProcurementDocType), "documentId" and "reference" for a new file of
    // that document.
    PageFactory::registerPage(pages::kAddEditLibraryItemView, [](const PageArgs& args) -> QWidget* {
        const QString text = args.value(QStringLiteral("item")).toString();
        if (!text.isEmpty()) {
            // With exceptions switched off, broken JSON gives a discarded value, which is turned
            // into "no item" below instead of throwing.
            const auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
            auto item = j.is_discarded() ? std::nullopt : ProcurementLibraryItem::fromJson(j);
            if (!item) return nullptr;
            return new AddEditLibraryItemView(std::move(*item));
        }
        library_item::Link link;
        bool ok = false;
        // A missing "kind" converts to 0 with ok false; without the ok test it would pass for the
        // first document type.
        const int kind = args.value(QStringLiteral("kind")).toInt(&ok);
        if (ok && kind >= 0 && kind < int(procurement_doc_type::kAll.size())) {
            link.kind = ProcurementDocType(kind);
            const qlonglong id = args.value(QStringLiteral("documentId")).toLongLong(&ok);
            if (ok && id > 0) link.documentId = id;
            link.reference = args.value(QStringLiteral("reference")).toString();
        }
        return new AddEditLibraryItemView(std::nullopt, std::move(link));
    });
    PageFactory::registerPage(pages::kLibraryItemDetailView, [](const PageArgs& args) -> QWidget* {
        bool ok = false;
        const qlonglong id = args.value(QStringLiteral("id")).toLongLong(&ok);
        // Text that is no number, a missing id, 0 and negative ids all end here.
        if (!ok || id <= 0) return nullptr;
        return new LibraryItemDetailView(id);
    });
}

}  // namespace app
