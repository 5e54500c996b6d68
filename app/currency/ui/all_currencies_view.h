#pragma once
// The picker of a currency from the back end's "currencies/list". The page
// closes with the chosen CurrencyModel, or with nothing when left.

#include "search/ui/searchable_picker_page.h"

namespace app {

class AllCurrenciesView : public SearchablePickerPage {
    Q_OBJECT
public:
    explicit AllCurrenciesView(QWidget* parent = nullptr);
};

// Registers the picker as "AllCurrenciesView" with the page factory (start-up calls it once).
void registerCurrencyPages();

}  // namespace app
