/*
 * Supplies two pieces for sales document pages: the tab with the line items, and a form page
 * opened with a title and, if given, an existing record.
 */
#include "procurement/widgets/sales_document_detail.h"

#include "procurement/widgets/line_items_table.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/page_factory.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app::sales_document_detail {

// Only an absent list shows "No items"; a list that is present but empty still gets the table.
QWidget* itemsTab(const std::optional<QList<FinancialLineItem>>& items, const std::optional<QString>& currency) {
    if (items) return new LineItemsTable(*items, currency);
    auto w = new QWidget;
    auto v = new QVBoxLayout(w);
    auto t = look::text(QStringLiteral("No items"), 11, 400, look::argb(look::kGrey), w);
    t->setObjectName(QStringLiteral("noItems"));
    v->addWidget(t, 0, Qt::AlignCenter);
    return w;
}

// A null record passes the title alone, and a record without an id is passed without the "id"
// argument.
QWidget* formWith(const char* page, const QString& title, const SharedProcurementDocument& record) {
    PageArgs args{{QStringLiteral("title"), title}};
    if (record) {
        args.insert(QStringLiteral("document"), QVariant::fromValue(record));
        if (record->id) args.insert(QStringLiteral("id"), qlonglong(*record->id));
    }
    return PageFactory::create(QLatin1String(page), args);
}

}  // namespace app::sales_document_detail
