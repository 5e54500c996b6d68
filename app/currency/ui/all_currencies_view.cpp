/*
 * Sets up a searchable picker page for currencies: its texts, the list path, and the callbacks
 * that make a tile from a list record and a choice from a search hit. Both callbacks parse with
 * CurrencyModel::fromJson and hand out the model inside a QVariant, so the page's result has one
 * type whichever way the currency was found. registerCurrencyPages ties the page's name to its
 * construction.
 */
#include "all_currencies_view.h"

#include "currency/currency_model.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_factory.h"
#include "theming/icons.h"
#include "widgets/single_select_tile.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

namespace app {

namespace all_currencies_view_parts {

SearchablePickerPage::Options options() {
    SearchablePickerPage::Options o;
    o.title = QStringLiteral("1: ") + translation().selectACurrency() + u'?';
    o.searchType = QStringLiteral("currency");
    o.searchTitle = translation().selectACurrency();
    o.listPath = QStringLiteral("currencies/list");
    o.row = [](const nlohmann::ordered_json& item, std::function<void(QVariant)> pick) -> QWidget* {
        QString why;
        auto currency = CurrencyModel::fromJson(item, &why);
        // A currency lacking its name, code or symbol ends up here: its row shows the reason and
        // is given no pick action.
        if (!currency) return unreadableRow(QStringLiteral("This currency could not be read"), why);
        SingleSelectTile::Options t;
        t.title = currency->name;
        t.subtitle = currency->code;
        t.icon = icons::icon(icons::Glyph::Currency, QColor(0x61, 0x61, 0x61));
        // Copied into the tap handler, because the parsed record is gone once this callback
        // returns.
        const CurrencyModel chosen = *currency;
        t.onTap = [pick, chosen] { pick(QVariant::fromValue(chosen)); };
        return new SingleSelectTile(t);
    };
    o.fromHit = [](const SearchResult& hit) -> QVariant {
        const auto currency = CurrencyModel::fromJson(hit.raw());
        // A hit that cannot be parsed yields an invalid QVariant rather than an empty currency.
        return currency ? QVariant::fromValue(*currency) : QVariant();
    };
    return o;
}

}  // namespace all_currencies_view_parts

AllCurrenciesView::AllCurrenciesView(QWidget* parent)
    : SearchablePickerPage(all_currencies_view_parts::options(), parent) {
    setObjectName(QStringLiteral("allCurrenciesView"));
}

void registerCurrencyPages() {
    PageFactory::registerPage(pages::kAllCurrenciesView, [](const PageArgs&) { return new AllCurrenciesView; });
}

}  // namespace app
