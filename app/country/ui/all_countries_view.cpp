/*
 * Supplies the country-specific parts of a searchable picker page: texts, list path, and two
 * callbacks that turn JSON into a choice. Rows of the list and hits of the search both go through
 * CountryModel::fromJson, so either way the choice is a CountryModel wrapped in a QVariant. The
 * base class gets all of this through its constructor, and registerCountryPages makes the page
 * available by name.
 */
#include "all_countries_view.h"

#include "country/country_model.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_factory.h"
#include "theming/icons.h"
#include "widgets/single_select_tile.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>

namespace app {

namespace all_countries_view_parts {

// The texts are taken from the translation in force when the page is constructed.
SearchablePickerPage::Options options() {
    SearchablePickerPage::Options o;
    o.title = translation().selectACountry();
    o.searchType = QStringLiteral("country");
    o.searchTitle = translation().selectACountry();
    o.listPath = QStringLiteral("countries/list");
    o.row = [](const nlohmann::ordered_json& item, std::function<void(QVariant)> pick) -> QWidget* {
        qDebug().noquote() << "Country API response:" << QString::fromStdString(item.dump());
        QString why;
        auto country = CountryModel::fromJson(item, &why);
        // A record that cannot be parsed still gets a row, which carries the reason and has no
        // pick action.
        if (!country) return unreadableRow(QStringLiteral("This country could not be read"), why);
        qDebug().noquote() << "Parsed country: " + country->name.value_or(QString()) + ", defaultCurrency: " +
                                  (country->defaultCurrency ? country->defaultCurrency->name : QStringLiteral("null"));
        SingleSelectTile::Options t;
        t.title = country->name.value_or(QString());
        t.subtitle = country->flagEmoji() + u' ' + country->formattedPhoneCode();
        t.icon = icons::icon(icons::Glyph::Globe, QColor(0x61, 0x61, 0x61));
        // The tap comes long after this callback has returned, so the lambda owns copies of the
        // record and of pick; a reference to the local country would dangle.
        const CountryModel chosen = *country;
        t.onTap = [pick, chosen] { pick(QVariant::fromValue(chosen)); };
        return new SingleSelectTile(t);
    };
    o.fromHit = [](const SearchResult& hit) -> QVariant {
        const auto country = CountryModel::fromJson(hit.raw());
        // An invalid QVariant stands for a hit that could not be read.
        return country ? QVariant::fromValue(*country) : QVariant();
    };
    return o;
}

}  // namespace all_countries_view_parts

AllCountriesView::AllCountriesView(QWidget* parent)
    : SearchablePickerPage(all_countries_view_parts::options(), parent) {
    setObjectName(QStringLiteral("allCountriesView"));
}

void registerCountryPages() {
    PageFactory::registerPage(pages::kAllCountriesView, [](const PageArgs&) { return new AllCountriesView; });
}

}  // namespace app
