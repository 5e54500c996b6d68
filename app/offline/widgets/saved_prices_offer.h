#pragma once
// "Use prices saved on this computer": what a selling screen offers when its
// read heard no answer at all (refused, cut off, timed out) while this
// computer holds the business's listings. Pressed, the person's choice holds
// for the business (OfflineService::useSavedPrices), so the grid, the search
// and the batch picker read what is saved here; the sale itself takes the
// road it always takes (the cloud's queue, the serving till, or this
// serving till's own queue).

#include <cstdint>
#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace app {

// The offer, or nullptr when nothing is saved for the business.
QPushButton* savedPricesOffer(QWidget* parent, std::optional<int64_t> businessId, std::function<void()> chosen);

}  // namespace app
