#pragma once
// The one QR card of the system (members, customers, sessions, pairing,
// the quick identity code): the title and subtitle in white, then a white
// card that pulses gently, holding an avatar (when a picture or a name is
// given) above the code, and, when asked, "Share QR Code", which shares an
// unscaled picture of the card.

#include "images/image_value.h"
#include "qr_code_painter.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

class QLabel;
class QVariantAnimation;

namespace app {

class ProceedButton;

class QRCodeDisplayWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString data, title;
        std::optional<QString> subtitle;
        bool showShareButton = false;
        ImageValue profileImage;
        std::optional<QString> name;
    };
    explicit QRCodeDisplayWidget(Options options, QWidget* parent = nullptr);

    bool hasAvatar() const;
    // The letter the avatar shows without a picture ("?" for no name).
    QString avatarLetter() const;
    bool isSharing() const { return sharing_; }
    ProceedButton* shareButton() const { return share_; }
    QWidget* card() const { return card_; }
    // The card at `dpr` device pixels per point, unscaled by the pulse.
    QImage captureCard(qreal dpr = 3) const;
    // The card's look, with the avatar's picture when it has arrived.
    void paintCard(QPainter& painter, const QRectF& box) const;
    QSize cardSize() const;

    void _shareQRCode();

private:
    Options o_;
    std::optional<QrMatrix> code_;
    QPixmap avatar_;
    QWidget* card_;
    ProceedButton* share_ = nullptr;
    QVariantAnimation* _pulseAnimation;
    bool sharing_ = false;
};

}  // namespace app
