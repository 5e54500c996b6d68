#pragma once
// A QR card on a full page: a gradient (green to blue, or midnight in the
// dark theme), a back button, the card with its share button and a line
// asking to scan it.

#include "qr_code_display_widget.h"

namespace app {

class QRCodeDisplayPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString data, title;
        std::optional<QString> subtitle;
        ImageValue profileImage;
        std::optional<QString> name;
    };
    explicit QRCodeDisplayPage(Options options, QWidget* parent = nullptr);
    QRCodeDisplayWidget* card() const { return card_; }

    // The gradient of the page and of the quick identity dialog.
    static void paintBackdrop(QPainter& painter, const QRectF& box, bool dark, qreal radius = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRCodeDisplayWidget* card_;
};

// "QRCodeDisplayPage": args "data", "title", and optionally "subtitle",
// "profileImage", "name". Start-up registers it once.
void registerQrCodePages();

}  // namespace app
