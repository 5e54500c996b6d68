#pragma once
// The selling screen's entry: "Access Denied" for whoever may not sell, the
// barcode till for businesses that sell by barcode, else the categories
// (cached when neither the internet nor the local network is up) and then
// the cashier layout, or the error state with Retry (and, when the server
// did not answer and the shop's listings are cached, the saved prices).

#include <QWidget>

class QStackedLayout;

namespace app {

class MakeASaleView : public QWidget {
    Q_OBJECT
public:
    MakeASaleView(bool openedAsPage, bool kiosk, QWidget* parent = nullptr);
    // A choice of the saved prices lasts while the selling screen is open.
    ~MakeASaleView() override;
    enum class Showing { noPermission, till, loading, error, layout };
    Showing showing() const { return showing_; }
    QWidget* shown() const { return shown_; }
    // Builds the entry again (Retry).
    void rebuild();
    // The till over the categories cached on this computer.
    void useSavedPrices();

private:
    void show(Showing s, QWidget* w);
    QWidget* buildNoPermissionState();
    QWidget* buildErrorState(bool noAnswer);

    bool openedAsPage_;
    bool kiosk_;
    Showing showing_ = Showing::loading;
    QWidget* shown_ = nullptr;
    QStackedLayout* stack_;
    int generation_ = 0;
    // Retry asks the back end even while it was silent.
    bool retried_ = false;
};

}  // namespace app
