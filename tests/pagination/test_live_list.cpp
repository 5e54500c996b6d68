// The live list over a document-store query, against the loopback fake of
// the cloud platform.
#include "pagination/ui/lazy_cell_view.h"
#include "pagination/paginate_change_listeners.h"
#include "pagination/ui/paginate_firestore.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QApplication>
#include <QLabel>

namespace test_live_list {

using Json = nlohmann::ordered_json;

// Builds a document in the store's wire form, where each value sits under the name of its type and
// an integer travels as decimal text. The view gets plain values back, as the item builder reads
// "text" directly.
Json historyFields(const std::string& uid, const std::string& text, int64_t updatedAt) {
    return {{"uid", {{"stringValue", uid}}},
            {"text", {{"stringValue", text}}},
            {"updated_at", {{"integerValue", std::to_string(updatedAt)}}}};
}

// The signed-in user's searches, newest first.
Json historyQuery() {
    // The filter value is given plain, without a type name, and must match the user that the
    // fixture signs in.
    return {{"collection", "search_history"},
            {"where", Json::array({{{"field", "uid"}, {"op", "=="}, {"value", "uid-7"}}})},
            {"orderBy", Json::array({{{"field", "updated_at"}, {"descending", true}}})}};
}

// Members are destroyed in reverse order, so the harness goes while the fake cloud still exists.
// Tests declare the fixture before the view, so the view is gone before the listener it points to.
struct Fixture {
    testsupport::TempEnvironment env;
    testsupport::FakeCloud cloud;
    std::unique_ptr<testsupport::CloudHarness> h;
    app::PaginateRefreshedChangeListener refresh;

    // The order matters: the options are made from a cloud that has started, and the token must be
    // known to it before signIn() uses it.
    Fixture() {
        cloud.start();
        cloud.addCustomToken("good-token", "uid-7");
        h = std::make_unique<testsupport::CloudHarness>();
        h->initialize(testsupport::fakeOptions(cloud, 30));
        h->signIn("good-token");
    }
    // Terms "term 1" (oldest) .. "term n" (newest), and one of another user.
    void addTerms(int from, int to) {
        // For i = 7 this stores search_history/d007 with text "term 7" and updated_at 1007. No two
        // terms share a time, so the newest-first order has no ties.
        for (int i = from; i <= to; ++i)
            cloud.putDocument(QString("search_history/d%1").arg(i, 3, 10, QChar('0')),
                              historyFields("uid-7", "term " + std::to_string(i), 1000 + i));
        // Its time of 5000 is above that of any term the tests add, so if the user filter failed
        // this document would come first in the list.
        cloud.putDocument("search_history/other", historyFields("uid-8", "not mine", 5000));
    }
    // Returns a view that is already shown and belongs to the caller. It keeps a pointer to this
    // fixture's refresh listener, so it must not outlive the fixture.
    std::unique_ptr<app::PaginateFirestore> list() {
        app::PaginateFirestore::Options o;
        o.query = historyQuery();
        o.documents = h->documents();
        o.watchIntervalMs = 30;
        o.listeners = {&refresh};
        o.emptyView = [] {
            auto l = new QLabel("No recent searches");
            // The name lets a test find this label among the view's children and so prove that the
            // empty view was really built.
            l->setObjectName("emptyHistory");
            return l;
        };
        o.itemBuilder = [](const std::vector<Json>& docs, int index) -> QWidget* {
            return new QLabel(QString::fromStdString(docs[size_t(index)]["data"].value("text", "?")));
        };
        auto view = std::make_unique<app::PaginateFirestore>(o);
        view->resize(320, 2000);  // every cell in sight, so the trailing cell is built at once
        view->show();
        return view;
    }
    // Reads the cubit's state rather than the labels, so order and content can be checked without
    // depending on which cells are built.
    static QStringList texts(const app::PaginateFirestore& v) {
        QStringList out;
        for (const auto& d : v.cubit()->state().documents) out << QString::fromStdString(d["data"].value("text", "?"));
        return out;
    }
};

class TestLiveList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 25 documents arrive as 10, 20 and 25 as the end is reached; the empty
    // window after them removes the trailing cell.
    void growsWindowByWindow() {
        test_live_list::Fixture f;
        f.addTerms(1, 25);
        auto view = f.list();
        QCOMPARE(view->showing(), QString("loader"));
        QList<int> sizes;
        // Connected before the event loop runs again, so the first window's change is recorded
        // too.
        QObject::connect(view->cubit(), &app::PaginationCubit::stateChanged, view.get(),
                         [&] { sizes << int(view->cubit()->state().documents.size()); });
        QVERIFY(testsupport::waitUntil([&] { return view->cubit()->state().hasReachedEnd; }));
        // Windows of 10, 10 and 5 documents give the first three sizes. The fourth change comes
        // from the empty window: it adds nothing, but sets hasReachedEnd, so 25 appears twice.
        QCOMPARE(sizes, (QList<int>{10, 20, 25, 25}));
        QCOMPARE(view->showing(), QString("list"));
        // 25 documents with 24 cells between them make 49; a trailing cell still in place would
        // raise the count.
        QCOMPARE(view->cellCount(), 2 * 25 - 1);
        const QStringList texts = test_live_list::Fixture::texts(*view);
        QCOMPARE(texts.first(), QString("term 25"));
        QCOMPARE(texts.last(), QString("term 1"));
        QVERIFY(!texts.contains("not mine"));
        // One watch per window: the three windows and the empty one.
        QCOMPARE(view->cubit()->subscriptionCount(), 4);
        // At a 30 ms interval this leaves time for several polls. An unchanged answer must neither
        // emit a state nor open another watch.
        QTest::qWait(150);  // the watches keep polling; nothing changes
        QCOMPARE(sizes.size(), 4);
        QCOMPARE(view->cubit()->subscriptionCount(), 4);
    }

