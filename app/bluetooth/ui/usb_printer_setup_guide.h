#pragma once
// The guide to installing the USB receipt printer: eight steps in a dialog,
// one page at a time, with Previous, Next and Done.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVariantAnimation;

namespace app {

class UsbPrinterSetupGuide : public QWidget {
    Q_OBJECT
public:
    struct GuideStep {
        QString title;
        QString description;
        QString picture;  // a built-in asset key
    };
    static const QList<GuideStep>& steps();

    // Opens the guide over the calling screen; a tap beside it closes it.
    static void show(QWidget* context);

    explicit UsbPrinterSetupGuide(QWidget* parent = nullptr);
    int currentPage() const { return current_; }
    void goToPage(int page);
    QSize sizeHint() const override { return {700, 550}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget* buildStepPage(int index, const GuideStep& step);
    void refresh();
    void layoutPages();

    QScrollArea* pages_;
    QWidget* strip_;
    QList<QWidget*> pageWidgets_;
    QList<QLabel*> marks_;
    QLabel* counter_;
    QPushButton* previous_;
    QWidget* previousSpace_;
    QPushButton* next_;
    QPushButton* done_;
    QVariantAnimation* slide_;
    int current_ = 0;
};

}  // namespace app
