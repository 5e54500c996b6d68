#pragma once
// The root of the interface: the page stack with its first page, the toast
// host over it, and the change-notifying holders that every page shares. The
// root lives as long as the program; restarting the interface replaces its
// pages, never the root or its holders.

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <typeindex>
#include <unordered_map>

namespace app {

class PageStack;
class ToastHost;

// The window's size and shape, for the layout choices of the screens.
struct ScreenLayout {
    QSize size;
    bool landscape = true;
    QString deviceType = QStringLiteral("windows");  // a desktop, always
};

// A page sets this property (an int, in pixels) to keep that much room free
// below the toasts while it is on top.
inline constexpr const char* kToastClearanceProperty = "toastBottomClearance";

class MyApp : public QWidget {
    Q_OBJECT
public:
    // Without a first page the root opens the splash screen from the page
    // factory.
    explicit MyApp(QWidget* firstPage = nullptr, QWidget* parent = nullptr);
    ~MyApp() override;

    // The root in use: the latest one created that still exists.
    static MyApp* instance();
    // After a sign-out nobody chose: back to the first page, which asks for
    // a sign-in, instead of a screen whose session is gone.
    static void leaveForSignIn();
    // The root above the widget, else instance().
    static MyApp* of(const QWidget* context);

    // Makes the language of `code` current; every open page follows at once.
    static void setLocale(const QWidget* context, const QString& code);
    // The latest window size (the root's size).
    static ScreenLayout screenLayout();

    PageStack* pageStack() const { return stack_; }
    ToastHost* toastHost() const { return toasts_; }

    // A shared holder, created with no arguments the first time it is looked
    // up, owned by the root. T is a QObject with a default constructor.
    template <class T>
    T* holder() {
        auto it = holders_.find(std::type_index(typeid(T)));
        if (it != holders_.end()) return static_cast<T*>(it->second);
        T* h = new T();
        h->setParent(this);
        holders_.emplace(std::type_index(typeid(T)), h);
        return h;
    }
    template <class T>
    bool hasHolder() const {
        return holders_.count(std::type_index(typeid(T))) > 0;
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // How far above the bottom edge the clickable controls under that span
    // reach (0: none near the bottom).
    int controlsReach(int left, int right) const;

    PageStack* stack_;
    ToastHost* toasts_;
    std::unordered_map<std::type_index, QObject*> holders_;
};

}  // namespace app
