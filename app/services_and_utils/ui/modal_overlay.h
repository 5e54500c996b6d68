#pragma once
// A modal-looking layer over the current page: a dimmed backdrop and one
// panel, either sliding up from the bottom (sheets) or centred (dialogs).
// It is a route of the page stack; closing it closes that route.

#include <QVariant>
#include <QWidget>

#include <functional>

class QPushButton;

namespace app {

class ModalOverlay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal slide READ slide WRITE setSlide)
public:
    enum class Placement { Bottom, Center };
    // Height of a bottom panel for the height of the area it covers.
    using HeightRule = std::function<int(int areaHeight)>;

    ModalOverlay(QWidget* panel, Placement placement, QWidget* parent = nullptr);

    QWidget* panel() const { return panel_; }
    Placement placement() const { return placement_; }
    void setHeightRule(HeightRule rule);
    // A tap on the backdrop or Escape closes the overlay with no result.
    void setDismissible(bool dismissible) { dismissible_ = dismissible; }
    bool isDismissible() const { return dismissible_; }

    // Closes this overlay's route with the result.
    void finish(const QVariant& result = {});

    qreal slide() const { return slide_; }
    void setSlide(qreal slide);

    // Slide-in time of bottom panels; tests set 0.
    static void setAnimationMs(int ms);
    static int animationMs();
    // The first text field of a panel a person can type into, if any.
    static QWidget* firstField(QWidget* panel);
    // The panel's shown, enabled default button, which Enter presses.
    static QPushButton* defaultButton(QWidget* panel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* panel_;
    Placement placement_;
    HeightRule heightRule_;
    bool dismissible_ = true;
    bool animated_ = false;
    qreal slide_ = 1.0;
};

}  // namespace app
