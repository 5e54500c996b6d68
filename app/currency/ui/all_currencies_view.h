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

}  // namespace app
