/*
 * Drives a real app window through its page stack: opening, closing and replacing pages, passing
 * results back to openers, bottom sheets, placeholders for unregistered pages, and image lookup.
 * Pages are bare widgets known by object name, so a stack can be compared as a list of names from
 * bottom to top. A sheet is itself an entry on that stack, which is why the same pop calls close
 * both. The page registry and the assets folder outlive a single test, so tests that change them
 * put them back.
 */
#include "my_app.h"
#include "services_and_utils/modal_overlay.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/ui_services.h"
#include "support/temp_environment.h"
#include "widgets/back_bar.h"

#include "support/qtest_kit.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <QDir>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

namespace test_navigation {

using namespace app;

namespace {

// The widget has no parent; whoever receives it takes it over, either the stack or a unique_ptr in
// the placeholder test.
QWidget* page(const QString& name) {
    auto w = new QWidget;
    w->setObjectName(name);
    return w;
}

QStringList names(PageStack* s) {
    QStringList out;
    for (int i = 0; i < s->count(); ++i) out << s->at(i)->objectName();
    return out;
}

// A shared holder as the root's pages see it.
class CartHolder : public QObject {
public:
    QStringList items;
};

// Builds a fresh window holding one page, "first". The sheet tests depend on its size of 800 by
// 1000 for their heights and click points.
struct Root {
    MyApp app{page("first")};
    Root() {
        app.resize(800, 1000);
        app.show();
    }
    PageStack* stack() { return app.pageStack(); }
    QWidget* top() { return stack()->top(); }
    // Opens each page from the one opened just before, so the last name ends on top.
    void pushNamed(const QStringList& ns) {
        for (auto& n : ns) QVERIFY(NavigationService::push(top(), page(n)));
    }
};

}  // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Without animation a sheet has its final place at once, and the tests can measure and
        // click it without waiting.
        ModalOverlay::setAnimationMs(0);
        // restartApp() opens this page, so stacks are expected to read "splash" after a restart.
        PageFactory::registerPage(pages::kSplashScreenView, [](const PageArgs&) { return page("splash"); });
    }
    void stackOperations_data();
    void stackOperations();
    void pushOfNothingOpensNothing();
    void onlyTheTopPageIsShownAndKeepsItsState();
    void resultsReachTheirOpeners();
    void completionOfAGoneOpenerNeverRuns();
    void aPageBelowTheTopClosesOnlyItself();
    void restartKeepsTheRootAndItsHolders();
    void unknownPagesOpenAPlaceholder();
    void sheetHeights_data();
    void sheetHeights();
    void sheetReturnsItsResult();
    void pageOpenedFromASheetCoversIt();
    void aClosedSheetClosesNothingElse();
    void imageSources_data();
    void imageSources();
    void assetsResolveOnlyInsideTheAssetsFolder();
};

void TestNavigation::stackOperations_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("expected");
    // Every row starts from first, a, b, c.
    QTest::newRow("pop") << "pop" << QStringList{"first", "a", "b"};
    // Called without a count it removes two of the four pages, c and b.
    QTest::newRow("popCount leaves the two lowest") << "popCount" << QStringList{"first", "a"};
    QTest::newRow("popToFirst") << "popToFirst" << QStringList{"first"};
    QTest::newRow("pushReplacement") << "pushReplacement" << QStringList{"first", "a", "b", "new"};
    // A restart removes "first" as well, unlike popToFirst.
    QTest::newRow("restartApp") << "restartApp" << QStringList{"splash"};
    // Five pops meet four pages: three remove c, b and a, and the last two change nothing.
    QTest::newRow("pops past the first page keep it") << "pop5" << QStringList{"first"};
}

void TestNavigation::stackOperations() {
    QFETCH(QString, operation);
    QFETCH(QStringList, expected);
    Root r;
    r.pushNamed({"a", "b", "c"});
    QWidget* ctx = r.top();
    if (operation == "pop") NavigationService::pop(ctx);
    if (operation == "popCount") NavigationService::popCount(ctx);
    if (operation == "popToFirst") NavigationService::popToFirst(ctx);
    if (operation == "pushReplacement") NavigationService::pushReplacement(ctx, page("new"));
    if (operation == "restartApp") NavigationService::restartApp(ctx);
    // The top is read again on each turn, because the page closed the turn before can no longer
    // serve as context.
    if (operation == "pop5")
        for (int i = 0; i < 5; ++i) NavigationService::pop(r.top());
    QCOMPARE(names(r.stack()), expected);
    QCOMPARE(r.top()->objectName(), expected.last());
    QVERIFY(r.top()->isVisible());
}

