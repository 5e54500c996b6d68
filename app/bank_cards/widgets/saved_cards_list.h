#pragma once
// The user's saved cards to pick from, and the tile that asks for a new card.
// It only shows and reports taps.

#include "bank_cards/saved_bank_card.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class SavedCardsList : public QWidget {
    Q_OBJECT
public:
    SavedCardsList(const QList<SavedBankCard>& cards, const std::optional<SavedBankCard>& selectedCard,
                   std::function<void(const SavedBankCard&)> onCardSelected, std::function<void()> onAddNewCard,
                   QWidget* parent = nullptr);

    // The badge colour of a brand name.
    static QColor brandColor(const std::optional<QString>& brand);
};


}  // namespace app
