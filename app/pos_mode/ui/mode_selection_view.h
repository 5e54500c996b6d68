#pragma once
// How this computer will be used: standard, point of sale, kiosk or
// local-network client. With an action (the desk-mode gate's) it reports the
// saved mode; without one it finds its own way on.

#include "pos_mode/models/desktop_mode.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class ModeOptionCard;
class ProceedButton;
class QGridLayoutHolder;

class ModeSelectionView : public QWidget {
    Q_OBJECT
public:
    explicit ModeSelectionView(std::function<void()> onModeSelected = {}, QWidget* parent = nullptr);

    std::optional<DesktopMode> selected() const { return selected_; }
    bool isSaving() const { return saving_; }
    void select(DesktopMode mode);
    void _onContinue();
    // Two rows of two side by side only when wider than 900.
    bool isTwoColumns() const { return twoColumns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCards();
    std::function<void()> onModeSelected_;
    std::optional<DesktopMode> selected_;
    bool saving_ = false;
    bool twoColumns_ = false;
    QList<QPair<DesktopMode, ModeOptionCard*>> cards_;
    QWidget* cardBox_ = nullptr;
    ProceedButton* continue_ = nullptr;
};

}  // namespace app