void TestNavigation::pushOfNothingOpensNothing() {
    Root r;
    bool called = false;
    // With no page there is nothing that could close later, so push reports false and the
    // completion is not kept or run.
    QVERIFY(!NavigationService::push(r.top(), nullptr, [&](const QVariant&) { called = true; }));
    QCOMPARE(r.stack()->count(), 1);
    QVERIFY(!called);
}

void TestNavigation::onlyTheTopPageIsShownAndKeepsItsState() {
    Root r;
    auto form = new QLineEdit;
    form->setText("typed");
    NavigationService::push(r.top(), form);
    r.pushNamed({"cover"});
    // A covered page is hidden, not destroyed, so the same widget returns with its text.
    QVERIFY(!form->isVisible());
    NavigationService::pop(r.top());
    QCOMPARE(r.top(), form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->text(), QString("typed"));
}

void TestNavigation::resultsReachTheirOpeners() {
    Root r;
    QWidget* opener = r.top();
    QList<QVariant> results;
    auto record = [&](const QVariant& v) { results << v; };

    // A page closing itself with a value.
    auto picker = page("picker");
    NavigationService::push(opener, picker, record);
    // The page passes itself as context, and the value given here reaches the completion stored
    // when it was opened.
    NavigationService::pop(picker, 42);
    // A page closed by its back button returns none.
    BackBar::Options bar;
    bar.title = "Details";
    auto details = new BackBar(bar);
    NavigationService::push(opener, details, record);
    QTest::mouseClick(details->backButton(), Qt::LeftButton);
    // A replaced page completes with none; the one that replaced it gives its own.
    auto first = page("step1");
    NavigationService::push(opener, first, record);
    auto second = page("step2");
    // The context is the opener, which lies below step1, yet step1 is the page replaced. Its
    // completion runs at this point with an invalid value, before step2 has answered.
    NavigationService::pushReplacement(opener, second, record);
    NavigationService::pop(second, QString("done"));

    // Results arrive in closing order: picker, details, step1, step2.
    QCOMPARE(results.size(), 4);
    QCOMPARE(results[0], QVariant(42));
    QVERIFY(!results[1].isValid());
    QVERIFY(!results[2].isValid());
    QCOMPARE(results[3], QVariant(QString("done")));

    // An opener may open the next page from inside its completion.
    NavigationService::push(opener, page("q1"), [&](const QVariant&) { NavigationService::push(opener, page("q2")); });
    NavigationService::pop(r.top(), true);
    QCOMPARE(names(r.stack()), (QStringList{"first", "q2"}));
}

void TestNavigation::completionOfAGoneOpenerNeverRuns() {
    Root r;
    r.pushNamed({"opener"});
    // Guards the pointer, since the page is deleted outside the stack's own calls.
    QPointer<QWidget> opener = r.top();
    bool called = false;
    auto child = page("child");
    NavigationService::push(opener, child, [&](const QVariant&) { called = true; });
    // The opener leaves the stack below its child and is deleted.
    delete opener.data();
    // The stack drops a page that is deleted from outside, leaving "first" and "child".
    QCOMPARE(names(r.stack()).size(), 2);
    NavigationService::pop(child, 1);
    // A completion usually uses its opener, so it must be dropped together with it. The lambda
    // touches a local flag instead, which lets the test see whether it ran.
    QVERIFY(!called);
}

// A form whose answer arrives after another page opened over it closes
// itself and hands its result to its opener; the page on top stays.
void TestNavigation::aPageBelowTheTopClosesOnlyItself() {
    Root r;
    r.pushNamed({"opener"});
    QVariant got;
    auto form = page("form");
    NavigationService::push(r.top(), form, [&](const QVariant& v) { got = v; });
    NavigationService::push(form, page("next"));
    // Pop acts on the page that holds its context, not on whatever is on top, so "next" stays
    // open.
    NavigationService::pop(form, 7);
    QCOMPARE(names(r.stack()), (QStringList{"first", "opener", "next"}));
    QCOMPARE(got, QVariant(7));
}

