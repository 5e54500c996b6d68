/*
 * Keeps a table from page names to creators and builds pages from it. createOptional() does the
 * lookup and may return null; create() builds on it and turns that null into a PlaceholderPage.
 * The table and the placeholder's bar are shared by the whole program.
 */
#include "page_factory.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {
// Built on the first call, so code that registers while libraries load finds it ready.
QHash<QString, PageCreator>& registry() {
    static QHash<QString, PageCreator> r;
    return r;
}
PageFactory::PlaceholderBar& placeholderBar() {
    static PageFactory::PlaceholderBar bar;
    return bar;
}
}  // namespace

void PageFactory::setPlaceholderBar(PlaceholderBar bar) { placeholderBar() = std::move(bar); }

// A second creator under the same name replaces the first; an empty one removes the entry, so no
// stored creator is empty when createOptional() calls it.
void PageFactory::registerPage(const QString& name, PageCreator creator) {
    if (creator)
        registry().insert(name, std::move(creator));
    else
        registry().remove(name);
}

void PageFactory::unregisterPage(const QString& name) { registry().remove(name); }

bool PageFactory::isRegistered(const QString& name) { return registry().contains(name); }

QStringList PageFactory::registeredNames() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QWidget* PageFactory::create(const QString& name, const PageArgs& args) {
    // Null means an unknown name or a creator that returned null; both get the placeholder.
    if (QWidget* w = createOptional(name, args)) return w;
    QString title = args.value(QStringLiteral("title")).toString();
    return new PlaceholderPage(name, title.isEmpty() ? name : title);
}

QWidget* PageFactory::createOptional(const QString& name, const PageArgs& args) {
    auto it = registry().constFind(name);
    if (it == registry().constEnd()) return nullptr;
    return (*it)(args);
}

PlaceholderPage::PlaceholderPage(const QString& pageName, const QString& title, QWidget* parent)
    : QWidget(parent), pageName_(pageName), title_(title) {
    setObjectName(QStringLiteral("placeholderPage"));
    setProperty("pageName", pageName);
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Until a bar is set the function is empty, and the page goes without one.
    if (const PageFactory::PlaceholderBar& bar = placeholderBar()) column->addWidget(bar(title, this));
    column->addStretch(1);
    auto label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Keeps markup in a title from being interpreted.
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPointSizeF(18);
    f.setBold(true);
    label->setFont(f);
    column->addWidget(label);
    // With the stretch of 1 above, 300 spare pixels split into 100 over the title and 200 under
    // it.
    column->addStretch(2);
}

}  // namespace app