    // A newest document while 20 are shown: the first window's watch puts
    // the list back to its new first ten, newest first; the rest loads again.
    void newestDocumentResetsToFirstWindow() {
        test_live_list::Fixture f;
        f.addTerms(1, 25);
        auto view = f.list();
        QVERIFY(testsupport::waitUntil([&] { return view->cubit()->state().hasReachedEnd; }));
        QList<int> sizes;
        // Connected only after the end was reached, so sizes holds nothing but the changes caused
        // by the new document.
        QObject::connect(view->cubit(), &app::PaginationCubit::stateChanged, view.get(),
                         [&] { sizes << int(view->cubit()->state().documents.size()); });
        // A time of 9999 puts it ahead of term 25 at 1025, and so inside the first window.
        f.cloud.putDocument("search_history/d999", test_live_list::historyFields("uid-7", "newest", 9999));
        QVERIFY(testsupport::waitUntil([&] { return !sizes.isEmpty(); }));
        // Going from 25 to 10 shows that the list was reset. Merging into the old list would have
        // given 26 and put the new document last, as mergeSnapshots() appends unknown ids.
        QCOMPARE(sizes.first(), 10);
        QVERIFY(testsupport::waitUntil([&] { return view->cubit()->state().documents.size() == 26; }));
        QStringList texts = test_live_list::Fixture::texts(*view);
        QCOMPARE(texts.first(), QString("newest"));
        QCOMPARE(texts.mid(1, 3), (QStringList{"term 25", "term 24", "term 23"}));
        // removeDuplicates() returns how many entries it removed, so 0 means that no document was
        // listed by two windows.
        QCOMPARE(texts.removeDuplicates(), 0);
    }

    void emptyQueryShowsEmptyView() {
        test_live_list::Fixture f;
        // No terms were added, so the first window is already empty; that alone must set
        // hasReachedEnd and show the empty view.
        auto view = f.list();
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == "empty"; }));
        QVERIFY(view->findChild<QLabel*>("emptyHistory"));
        QVERIFY(view->cubit()->state().hasReachedEnd);
    }

    // After the screen cleared the history it sets `refreshed`: the list
    // reads its first window again.
    void refreshedListenerRestarts() {
        test_live_list::Fixture f;
        f.addTerms(1, 3);
        auto view = f.list();
        QVERIFY(testsupport::waitUntil([&] { return view->cubit()->state().documents.size() == 3; }));
        for (int i = 1; i <= 3; ++i) {
            const auto r = testsupport::await([&](app::CloudCallback cb) {
                // The name must be padded just as in addTerms(), or the delete would address a
                // different document.
                f.h->documents()->remove(QString("search_history/d%1").arg(i, 3, 10, QChar('0')), cb);
            });
            QVERIFY(r.ok());
        }
        // Read after the deletes, so any watch opened while they ran is already counted.
        const int before = view->cubit()->subscriptionCount();
        f.refresh.setRefreshed(true);
        // Checked with no wait in between: setRefreshed() must open the new watch before it
        // returns. Its answer comes later, hence the wait on the next line.
        QCOMPARE(view->cubit()->subscriptionCount(), before + 1);
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == "empty"; }));
    }

    void merge_data() {
        QTest::addColumn<QStringList>("previous");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("append") << QStringList{"a", "b"} << QStringList{"c", "d"} << QStringList{"a", "b", "c", "d"};
        // Only "c" is new, so it goes to the end; "b" and "a" stay where they were although the
        // report lists them in another order.
        QTest::newRow("known ids keep their place") << QStringList{"a", "b"} << QStringList{"b", "c", "a"}
                                                    << QStringList{"a", "b", "c"};
        // Duplicates are dropped within one report as well, not only against the earlier list.
        QTest::newRow("repeat within a report") << QStringList{} << QStringList{"x", "x", "y"} << QStringList{"x", "y"};
        QTest::newRow("same window twice") << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList{"a", "b"};
    }
    void merge() {
        QFETCH(QStringList, previous);
        QFETCH(QStringList, reported);
        QFETCH(QStringList, merged);
        // The tag records which side a document came from, so two snapshots with the same id can
        // be told apart after the merge.
        auto docs = [](const QStringList& ids, const char* tag) {
            std::vector<nlohmann::ordered_json> out;
            for (const auto& id : ids) out.push_back({{"id", id.toStdString()}, {"data", {{"tag", tag}}}});
            return out;
        };
        const auto out = app::PaginationCubit::mergeSnapshots(docs(previous, "old"), docs(reported, "new"));
        QStringList ids;
        for (const auto& d : out) ids << QString::fromStdString(d["id"].get<std::string>());
        // Checks the order of ids; the loop after it checks the content of the places taken from
        // the earlier list. With previous a, b and reported b, c, a, places 0 and 1 must carry
        // "old", while "c" at place 2 is not checked.
        QCOMPARE(ids, merged);
        // A document already listed keeps its earlier snapshot.
        for (size_t i = 0; i < out.size() && i < size_t(previous.size()); ++i)
            QCOMPARE(out[i]["data"]["tag"], nlohmann::ordered_json("old"));
    }
};

TAVU_TEST_MAIN(TestLiveList)
}  // namespace test_live_list

#include "test_live_list.moc"
