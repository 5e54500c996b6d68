#pragma once
// The main window of tavu: it hosts the engine's view as its only content,
// stays hidden until the application has drawn its first frame, and follows
// the desktop's light or dark preference.

#include "embedding/engine.h"

#include <QWidget>

#include <memory>

namespace host {

class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(embedding::EngineProject project);
    ~HostWindow() override;

    // Geometry in pixels at 96 DPI, scaled to the screen at `origin`. Returns
    // false (with `error`) when the engine or its view cannot be made.
    bool openWindow(const QString& title, const QPoint& origin, const QSize& size, QString* error);

    embedding::Engine* engine() const { return engine_.get(); }
    bool darkFrame() const { return dark_; }

    // The desktop's colour preference: true for dark, false for light, empty
    // when the platform reports none.
    static std::optional<bool> systemPrefersDark();

Q_SIGNALS:
    void startFailed(const QString& message);
    // The window has been shown on the application's first frame.
    void revealed();

protected:
    bool event(QEvent* e) override;

private:
    bool afterCreate(QString* error);
    void reveal();
    void applySystemTheme();

    embedding::EngineProject project_;
    std::unique_ptr<embedding::Engine> engine_;
    bool dark_ = false;
    bool revealed_ = false;
};

}  // namespace host
