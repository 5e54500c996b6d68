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

    // Closes the toasts now shown of that kind with that text: a toast that
    // tells of a step in progress goes when the step ends, instead of staying
    // over the next page for the rest of its lifetime.
    static void closeToast(ToastKind kind, const QString& text);
    using Closer = std::function<void(ToastKind kind, const QString& text)>;
    // Installed with the presenter by the toast host; returns the previous one.
    static Closer setCloser(Closer closer);

private:
    static void _showToast(ToastKind kind, const QString& text);
};

}  // namespace app
