#pragma once
// The picker of a country from the back end's "countries/list". The page
// closes with the chosen CountryModel, or with nothing when left.

#include "search/ui/searchable_picker_page.h"

namespace app {

class AllCountriesView : public SearchablePickerPage {
    Q_OBJECT
public:
    explicit AllCountriesView(QWidget* parent = nullptr);
};

// Registers the picker as "AllCountriesView" with the page factory (start-up calls it once).
void registerCountryPages();

}  // namespace app
