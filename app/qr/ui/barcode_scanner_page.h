#pragma once
// The camera scanning page: the camera picture, the torch button and
// "Gallery" (a picture file). It closes with the first code it reads,
// trimmed, or with nothing (a blank code, or the back button). Repeated
// reports of the same code are taken once.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace app {

class CameraScanner;
struct DetectedCode;

class BarcodeScannerPage : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeScannerPage(const QString& title, QWidget* parent = nullptr);
    ~BarcodeScannerPage() override;

    // Pushes the page; `done` gets the code, or nothing.
    static void open(QWidget* context, const QString& title, std::function<void(const std::optional<QString>& code)> done);

    bool isProcessing() const { return processing_; }
    CameraScanner* scanner() const { return scanner_; }
    QPushButton* galleryButton() const { return gallery_; }
    QPushButton* flashlightButton() const { return flash_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onDetected(const QList<DetectedCode>& codes);
    void handleScanResult(const QString& text);
    void pickFromGallery();
    void setProcessing(bool processing);
    void refreshFlashlight();

    CameraScanner* scanner_;
    QWidget* preview_;
    QPushButton* flash_;
    QPushButton* gallery_;
    bool processing_ = false;
    bool started_ = false;
    bool closing_ = false;
};

}  // namespace app