void TestNavigation::restartKeepsTheRootAndItsHolders() {
    Root r;
    // Made on first request and owned by the app, not by a page. That is why asking again after
    // the restart gives the same pointer with its items.
    auto cart = r.app.holder<CartHolder>();
    cart->items << "milk";
    r.pushNamed({"businesses", "dashboard", "checkout", "payment"});
    NavigationService::restartApp(r.top());
    QCOMPARE(names(r.stack()), QStringList{"splash"});
    // The new page must still find the same app, or its holders would be out of reach.
    QCOMPARE(MyApp::of(r.top()), &r.app);
    QCOMPARE(r.app.holder<CartHolder>(), cart);
    QCOMPARE(cart->items, QStringList{"milk"});
    // Removed pages are deleted once the event loop runs.
    QTRY_COMPARE(r.stack()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

void TestNavigation::unknownPagesOpenAPlaceholder() {
    // The registry is shared between tests, so the name is cleared first to be sure it is unknown.
    PageFactory::unregisterPage("ReportsHub");
    std::unique_ptr<QWidget> w(PageFactory::create("ReportsHub", {{"title", "Reports"}}));
    auto placeholder = qobject_cast<PlaceholderPage*>(w.get());
    QVERIFY(placeholder);
    QCOMPARE(placeholder->pageName(), QString("ReportsHub"));
    QCOMPARE(placeholder->title(), QString("Reports"));
    auto shown = w->findChild<QLabel*>("placeholderTitle");
    QVERIFY(shown);
    QCOMPARE(shown->text(), QString("Reports"));
    // create() stands in a placeholder for an unknown name, while createOptional() gives nothing,
    // so a caller can tell that the page is missing.
    QVERIFY(!PageFactory::createOptional("ReportsHub"));

    // Once the feature registers, the same call opens the real page.
    QVariantMap seen;
    PageFactory::registerPage("ReportsHub", [&](const PageArgs& a) {
        seen = a;
        return page("reports");
    });
    std::unique_ptr<QWidget> real(PageFactory::create("ReportsHub", {{"title", "Reports"}}));
    QCOMPARE(real->objectName(), QString("reports"));
    QCOMPARE(seen.value("title").toString(), QString("Reports"));
    // The registered function refers to the local variable seen, so it has to be removed before
    // this test returns.
    PageFactory::unregisterPage("ReportsHub");
}

void TestNavigation::sheetHeights_data() {
    QTest::addColumn<bool>("scrollControlled");
    QTest::addColumn<int>("height");  // -1: none given
    QTest::addColumn<int>("expected");
    // Without a given height the sheet takes 92 % of the window: 0.92 * 1000 = 920.
    QTest::newRow("92 % of the window") << true << -1 << 920;
    // The cap is 1000 * 9 / 16 = 562.5, cut to 562.
    QTest::newRow("capped at 9/16 unless scroll-controlled") << false << -1 << 562;
    QTest::newRow("given height") << true << 300 << 300;
    QTest::newRow("never above the window") << true << 1400 << 1000;
}

void TestNavigation::sheetHeights() {
    QFETCH(bool, scrollControlled);
    QFETCH(int, height);
    QFETCH(int, expected);
    Root r;
    // The expected heights are worked out for 1000 pixels, so this confirms that the window really
    // got that size.
    QCOMPARE(r.stack()->height(), 1000);
    auto content = new QLabel("content");
    QVERIFY(UIServices::showDatSheet(content, scrollControlled, r.top(),
                                     height < 0 ? std::nullopt : std::optional<int>(height)));
    auto sheet = qobject_cast<ModalOverlay*>(r.top());
    QVERIFY(sheet);
    QCOMPARE(sheet->panel()->height(), expected);
    // QRect::bottom() is top + height - 1, so 999 means the panel touches the lower edge of a 1000
    // pixel window.
    QCOMPARE(sheet->panel()->geometry().bottom(), 999);
    QVERIFY(content->isVisible());
}

void TestNavigation::sheetReturnsItsResult() {
    Root r;
    QWidget* opener = r.top();
    QList<QVariant> results;
    auto record = [&](const QVariant& v) { results << v; };

    auto choice = new QPushButton("Pick");
    UIServices::showDatSheet(choice, true, opener, std::nullopt, record);
    // The button sits inside the sheet, and popping with it as context closes the sheet around it
    // with "cash" as the result.
    QObject::connect(choice, &QPushButton::clicked, choice, [choice] { NavigationService::pop(choice, "cash"); });
    QTest::mouseClick(choice, Qt::LeftButton);

    UIServices::showDatSheet(new QLabel("x"), true, opener, 400, record);
    QTest::mouseClick(r.top()->findChild<QToolButton*>("sheetCloseButton"), Qt::LeftButton);

    UIServices::showDatSheet(new QLabel("y"), true, opener, 400, record);
    // A 400 pixel panel starts at y = 1000 - 400 = 600, so a click at y = 50 lands above it.
    QTest::mouseClick(r.top(), Qt::LeftButton, {}, QPoint(400, 50));  // on the backdrop

    UIServices::showDatSheet(new QLabel("z"), true, opener, 400, record);
    QTest::keyClick(r.top(), Qt::Key_Escape);

    QCOMPARE(results.size(), 4);
    QCOMPARE(results[0], QVariant("cash"));
    // Close button, backdrop and Escape all dismiss without a choice, and the opener is still
    // told, with an invalid value.
    for (int i = 1; i < 4; ++i) QVERIFY(!results[i].isValid());
    QCOMPARE(r.stack()->count(), 1);
    QVERIFY(opener->isVisible());
}

void TestNavigation::pageOpenedFromASheetCoversIt() {
    Root r;
    QWidget* base = r.top();
    auto content = new QLabel("sheet");
    UIServices::showDatSheet(content, true, base);
    QVERIFY(base->isVisible());  // the page stays visible under its sheet
    NavigationService::push(content, page("details"));
    // An ordinary page hides the sheet below it, whereas the sheet left its base page visible.
    QVERIFY(!content->isVisible());
    NavigationService::pop(r.top());
    QVERIFY(content->isVisible());
    QVERIFY(base->isVisible());
}

// A sheet dismissed on its backdrop whose content asks to close afterwards
// (its tap's release, a late answer) leaves the page under it open.
void TestNavigation::aClosedSheetClosesNothingElse() {
    Root r;
    r.pushNamed({"dashboard"});
    QWidget* dashboard = r.top();
    QList<QVariant> results;
    auto content = new QLabel("options");
    // Opened from the dashboard, the page that a misdirected pop would close by mistake.
    UIServices::showDatSheet(content, true, dashboard, 400, [&](const QVariant& v) { results << v; });
    QTest::mouseClick(r.top(), Qt::LeftButton, {}, QPoint(400, 50));  // on the backdrop
    QCOMPARE(results.size(), 1);
    QCOMPARE(r.top(), dashboard);
    // The content belongs to a sheet that has left the stack, so the call finds nothing to close.
    // It must not fall back to the top page or run the completion a second time.
    NavigationService::pop(content, "late");
    QCOMPARE(r.top(), dashboard);
    QCOMPARE(names(r.stack()), QStringList({"first", "dashboard"}));
    QCOMPARE(results.size(), 1);
    NavigationService::pop(dashboard);  // the page itself still closes
    QCOMPARE(names(r.stack()), QStringList({"first"}));
}

void TestNavigation::imageSources_data() {
    // Chooses what the value holds: 0 nothing, 1 a local file, 2 plain text.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("location");
    using K = ImageSource::Kind;
    QTest::newRow("none") << 0 << int(K::None) << QString();
    QTest::newRow("local file") << 1 << int(K::File) << QString("/tmp/pick.png");
    QTest::newRow("asset") << 2 << int(K::Asset) << QString("assets/images/logo.png");
    // The spaces do not keep the text from being seen as an asset, and the location still returns
    // them as given.
    QTest::newRow("asset keeps its text untrimmed") << 2 << int(K::Asset) << QString(" assets/images/logo.png ");
    QTest::newRow("link") << 2 << int(K::Network) << QString("https://cdn.example.com/p/1.jpg");
    // A relative path outside assets/ counts as a network image, and its location stays as stored,
    // without a host put in front.
    QTest::newRow("storage path") << 2 << int(K::Network) << QString("products/1.jpg");
}

void TestNavigation::imageSources() {
    QFETCH(int, which);
    QFETCH(int, kind);
    QFETCH(QString, location);
    // Left unassigned for row 0, which is the "no image" case.
    ImageValue v;
    if (which == 1) v = LocalFile{location};
    if (which == 2) v = location;
    const ImageSource s = UIServices::getImageProvider(v);
    QCOMPARE(int(s.kind), kind);
    QCOMPARE(s.location, location);
    // A decoration exists for every kind except none.
    QCOMPARE(UIServices::decorationImage(v, true).has_value(), which != 0);
}

void TestNavigation::assetsResolveOnlyInsideTheAssetsFolder() {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("assets/images");
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(dir.path() + "/assets/images/dot.png"));
    // A real image is placed beside the assets folder, so an empty load further down shows a
    // refusal and not a missing file.
    QVERIFY(img.save(dir.path() + "/outside.png"));
    UIServices::setAssetsDir(dir.path() + "/assets");

    QVERIFY(!UIServices::getImageProvider(QString("assets/images/dot.png")).load().isNull());
    QCOMPARE(UIServices::assetPath("assets/images/dot.png"), QDir::cleanPath(dir.path() + "/assets/images/dot.png"));
    // From assets/images the two steps up lead out of the assets folder, to the outside.png next
    // to it.
    const QString escape = "assets/images/../../outside.png";
    // The kind follows from how the text begins, so this is still an asset; the refusal comes when
    // the path is resolved, as an empty path and a null image.
    QCOMPARE(int(UIServices::getImageProvider(escape).kind), int(ImageSource::Kind::Asset));
    QVERIFY(UIServices::assetPath(escape).isEmpty());
    QVERIFY(UIServices::getImageProvider(escape).load().isNull());
    // The folder setting is shared, and the temporary directory is deleted when this test returns.
    UIServices::setAssetsDir({});
}

TAVU_TEST_MAIN(TestNavigation)
}  // namespace test_navigation

#include "test_navigation.moc"
