#pragma once
// The four kinds of toast through which all user feedback goes. Headless: a
// presenter (the toast host of the interface root) is plugged in at start;
// services and tests without a window may install their own.

#include <QString>

#include <functional>

namespace app {

enum class ToastKind { Error, Success, Warning, Info };

class CommunicationServices {
public:
    using Presenter = std::function<void(ToastKind kind, const QString& text)>;

    static void showErrorToast(const QString& text);
    static void showSuccessToast(const QString& text);
    static void showWarningToast(const QString& text);
    static void showInfoToast(const QString& text);

    // ARGB colour of a kind (0xFFFF3A30 error, 0xFF32BC32 success,
    // 0xFFFFB600 warning, 0xFF47AFFF info).
    static unsigned int colorOf(ToastKind kind);
    static QString nameOf(ToastKind kind);  // "error", "success", "warning", "info"

    // The last installed presenter receives every toast; an empty one drops
    // them (with a debug line). Returns the previous presenter.
    static Presenter setPresenter(Presenter presenter);

private:
    static void _showToast(ToastKind kind, const QString& text);
};

}  // namespace app
