#pragma once
// One place from which screens open the screens of other features: each
// feature registers a creator under a page name; a name nobody registered yet
// opens a placeholder page that shows its title, so callers never change when
// the feature lands.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace app {

// Arguments of a page, by name. "title" names the page for its placeholder.
using PageArgs = QVariantMap;
using PageCreator = std::function<QWidget*(const PageArgs& args)>;
// An action passed to a page inside its arguments.
using PageAction = std::function<void()>;

class PageFactory {
public:
    static void registerPage(const QString& name, PageCreator creator);
    static void unregisterPage(const QString& name);
    static bool isRegistered(const QString& name);
    static QStringList registeredNames();  // sorted

    // The page, or a placeholder page when the name is unknown (or its creator
    // made nothing).
    static QWidget* create(const QString& name, const PageArgs& args = {});
    // The widget, or null when the name is unknown: for small shared widgets
    // (buttons inside bars) that are simply left out until they exist.
    static QWidget* createOptional(const QString& name, const PageArgs& args = {});

    // The bar across a placeholder page's top: its title and the way back.
    // The kit's back bar sits a layer above this factory, so the kit hands
    // it over when its library loads.
    using PlaceholderBar = std::function<QWidget*(const QString& title, QWidget* parent)>;
    static void setPlaceholderBar(PlaceholderBar bar);
};

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString& pageName, const QString& title, QWidget* parent = nullptr);
    QString pageName() const { return pageName_; }
    QString title() const { return title_; }

private:
    QString pageName_;
    QString title_;
};

}  // namespace app

Q_DECLARE_METATYPE(app::PageAction)
// An action given a text (a failure's reason).
Q_DECLARE_METATYPE(std::function<void(QString)>)
