#pragma once
// A card of another feature that the manager home embeds. The home keeps
// such cards through its redraws, so its Refresh asks each to load again
// with the rest of the page.

namespace app {

class HomeCard {
public:
    virtual ~HomeCard() = default;
    // Loads the card's figures anew, as its own refresh does.
    virtual void reloadWithHome() = 0;
};

}  // namespace app
