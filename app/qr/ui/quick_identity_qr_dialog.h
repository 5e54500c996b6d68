#pragma once
// "Scan to add me": each showing writes a fresh identity code document and
// shows its QR code until the document goes (the scanner deletes it), then
// closes with "Your QR code was scanned!". Closed by hand, the dialog
// deletes its document; closed while the code is still being written, it
// deletes the document as soon as the write has landed.

#include "images/image_value.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace app {

class CloudDocuments;
class QRCodeDisplayWidget;

class QuickIdentityQRDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWatchIntervalMs = 1000;

    struct Options {
        int64_t userId = 0;
        QString name;
        ImageValue profileImage;
        CloudDocuments* documents = nullptr;  // the application's store when none
        int watchIntervalMs = kWatchIntervalMs;
    };
    explicit QuickIdentityQRDialog(Options options, QWidget* parent = nullptr);
    ~QuickIdentityQRDialog() override;

    bool isLoading() const;
    bool wasScanned() const;
    // The code shown, once written.
    std::optional<QString> code() const;
    std::optional<QString> qrcodeId() const;
    QRCodeDisplayWidget* card() const { return card_; }

    // Closes the dialog (its cleanup runs).
    void closeDialog();
    // Stops watching; deletes the document unless it was scanned. Runs at
    // the close and again when the dialog goes; the second time does
    // nothing.
    void _cleanup();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shared;
    void _initializeQRCode();
    void showCode(const QString& code);
    void _showScannedMessage();

    Options o_;
    std::shared_ptr<Shared> s_;
    QStackedLayout* stack_;
    QRCodeDisplayWidget* card_ = nullptr;
};

// Shows the signed-in user's code (an error toast when nobody is signed in);
// `done` runs once the dialog has closed.
void showQuickIdentityQRDialog(QWidget* context, std::function<void()> done = {}, CloudDocuments* documents = nullptr,
                               int watchIntervalMs = QuickIdentityQRDialog::kWatchIntervalMs);

}  // namespace app
