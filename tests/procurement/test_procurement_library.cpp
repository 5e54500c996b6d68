// The document library over the fake back end and the fake cloud storage:
// the form's tables and bodies, uploads with their names and content types,
// the document picker, the grid and list, and the item's screen with its
// link launching and picture preview.
#include "offline/offline_test_util.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "embedding/channels.h"
#include "embedding/binary_messenger.h"
#include "images/network_image_cache.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/library/library_item_rules.h"
#include "procurement/library/ui/add_edit_library_item_view.h"
#include "procurement/library/ui/library_document_picker_view.h"
#include "procurement/library/ui/library_item_detail_view.h"
#include "procurement/library/ui/library_look.h"
#include "procurement/library/ui/procurement_library_view.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/widgets/document_attachments.h"
#include "procurement/widgets/procurement_document_list.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/platform_channels.h"
#include "support/fake_channels.h"
#include "support/fake_cloud_options.h"
#include "support/picture_bytes.h"
#include "support/fake_storage.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/elided_label.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QRegularExpression>
#include <QComboBox>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace test_procurement_library {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using testsupport::waitUntil;
namespace li = app::library_item;

// The business each test works for. Its id 5 comes back in the expected bodies as business_id and
// in the storage prefix library-items/5/, so changing it here means changing those too. A record
// that fails to parse gives a null pointer.
std::shared_ptr<const app::Business> supplies() {
    Json j{{"id", 5}, {"name", "Sample Supplies Ltd"}, {"is_product", true},
           {"main_business_type", {{"id", 7}, {"name", "Procurement"}, {"slug", "procurement"}}}};
    auto b = app::Business::fromJson(j);
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// The items a paged list holds (its list mode counts separators among its cells).
int itemsOf(const app::PaginateLaravel* list) {
    // Gives -1 while the list is in a state other than loaded, so a wait for a count can't confuse
    // "still loading" with "loaded and empty", which is 0.
    const auto* loaded = std::get_if<app::APIPaginationLoaded>(&list->cubit()->state());
    return loaded ? int(loaded->data.size()) : -1;
}

// Dereferences the parsed record without looking at it, so the JSON passed in has to be one the
// model accepts; the tests get by with as little as an id or a single link.
app::ProcurementLibraryItem itemOf(const Json& j) { return *app::ProcurementLibraryItem::fromJson(j); }

// Wraps items in the paging envelope the lists read. With the default last page of 1 the list has
// nothing further to ask for, which keeps the request counts in the tests exact.
Json page(const Json& data, int last = 1) {
    return {{"data", data}, {"meta", {{"current_page", 1}, {"last_page", last}, {"total", data.size()}}}};
}

// A signed-in program window on the fake back end, with the cloud storage
// and a link launcher that records what it is handed.
struct World {
    // The members are destroyed in reverse order of declaration: the launcher goes before the
    // harness whose native end it was built on, and the storage before the cloud it holds a
    // pointer to.
    offlinetest::Fixture f;
    testsupport::FakeCloud cloud;
    testsupport::FakeStorage storage{&cloud};
    std::unique_ptr<testsupport::CloudHarness> h;
    std::unique_ptr<testsupport::FakeChannel> launcher;
    std::unique_ptr<app::MyApp> root;
    std::unique_ptr<testsupport::ToastRecorder> recorder;  // after the window, which sets its own presenter
    testsupport::ToastRecorder& toasts() { return *recorder; }
    // Bodies of the create requests in the order they arrived, filled by the handler the
    // constructor installs.
    QList<Json> creates, updates;

    // The role decides what the pages offer: the default manager gets the add, edit and delete
    // buttons the tests press, while directorsOnlyLook passes "Director" and expects none of them.
    explicit World(const QString& role = "manager") {
        // Both servers are started, and the token is registered, before the options are built from
        // them and the harness signs in with that token.
        cloud.start();
        storage.start();
        cloud.addCustomToken("good-token", "uid-7");
        h = std::make_unique<testsupport::CloudHarness>();
        h->initialize(testsupport::fakeOptions(cloud, storage));
        h->signIn("good-token");
        // The messenger and the form's storage below are program-wide settings, not members of the
        // window, so the destructor has to take them back before the harness behind them goes.
        app::setPlatformMessenger(h->messenger());
        // Stands on the native side of the link channel and answers each "launch" with true. Its
        // call count is how downloadsOnlyWebLinks knows whether something was opened.
        launcher = std::make_unique<testsupport::FakeChannel>(h->nativeEnd(), embedding::channels::kLinkLauncher);
        launcher->on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
        app::AddEditLibraryItemView::setStorage(h->storage());
        // User 42 is the one expected as uploaded_by in the body of a create with a file.
        offlinetest::Fixture::signIn(42);
        root = std::make_unique<app::MyApp>();
        // Business and member are set before a page is opened, since the pages take the business
        // id and the rights from them.
        root->holder<app::EntityManagement>()->editBusinessModel(supplies(), false);
        root->holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role, {}), false);
        root->resize(1100, 800);
        root->show();
        recorder = std::make_unique<testsupport::ToastRecorder>();
        // Keeps the body and answers 201 with a new id. It captures this, so a World must stay
        // where it was built.
        f.backend.on("POST", "library-items/create", [this](const RecordedRequest& r) {
            creates << r.json;
            return CannedResponse::json({{"id", 90}}, 201);
        });
        // A request without a route of its own gets an empty page. pickerTitles and
        // directorsOnlyLook rely on this for their "nothing here" labels.
        f.backend.setFallback([](const RecordedRequest&) { return CannedResponse::json(page(Json::array())); });
    }
    ~World() {
        // The order matters: the recorder goes before the window, and the window with its pages
        // before the storage and the messenger are set to null, so that no living page is left
        // with a withdrawn service.
        recorder.reset();
        root.reset();
        app::AddEditLibraryItemView::setStorage(nullptr);
        app::setPlatformMessenger(nullptr);
    }
    template <class T>
    T* open(T* page) {
        // Pushes from the bottom page of the stack, whatever is on top, then runs the event loop
        // once so that the push has been handled before the test touches the page.
        app::NavigationService::push(root->pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root->pageStack()->top(); }
    // Makes a file of exactly the given size in the test's own folder. The head is written first
    // and resize then stretches or cuts it: "notes" with size 10 becomes those five bytes and five
    // zeros.
    QString file(const QString& name, qint64 size, const QByteArray& head = "%PDF-1.4\n") {
        const QString path = f.database.env.root() + "/" + name;
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(head);
        out.resize(size);  // sparse beyond the head
        return path;
    }
    void shoot(const QString& name) {
        // Lets pending layouts and paints finish before the window is grabbed. A failed QVERIFY
        // here marks the test as failed but returns only from this helper, so the calling test
        // runs on.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(root->grab().save(testsupport::screenshotPath(name)));
    }
    QStringList libraryObjects() const {
        QStringList out;
        // Keeps only objects under the folder of business 5, so anything else in the storage
        // doesn't count as a library upload.
        for (const QString& n : storage.objectNames())
            if (n.startsWith("library-items/5/")) out << n;
        return out;
    }
};

int listPage(const RecordedRequest& r) {
    // The page number may come as text or as a number: the library list sends "1" as a string. A
    // body without it gives 0, which the caller has to raise to 1 itself.
    const auto it = r.json.find("page");
    if (it == r.json.end()) return 0;
    return it->is_string() ? std::stoi(it->get<std::string>()) : it->get<int>();
}

// Each test that needs a window builds its own World, so requests, uploads and toasts start from
// nothing every time. The Q_OBJECT in a .cpp file is why the .moc is included at the end.
class TestProcurementLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Once for the whole run: opensLinkedFromAttachments asks PageFactory for the form by its page
    // name, which works only for registered pages.
    void initTestCase() { app::registerProcurementPages(); }
    void init() {
        // The dialog answers and the log of questions are static and outlive a test. An answer
        // left over from a test that stopped early would otherwise be given to the next test's
        // dialog.
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // --- the rules ---

    void fileTables_data() {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("icon");
        QTest::newRow("pdf") << "pdf" << "pdf" << "application/pdf" << "picture_as_pdf";
        // The extension in capitals shows that the tables don't depend on case.
        QTest::newRow("JPEG") << "JPEG" << "image" << "image/jpeg" << "image";
        QTest::newRow("webp") << "webp" << "image" << "image/webp" << "image";
        QTest::newRow("docx") << "docx" << "document"
                              << "application/vnd.openxmlformats-officedocument.wordprocessingml.document" << "description";
        // Type and icon are separate tables: a txt counts as a document like docx, yet has the
        // plain file icon where docx has "description".
        QTest::newRow("txt") << "txt" << "document" << "text/plain" << "insert_drive_file";
        QTest::newRow("csv") << "csv" << "spreadsheet" << "text/csv" << "table_chart";
        QTest::newRow("xlsx") << "xlsx" << "spreadsheet"
                              << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" << "table_chart";
        // An extension the tables don't know ends at the general values: type "file", a byte
        // stream as content type and the plain file icon.
        QTest::newRow("no dot") << "scan" << "file" << "application/octet-stream" << "insert_drive_file";
    }
    void fileTables() {
        QFETCH(QString, ext);
        QFETCH(QString, type);
        QFETCH(QString, mime);
        QFETCH(QString, icon);
        QCOMPARE(li::inferFileType(ext), type);
        QCOMPARE(li::inferMimeType(ext), mime);
        QCOMPARE(li::fileIconName(ext), icon);
    }

    // The type icon of the cards and the detail, the icon of a picked file
    // and of an attachment card: a note is a page of text, a sheet a table,
    // anything else a plain file (not a chart, not a folder).
    void typeIcons_data() {
        // Two columns because the cards and the attachment tab choose separately. In these rows
        // they part only for "image", which is a plain file on a card's type panel and a picture
        // in the attachments.
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<int>("typeGlyph");
        QTest::addColumn<int>("attachmentGlyph");
        using G = app::icons::Glyph;
        QTest::newRow("pdf") << "pdf" << int(G::Pdf) << int(G::Pdf);
        QTest::newRow("document") << "document" << int(G::Document) << int(G::Document);
        QTest::newRow("txt") << "txt" << int(G::Document) << int(G::Document);
        QTest::newRow("spreadsheet") << "spreadsheet" << int(G::File) << int(G::File);
        QTest::newRow("image") << "image" << int(G::File) << int(G::Image);
        // A type without an entry must fall back to the plain file in both places.
        QTest::newRow("unknown") << "zip" << int(G::File) << int(G::File);
    }
    void typeIcons() {
        QFETCH(QString, fileType);
        QFETCH(int, typeGlyph);
        QFETCH(int, attachmentGlyph);
        // Only the file type is given, so the icon can't come from an extension or a content type.
        const auto item = itemOf({{"id", 1}, {"name", "N"}, {"file_type", fileType.toStdString()}});
        QCOMPARE(int(app::library_look::typeGlyph(item)), typeGlyph);
        // Made without a parent, so the unique_ptr is its only owner. The glyph is read back from
        // a property on the label, which spares comparing pixels.
        auto panel = std::unique_ptr<QWidget>(app::library_look::typePanel(item, 40, 8, nullptr));
        QCOMPARE(panel->findChild<QLabel*>("typeIcon")->property("glyph").toInt(), typeGlyph);
        // The tab holds a single item, so the first "attachmentIcon" found is the one that belongs
        // to it.
        app::DocumentAttachments tab({item}, false, {}, {});
        auto icon = tab.findChild<QLabel*>("attachmentIcon");
        QVERIFY(icon);
        QCOMPARE(icon->property("glyph").toInt(), attachmentGlyph);
    }
    void pickedFileIcons() {
        using G = app::icons::Glyph;
        // Runs from extension to icon name to glyph, the path of a file just picked. It differs
        // from typeIcons on purpose of these tables: a csv is a Table here while the type
        // "spreadsheet" is a File there, and txt is a File here but a Document there.
        const std::pair<const char*, G> table[] = {{"pdf", G::Pdf}, {"png", G::Image}, {"docx", G::Document},
                                                   {"csv", G::Table}, {"xlsx", G::Table}, {"txt", G::File}, {"zip", G::File}};
        for (const auto& [ext, glyph] : table)
            QCOMPARE(int(app::library_look::glyphOf(li::fileIconName(QString::fromLatin1(ext)))), int(glyph));
    }

    void sizesAndLines() {
        // The last size shown in bytes: 1024 and up are divided.
        QCOMPARE(li::formatSize(1023), QString("1023B"));
        QCOMPARE(li::formatSize(1536), QString("1.5 KB"));
        // The unit is chosen before rounding. 1048575 is one byte short of a megabyte, so it stays
        // in KB, and 1023.999 rounds up to 1024.0.
        QCOMPARE(li::formatSize(1048575), QString("1024.0 KB"));
        QCOMPARE(li::formatSize(20971520), QString("20.0 MB"));
        // The detail line writes the size without the space that formatSize puts in: 1536 bytes
        // read "1.5KB" here and "1.5 KB" above.
        QCOMPARE(li::detailLine(itemOf({{"id", 1}, {"file_type", "pdf"}, {"file_size", 1536}})), QString("PDF \u2022 1.5KB"));
        // A missing part takes its bullet with it: type alone gives "PDF", and with neither type
        // nor size the line is empty.
        QCOMPARE(li::detailLine(itemOf({{"id", 1}, {"file_type", "pdf"}})), QString("PDF"));
        QCOMPARE(li::detailLine(itemOf({{"id", 1}})), QString());
        // provided_file first, file when it is missing or empty.
        QCOMPARE(li::fileLink(itemOf({{"file", "https://a/f"}, {"provided_file", "https://a/p"}})), std::optional<QString>("https://a/p"));
        QCOMPARE(li::fileLink(itemOf({{"file", "https://a/f"}, {"provided_file", ""}})), std::optional<QString>("https://a/f"));
        // With neither link the result is an empty optional rather than an empty string, so
        // callers can test it directly.
        QVERIFY(!li::fileLink(itemOf({{"id", 1}})));
        // A picture without a dot keeps its whole name as extension.
        QTemporaryDir scratch;  // its own folder: copies of this test may run at once
        QVERIFY(scratch.isValid());
        const QString dir = scratch.path();
        QFile f(dir + "/SCAN");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // The name SCAN comes back as the extension "scan" in small letters. The tables don't know
        // it, so the type ends as "file", just as in the "no dot" row of fileTables.
        const auto picked = li::pickedFile(dir + "/SCAN");
        QVERIFY(picked);
        QCOMPARE(picked->extension, QString("scan"));
        QCOMPARE(li::inferFileType(picked->extension), QString("file"));
    }

    void linkedDocuments_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("opens");
        // A nested record's own reference number wins over one made from the id.
        QTest::newRow("nested") << QByteArray(R"({"purchase_order_id":7,"purchase_order":{"reference_number":"SMPL-PO-0007"}})")
                                << "Purchase Order" << "SMPL-PO-0007" << true;
        // Without the nested record the reference is built from the id, with a short mark for the
        // kind: 7 gives "PO #7". The id is text here, so both spellings must be read.
        QTest::newRow("no nested") << QByteArray(R"({"purchase_order_id":"7"})") << "Purchase Order" << "PO #7" << true;
        // A kind without a screen to open: it still gets a text and "#9", but opens stays empty.
        QTest::newRow("grn") << QByteArray(R"({"grn_id":9})") << "grn" << "#9" << false;
        // With two links on one record the invoice is taken, although the quotation stands first
        // in the JSON.
        QTest::newRow("invoice before quotation") << QByteArray(R"({"quotation_id":3,"invoice_id":4})") << "Invoice" << "INV #4" << true;
    }
    void linkedDocuments() {
        QFETCH(QByteArray, item);
        QFETCH(QString, kind);
        QFETCH(QString, reference);
        QFETCH(bool, opens);
        const auto info = li::linkedDocumentInfo(itemOf(Json::parse(item.toStdString())));
        QVERIFY(info);
        QCOMPARE(info->kindText, kind);
        QCOMPARE(info->reference, reference);
        QCOMPARE(info->opens.has_value(), opens);
        // A record without any link gives no info at all, which is different from a link that
        // can't be opened.
        QVERIFY(!li::linkedDocumentInfo(itemOf({{"id", 1}})));
        // An uploader with no name in any form still yields a text, "Unknown"; a first name alone
        // is enough to be shown.
        QCOMPARE(li::uploaderName(itemOf({{"uploaded_by_user", {{"id", 3}}}})), std::optional<QString>("Unknown"));
        QCOMPARE(li::uploaderName(itemOf({{"uploaded_by_user", {{"first_name", "Grace"}}}})), std::optional<QString>("Grace"));
    }

    // An edit sends only what changed: nothing, a cleared link as null, a
    // new link in place of the old one, an emptied description as null.
    void editBodies() {
        const auto item = itemOf({{"id", 4}, {"name", "Price list"}, {"description", "2026"}, {"purchase_order_id", 7}});
        // The spaces around the name are trimmed before it is compared, so " Price list " counts
        // as unchanged and the first body is empty.
        li::FormValues v;
        v.name = " Price list ";
        v.description = "2026";
        v.link = li::linkOf(item);
        QCOMPARE(v.link.kind, std::optional(app::ProcurementDocType::purchaseOrder));
        QCOMPARE(li::updateBody(v, item), Json::object());
        // Only the document is dropped, the kind stays. The old key must then be sent as null,
        // because leaving it out would mean "unchanged".
        v.link.documentId.reset();
        QCOMPARE(li::updateBody(v, item), Json({{"purchase_order_id", nullptr}}));
        // Each kind has its own key on the record. Moving from order 7 to invoice 12 therefore
        // takes two entries: the old key as null and the new one with its id.
        v.link = {app::ProcurementDocType::invoice, 12, "INV-12"};
        v.description = "  ";
        // Json is the ordered kind, which compares objects entry by entry in sequence, so this
        // also fixes the order of the keys: description, the cleared link, then the new one.
        QCOMPARE(li::updateBody(v, item), Json({{"description", nullptr}, {"purchase_order_id", nullptr}, {"invoice_id", 12}}));
        // A create sends the description only when it holds text.
        li::FormValues c;
        // On a create a blank description is left out, while the edit above sends null: there is
        // no earlier text to clear.
        c.name = "  Note ";
        c.description = "   ";
        QCOMPARE(li::createBody(c, 5), Json({{"name", "Note"}, {"business_id", 5}}));
    }

    // --- the form ---

    // A name alone sends exactly the name and the business; a blank one nothing.
    void createWithANameOnly() {
        World w;
        auto form = w.open(new app::AddEditLibraryItemView);
        // Spaces only, so the check has to look at the trimmed name and not at whether the field
        // is empty.
        form->nameField()->setText("   ");
        form->save();
        QCOMPARE(form->nameError()->text(), QString("Required"));
        QVERIFY(form->nameError()->isVisibleTo(form));
        // A request that should not exist can't be waited for. The pause gives one the time to
        // arrive before the list is checked.
        QTest::qWait(50);
        QVERIFY(w.creates.isEmpty());
        form->nameField()->setText("  Delivery terms ");
        // The two calls follow each other with no event loop between them, so the second one meets
        // the first still under way and must be dropped.
        form->save();
        form->save();  // a double press sends one request
        QVERIFY(waitUntil([&] { return w.top() != form; }));
        // The form is gone by now; the pause lets a second request turn up if one was sent.
        QTest::qWait(50);
        QCOMPARE(w.creates.size(), 1);
        // The whole body is compared, so an empty file field or a null link creeping into a plain
        // create fails here.
        QCOMPARE(w.creates[0], Json({{"name", "Delivery terms"}, {"business_id", 5}}));
        QVERIFY(w.toasts().has(app::ToastKind::Success, "Created"));
    }

    void theTwentyMegabyteLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // The limit itself is allowed: 20 * 1024 * 1024 is 20971520, and a single byte more is
        // refused.
        QTest::newRow("20,971,520") << qint64(20971520) << true;
        QTest::newRow("20,971,521") << qint64(20971521) << false;
    }
    void theTwentyMegabyteLimit() {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        World w;
        auto form = w.open(new app::AddEditLibraryItemView);
        // A small file is picked first, so that a refusal can be seen to leave the earlier choice
        // in place.
        QVERIFY(form->takeFile(w.file("small.txt", 10, "notes")));
        // Queues the path that the file dialog will "return"; it has to be set before the click
        // that opens the dialog.
        app::DialogService::setNextAnswer(w.file("big.pdf", size));
        form->documentButton()->click();
        // The count falling to 0 tells that the dialog has taken the answer; the short wait after
        // it leaves the form time to check the file.
        QVERIFY(waitUntil([&] { return app::DialogService::pendingAnswers() == 0; }));
        QTest::qWait(30);
        QCOMPARE(app::DialogService::asked().last().kind, QString("file"));
        // The dialog's filter: the document button offers no picture types.
        QCOMPARE(app::DialogService::asked().last().text, QString("pdf,doc,docx,xls,xlsx,csv,txt,rtf"));
        QCOMPARE(form->picked()->name, accepted ? QString("big.pdf") : QString("small.txt"));
        QCOMPARE(w.toasts().has(app::ToastKind::Error, "File exceeds 20 MB limit"), !accepted);
        if (accepted) QCOMPARE(form->fileCard()->findChild<QLabel*>("pickedFileSize")->text(), QString("20.0 MB"));
    }

    // One upload named by time with ".pdf" and typed application/pdf, then
    // the record; a failed upload sends no record and keeps the form.
    void aPdfUploadsThenCreates() {
        World w;
        auto form = w.open(new app::AddEditLibraryItemView);
        form->nameField()->setText("Price list");
        // The extension is in capitals here, while the stored object and the body below are
        // expected to carry "pdf" in small letters.
        QVERIFY(form->takeFile(w.file("Price List 2026.PDF", 1536)));
        QCOMPARE(form->fileCard()->findChild<QLabel*>("pickedFileName")->text(), QString("Price List 2026.PDF"));
        QCOMPARE(form->fileCard()->findChild<QLabel*>("pickedFileSize")->text(), QString("1.5 KB"));

        // The predicate is asked about an upload and says true for each, so none gets through
        // until it is replaced.
        w.storage.setUploadFailure([](int, const QString&) { return true; });
        form->save();
        QVERIFY(waitUntil([&] { return w.toasts().has(app::ToastKind::Error, "File upload failed"); }));
        // The form must be free again after the failure, or the second save further down would be
        // ignored as a double press.
        QVERIFY(!form->isBusy());
        QTest::qWait(50);
        // The upload comes first and the record needs its link, so a failed upload must leave
        // nothing on the back end.
        QVERIFY(w.creates.isEmpty());
        QCOMPARE(w.top(), form);
        QCOMPARE(form->nameField()->text(), QString("Price list"));
        QVERIFY(form->picked());

        // An empty function takes the failure away, so the same form can try again with the name
        // and file it kept.
        w.storage.setUploadFailure({});
        // Only the difference is checked, so it makes no matter whether the failed tries above
        // were counted.
        const int before = w.storage.uploadCount();
        form->save();
        form->save();
        QVERIFY(waitUntil([&] { return w.creates.size() == 1; }));
        QTest::qWait(50);
        QCOMPARE(w.creates.size(), 1);
        QCOMPARE(w.storage.uploadCount() - before, 1);
        const QStringList objects = w.libraryObjects();
        QCOMPARE(objects.size(), 1);
        // The stored name is made by the form; only its ending is fixed here, as the rest depends
        // on the time.
        QVERIFY(objects[0].endsWith(".pdf"));
        QCOMPARE(w.storage.objectContentType(objects[0]), QByteArray("application/pdf"));
        QCOMPARE(w.storage.objectBytes(objects[0]).size(), 1536);
        const Json& body = w.creates[0];
        QCOMPARE(body["name"], Json("Price list"));
        QCOMPARE(body["business_id"], Json(5));
        // The record must carry the very link the storage gives for that object, which ties the
        // upload and the create together.
        QCOMPARE(body["provided_file"], Json(w.storage.downloadLinkOf(objects[0]).toStdString()));
        QCOMPARE(body["file_extension"], Json("pdf"));
        QCOMPARE(body["file_size"], Json(1536));
        QCOMPARE(body["uploaded_by"], Json(42));
        QCOMPARE(body["file_type"], Json("pdf"));
        QCOMPARE(body["mime_type"], Json("application/pdf"));
        // Only after the record is accepted does the form close itself.
        QVERIFY(waitUntil([&] { return w.top() != form; }));
    }

    // From a document's attachments: the kind, the reference and "Clear link" at once.
    void opensLinkedFromAttachments() {
        World w;
        // The factory passes arguments as variants: the kind travels as an int and the id as a
        // qlonglong. It returns a general widget, hence the cast before the form's own methods can
        // be used.
        auto form = w.open(app::PageFactory::create(app::pages::kAddEditLibraryItemView,
                                                    {{"kind", int(app::ProcurementDocType::purchaseOrder)},
                                                     {"documentId", qlonglong(7)},
                                                     {"reference", "SMPL-PO-0007"}}));
        auto f = qobject_cast<app::AddEditLibraryItemView*>(form);
        QVERIFY(f);
        QCOMPARE(f->kindBox()->currentText(), QString("Purchase Order"));
        QCOMPARE(f->documentField()->text(), QString("SMPL-PO-0007"));
        QVERIFY(f->clearLinkButton()->isVisibleTo(f));
        f->nameField()->setText("Signed PO");
        w.shoot("library_form_linked");
        // Another kind empties the chosen document.
        f->chooseKind(app::ProcurementDocType::invoice);
        // An id belongs to its kind. If 7 were kept here, the order's number would be saved as an
        // invoice's.
        QCOMPARE(f->documentField()->text(), QString("Tap to select"));
        QVERIFY(!f->clearLinkButton()->isVisibleTo(f));
        f->chooseKind(app::ProcurementDocType::purchaseOrder);
        // Stands in for the picker's result, where the id is text; the body must carry it as the
        // number 7.
        f->takePicked({{"id", "7"}, {"reference", "SMPL-PO-0007"}});
        f->save();
        QVERIFY(waitUntil([&] { return w.creates.size() == 1; }));
        QCOMPARE(w.creates[0]["purchase_order_id"], Json(7));
    }

    // "Clear link" on an edit sends the old key as null; no change sends nothing.
    void editClearsTheLink() {
        World w;
        QList<Json> updates;
        // Taken over for item 4 alone, and kept in a local list, so an empty list means that no
        // edit was sent.
        w.f.backend.on("POST", "library-items/4/update", [&updates](const RecordedRequest& r) {
            updates << r.json;
            return CannedResponse::json({{"id", 4}});
        });
        // The record has the id of its linked order but no nested order, so the form has no
        // reference to show and the field reads "Tap to select" although a link exists.
        const auto item = itemOf({{"id", 4}, {"name", "Price list"}, {"file_type", "pdf"}, {"file_size", 1536},
                                  {"provided_file", "https://files.example/p.pdf"}, {"purchase_order_id", 7}});
        auto form = w.open(new app::AddEditLibraryItemView(item));
        QCOMPARE(form->documentField()->text(), QString("Tap to select"));
        // The record knows only a link and not the name the file once had, so the card shows a
        // general text.
        QCOMPARE(form->fileCard()->findChild<QLabel*>("pickedFileName")->text(), QString("Current file"));
        QVERIFY(form->deleteButton());
        // Nothing was changed, so the form closes as after a normal save but sends no request.
        form->save();
        QVERIFY(waitUntil([&] { return w.top() != form; }));
        QTest::qWait(50);
        QVERIFY(updates.isEmpty());

        // A second form on the same record, since the first one has closed.
        auto again = w.open(new app::AddEditLibraryItemView(item));
        again->clearLinkButton()->click();
        // Clearing removes the document and leaves the kind selected, which is how the form still
        // knows which key to send as null.
        QCOMPARE(again->kindBox()->currentText(), QString("Purchase Order"));
        again->save();
        QVERIFY(waitUntil([&] { return updates.size() == 1; }));
        QCOMPARE(updates[0], Json({{"purchase_order_id", nullptr}}));
        QVERIFY(waitUntil([&] { return w.toasts().has(app::ToastKind::Success, "Updated"); }));
    }

    // The picker is the kind's paged list: the 75th of 120 is found by search.
    void pickerFindsByScrollingSearch() {
        World w;
        QList<Json> asked;
        // A small paging server: it filters first and then cuts out the page, so page counts
        // follow the search result and not the full 120.
        w.f.backend.on("POST", "purchase-orders/list", [&asked](const RecordedRequest& r) {
            asked << r.json;
            const std::string search = r.json.value("search", std::string());
            Json all = Json::array();
            for (int i = 1; i <= 120; ++i) {
                char ref[32];
                // Four digits with leading zeros, so that the search "0075" matches number 75 and
                // no other.
                std::snprintf(ref, sizeof ref, "SMPL-PO-%04d", i);
                if (search.empty() || std::string(ref).find(search) != std::string::npos)
                    all.push_back({{"id", i}, {"reference_number", ref}, {"status", "sent"}});
            }
            // listPage gives 0 when the body has no page; raising it to 1 keeps p - 1 below from
            // going negative and turning into a huge size_t.
            const int p = std::max(1, listPage(r));
            const size_t per = size_t(std::max(1, r.json.value("per_page", 20)));
            Json data = Json::array();
            // With 100 a page, page 1 takes the indexes 0 to 99 and page 2 the remaining 100 to
            // 119; the second bound stops at the end of a short page.
            for (size_t i = size_t(p - 1) * per; i < all.size() && i < size_t(p) * per; ++i) data.push_back(all[i]);
            // Rounds up: 120 items give (120 + 99) / 100 = 2 pages. An empty result gives 0, which
            // the answer below raises to 1.
            const int last = int((all.size() + per - 1) / per);
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", p}, {"last_page", std::max(1, last)}}}});
        });
        auto form = w.open(new app::AddEditLibraryItemView);
        form->chooseKind(app::ProcurementDocType::purchaseOrder);
        form->documentField()->click();
        auto picker = qobject_cast<app::LibraryDocumentPickerView*>(w.top());
        QVERIFY(picker);
        // 100 a page: rows with their separators, and the loader after the hundredth.
        QVERIFY(waitUntil([&] { return itemsOf(picker->list()->list()) == 100; }));
        QCOMPARE(asked.first()["per_page"], Json(100));
        // 100 rows and 99 separators make 199; the waiting second page adds 2 more cells, 201 in
        // all.
        QCOMPARE(picker->list()->list()->cellCount(), 2 * 100 - 1 + 2);
        // Waits until a row is really on screen, so the search starts from a list that has been
        // built and not merely loaded.
        QVERIFY(waitUntil([&] {
            auto row = picker->findChild<QWidget*>("pickerRow");
            return row && row->isVisible();
        }));
        picker->list()->searchField()->setText("0075");
        // The text is submitted by the Return key; the wait below looks for the request that
        // carries it.
        QTest::keyClick(picker->list()->searchField(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !asked.isEmpty() && asked.last().value("search", std::string()) == "0075"; }));
        QVERIFY(waitUntil([&] { return itemsOf(picker->list()->list()) == 1; }));
        // One hit on a single page: no separator, and no loader since there is nothing more to
        // fetch.
        QCOMPARE(picker->list()->list()->cellCount(), 1);
        QCOMPARE(asked.last()["business_id"], Json(5));
        w.shoot("library_picker");
        QWidget* row = nullptr;
        // The rows are looked up again after the search, because a pointer taken earlier could
        // belong to a row of the old list.
        QVERIFY(waitUntil([&] { return (row = picker->findChild<QWidget*>("pickerRow")) && row->isVisible(); }));
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return w.top() == form; }));
        // The picker closes itself and hands both id and reference to the form, which shows the
        // reference and keeps the number.
        QCOMPARE(form->link().documentId, std::optional<int64_t>(75));
        QCOMPARE(form->documentField()->text(), QString("SMPL-PO-0075"));
    }

    void pickerTitles() {
        // The title falls back step by step: a reference wins over a name, and with neither the id
        // is shown.
        QCOMPARE(app::LibraryDocumentPickerView::rowTitle(Json{{"id", 12}}), QString("ID: 12"));
        QCOMPARE(app::LibraryDocumentPickerView::rowTitle(Json{{"id", 12}, {"reference", "R-1"}, {"name", "N"}}), QString("R-1"));
        // No route is set for orders, so the fallback's empty page is what the picker shows.
        World w;
        auto picker = w.open(new app::LibraryDocumentPickerView(app::ProcurementDocType::purchaseOrder));
        QVERIFY(waitUntil([&] {
            auto t = picker->findChild<QLabel*>("noDocuments");
            return t && t->text() == QLatin1String("No Purchase Orders found");
        }));
    }

    // --- the library ---

    void libraryGridAndList() {
        World w;
        QList<Json> asked;
        // Each item covers one case: a picture without a link, a PDF with size, date and order, a
        // sheet without a name, and a document with neither date nor link.
        const Json items = Json::array({
            {{"id", 1}, {"name", "Delivery photo"}, {"file_type", "image"}},
            {{"id", 2}, {"name", "Price list"}, {"file_type", "pdf"}, {"file_size", 1536}, {"created_at", "2026-12-01T09:00:00Z"},
             {"provided_file", w.f.backend.origin().toStdString() + "/files/p.pdf"}, {"purchase_order_id", 7}},
            {{"id", 3}, {"file_type", "spreadsheet"}, {"file_size", 20480}},
            {{"id", 4}, {"name", "Note"}, {"file_type", "document"}, {"file_size", 300}},
        });
        w.f.backend.on("POST", "library-items/list", [&asked, items](const RecordedRequest& r) {
            asked << r.json;
            return CannedResponse::json(page(items));
        });
        auto lib = w.open(new app::ProcurementLibraryView);
        QCOMPARE(lib->mode(), app::ProcurementLibraryView::Mode::grid);
        QCOMPARE(lib->columns(), 4);
        QVERIFY(lib->columnButton(4)->property("selected").toBool());
        QVERIFY(lib->columnButton(2)->isVisibleTo(lib) && lib->columnButton(8)->isVisibleTo(lib));
        QCOMPARE(lib->columnButton(8)->toolTip(), QString("8 columns"));
        QVERIFY(lib->addButton());
        // In grid mode the cells are the items themselves; the list mode further down counts
        // separators as well.
        QVERIFY(waitUntil([&] { return lib->list()->cellCount() == 4; }));
        // Opening the library must cost one request, and the later steps count on from here.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0]["business_id"], Json(5));
        // The page goes out as text and per_page as a number, which is why listPage reads both
        // forms.
        QCOMPARE(asked[0]["page"], Json("1"));
        QCOMPARE(asked[0]["per_page"], Json(20));
        QTest::qWait(100);
        QList<app::LibraryItemCard*> cards;
        QVERIFY(waitUntil([&] { return (cards = lib->findChildren<app::LibraryItemCard*>()).size() == 4; }));
        // Searches anew on each call instead of keeping pointers, since a change of columns or
        // mode makes the cards again.
        auto cardNamed = [&](const QString& name) -> app::LibraryItemCard* {
            for (auto c : lib->findChildren<app::LibraryItemCard*>())
                if (c->name() == name) return c;
            return nullptr;
        };
        // A picture without a link is the blue panel; the PDF line reads its type and size.
        auto photo = cardNamed("Delivery photo");
        QVERIFY(photo && photo->picture()->panelShown() && !photo->picture()->pictureShown());
        QCOMPARE(app::library_look::typeColor(itemOf(items[0])), QColor(0xFF2196F3));
        QCOMPARE(cardNamed("Price list")->detail(), QString("PDF \u2022 1.5KB"));
        QVERIFY(cardNamed("Unnamed"));
        w.shoot("library_grid_4");

        // Each change of mode or columns starts again at page 1.
        lib->columnButton(8)->click();
        // The size of asked is the count of loads so far, so each step checks that its click
        // caused exactly one more.
        QVERIFY(waitUntil([&] { return asked.size() == 2; }));
        QCOMPARE(asked[1]["page"], Json("1"));
        QVERIFY(waitUntil([&] { return lib->list()->cellCount() == 4; }));
        w.shoot("library_grid_8");
        lib->listButton()->click();
        QVERIFY(waitUntil([&] { return asked.size() == 3; }));
        // Columns mean nothing in a list, so their buttons disappear with the grid.
        QVERIFY(!lib->columnButton(4)->isVisibleTo(lib));
        // Four rows and the three separators between them.
        QVERIFY(waitUntil([&] { return itemsOf(lib->list()) == 4; }));
        // 4 rows + 3 separators = 7, with no loader since the answer names only one page.
        QCOMPARE(lib->list()->cellCount(), 7);
        QTest::qWait(100);
        QVERIFY(lib->findChild<app::LibraryItemCard*>("libraryListCard"));
        bool dated = false;
        // Goes through all date labels, as findChild might meet another row's first; only the PDF
        // has a date to show.
        for (auto l : lib->findChildren<QLabel*>("libraryItemDate")) dated = dated || l->text() == "Dec 01, 2026";
        QVERIFY(dated);
        w.shoot("library_list");
        lib->gridButton()->click();
        QVERIFY(waitUntil([&] { return asked.size() == 4; }));
        // The 8 columns chosen before the switch to the list are still in force when the grid
        // returns.
        QCOMPARE(lib->columns(), 8);
        QCOMPARE(asked[3]["page"], Json("1"));
    }

    // A photo is downloaded once: two tiles of it share the download, and
    // the grid made again (another column count) reads it from the disk.
    void photosAreDownloadedOnce() {
        World w;
        QByteArray png = testsupport::pngOf(64, 48, Qt::darkCyan);
        // A fixed answer for the picture; the back end's log of requests to this path is what the
        // test counts.
        w.f.backend.on("GET", "/files/shelf.png", CannedResponse::raw(png, 200, "image/png"));
        const std::string link = w.f.backend.origin().toStdString() + "/files/shelf.png";
        // Two different items with the same link, so sharing has to go by the address and not by
        // the item.
        const Json items = Json::array({{{"id", 1}, {"name", "Shelf"}, {"file_type", "image"}, {"file", link}},
                                        {{"id", 2}, {"name", "Shelf, later"}, {"file_type", "image"}, {"file", link}}});
        w.f.backend.on("POST", "library-items/list", CannedResponse::json(page(items)));
        auto lib = w.open(new app::ProcurementLibraryView);
        auto photosShown = [&] {
            int n = 0;
            // Counts a tile only if it is on screen and shows the picture, not its panel; each
            // true adds 1.
            for (auto p : lib->findChildren<app::LibraryPicture*>()) n += p->isVisible() && p->pictureShown();
            return n;
        };
        QVERIFY(waitUntil([&] { return photosShown() == 2; }));
        QCOMPARE(w.f.backend.requestsTo("/files/shelf.png").size(), 1);
        lib->columnButton(8)->click();
        // Waiting for the second build matters: without it the old grid, which already shows two
        // photos, would satisfy the condition at once.
        QVERIFY(waitUntil([&] { return lib->builds() == 2 && lib->list()->cellCount() == 2 && photosShown() == 2; }));
        QCOMPARE(w.f.backend.requestsTo("/files/shelf.png").size(), 1);
    }

    void directorsOnlyLook() {
        World w("Director");
        w.f.backend.on("GET", "library-items/2",
                       CannedResponse::json({{"id", 2}, {"name", "Price list"}, {"file_type", "pdf"}}));
        auto lib = w.open(new app::ProcurementLibraryView);
        QVERIFY(!lib->addButton());
        // The list route is left to the fallback, so a director sees the empty library's label and
        // no add button.
        QVERIFY(waitUntil([&] { return lib->findChild<QLabel*>("noFilesYet") != nullptr; }));
        auto detail = w.open(new app::LibraryItemDetailView(2));
        // The buttons are checked only once the item is showing; while it loads, their absence
        // would prove nothing.
        QVERIFY(waitUntil([&] { return detail->showing() == app::LibraryItemDetailView::Showing::item; }));
        QVERIFY(!detail->editButton() && !detail->deleteButton());
    }

    // --- the item ---

    // "Download / Open File" downloads a web link's file into Downloads under
    // the program's own name (the file's kind kept), opens it and says where
    // it went; other links are never fetched nor launched, and say so.
    void downloadsOnlyWebLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("fetched");
        // Only a path here, because the back end's address is known at run time; the test puts the
        // origin in front for the row that is fetched.
        QTest::newRow("web link") << "/files/price-list.pdf" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "tavu-admin://wipe" << false;
        QTest::newRow("bare path") << "/etc/passwd" << false;
    }
    void downloadsOnlyWebLinks() {
        QFETCH(QString, link);
        QFETCH(bool, fetched);
        World w;
        const QByteArray pdf = "%PDF-1.4\nthe price list\n";
        w.f.backend.on("GET", "/files/price-list.pdf", CannedResponse::raw(pdf, 200, "application/pdf"));
        const QString full = fetched ? w.f.backend.origin() + "/files/price-list.pdf" : link;
        w.f.backend.on("GET", "library-items/2",
                       CannedResponse::json({{"id", 2}, {"name", "../Price list"}, {"file_type", "pdf"}, {"file", full.toStdString()}}));
        auto detail = w.open(new app::LibraryItemDetailView(2));
        QVERIFY(waitUntil([&] { return detail->showing() == app::LibraryItemDetailView::Showing::item; }));
        // The button is there for every link, even one that can't be used; the refusal comes on
        // the click.
        QVERIFY(detail->openButton());
        detail->openButton()->click();
        const QString downloads = w.f.database.env.root() + "/Downloads";
        if (!fetched) {
            // Checked without waiting: a refused link is turned down within the click itself,
            // before anything is fetched.
            QVERIFY(w.toasts().has(app::ToastKind::Error, "This file has no link it can be downloaded from"));
            QCOMPARE(w.launcher->callCount("launch"), 0);
            QVERIFY(QDir(downloads).entryList(QDir::Files).isEmpty());
            return;
        }
        // The launch comes after the download is written, so once it is counted the file can be
        // read.
        QVERIFY(waitUntil([&] { return w.launcher->callCount("launch") == 1; }));
        const QStringList saved = QDir(downloads).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        // The name is made of a fixed start, eight digits, six digits and the kind's ending;
        // nothing of "../Price list" may appear in it.
        QVERIFY2(QRegularExpression("^library_file_\\d{8}_\\d{6}\\.pdf$").match(saved.first()).hasMatch(), qPrintable(saved.first()));
        QFile f(downloads + "/" + saved.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a cut or altered download fails even when its name is right.
        QCOMPARE(f.readAll(), pdf);
        // The toast follows the opening: wait for it as a state.
        QVERIFY(waitUntil([&] { return w.toasts().has(app::ToastKind::Info, "Saved to Downloads/" + saved.first()); }));
    }

    // A picture preview within 20 MB shows; one beyond shows the panel.
    void previewIsCapped_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("picture");
        // 0 stands for "leave the picture as it is".
        QTest::newRow("small png") << 0 << true;
        QTest::newRow("21 MB") << 21 * 1024 * 1024 << false;
    }
    void previewIsCapped() {
        QFETCH(int, bytes);
        QFETCH(bool, picture);
        World w;
        QByteArray png = testsupport::pngOf(64, 48, Qt::darkCyan);
        // The zeros come after the picture's own data, which stays whole. The two rows thus differ
        // only in size, and a panel in the second can't be put down to a broken header.
        if (bytes) png.append(QByteArray(bytes - png.size(), '\0'));
        // The byte count is part of the path, so each row has its own address and can't be
        // answered by a picture kept from the other.
        const QString path = QString("/files/photo_%1.png").arg(bytes);
        w.f.backend.on("GET", path, CannedResponse::raw(png, 200, "image/png"));
        // The file type is in capitals here, and the item must still get a picture preview.
        w.f.backend.on("GET", "library-items/2",
                       CannedResponse::json({{"id", 2}, {"name", "Delivery"}, {"file_type", "IMAGE"},
                                             {"file", (w.f.backend.origin() + path).toStdString()},
                                             {"uploaded_by_user", {{"name", "Grace Auma"}}}}));
        auto detail = w.open(new app::LibraryItemDetailView(2));
        QVERIFY(waitUntil([&] { return detail->showing() == app::LibraryItemDetailView::Showing::item; }));
        QVERIFY(detail->preview());
        // Waits for the end of the attempt, whichever way it goes, and only then looks at the
        // result; a check for the panel alone could be met too early.
        QVERIFY(waitUntil([&] { return !detail->preview()->waiting(); }));
        QCOMPARE(detail->preview()->pictureShown(), picture);
        QCOMPARE(detail->preview()->panelShown(), !picture);
        if (picture) w.shoot("library_item_detail_picture");
    }

    // The linked document's card opens it; a delete from the edit form
    // closes the item with true and the library reloads.
    void deleteFromTheEditForm() {
        World w;
        // One flag drives all three routes below, so after the DELETE the list and the item agree
        // that it is gone.
        bool deleted = false;
        int lists = 0;
        const Json item{{"id", 2}, {"name", "Price list"}, {"description", "Prices for 2026"}, {"file_type", "pdf"},
                        {"file_extension", "pdf"}, {"mime_type", "application/pdf"}, {"file_size", 1536},
                        {"file", "https://files.example/p.pdf"}, {"created_at", "2026-12-01T09:00:00Z"},
                        {"purchase_order_id", 7}, {"purchase_order", {{"id", 7}, {"reference_number", "SMPL-PO-0007"}}},
                        {"uploaded_by_user", {{"name", "Grace Auma"}}}};
        w.f.backend.on("POST", "library-items/list", [&](const RecordedRequest&) {
            ++lists;
            return CannedResponse::json(page(deleted ? Json::array() : Json::array({item})));
        });
        w.f.backend.on("GET", "library-items/2", [&](const RecordedRequest&) {
            // If something asked for the item again after the delete it would get a 404, as from a
            // real back end.
            return deleted ? CannedResponse::json({{"message", "Not found"}}, 404) : CannedResponse::json(item);
        });
        w.f.backend.on("DELETE", "library-items/2", [&](const RecordedRequest&) {
            deleted = true;
            return CannedResponse::raw({}, 204);
        });
        auto lib = w.open(new app::ProcurementLibraryView);
        QVERIFY(waitUntil([&] { return lib->list()->cellCount() == 1; }));
        // Opened through the library itself and not with w.open, so that the library is the one
        // waiting for the item's result.
        lib->openItem(2);
        auto detail = qobject_cast<app::LibraryItemDetailView*>(w.top());
        QVERIFY(detail);
        QVERIFY(waitUntil([&] { return detail->showing() == app::LibraryItemDetailView::Showing::item; }));
        QCOMPARE(detail->linkedCard()->findChild<QLabel*>("linkedReference")->text(), QString("SMPL-PO-0007"));
        QVERIFY(detail->findChild<QWidget*>("uploaderCard"));
        w.shoot("library_item_detail");
        // The loads so far are noted, so the reload caused by the delete can be counted apart from
        // the first one.
        const int before = lists;
        detail->edit();
        auto form = qobject_cast<app::AddEditLibraryItemView*>(w.top());
        QVERIFY(form);
        // The "yes" to the confirmation, queued before the click; without it the delete would have
        // no answer to go on.
        app::DialogService::setNextAnswer(true);
        form->deleteButton()->click();
        // Two pages have to close for this: the form, and then the item beneath it, which passes
        // the result on to the library.
        QVERIFY(waitUntil([&] { return w.top() == lib; }));
        QVERIFY(deleted);
        QVERIFY(w.toasts().has(app::ToastKind::Success, "Deleted"));
        // Exactly one more load: none would leave the deleted item in view, and two would mean
        // both pages asked for it.
        QVERIFY(waitUntil([&] { return lists == before + 1; }));
        QVERIFY(waitUntil([&] { return lib->findChild<QLabel*>("noFilesYet") != nullptr; }));
    }

    void notFoundAndBack() {
        World w;
        int lists = 0;
        w.f.backend.on("POST", "library-items/list", [&](const RecordedRequest&) {
            ++lists;
            return CannedResponse::json(page(Json::array()));
        });
        // An empty array where a record is expected: the answer arrives as a success, yet holds no
        // item, and must be shown as not found.
        w.f.backend.on("GET", "library-items/3", CannedResponse::json(Json::array()));
        auto lib = w.open(new app::ProcurementLibraryView);
        QVERIFY(waitUntil([&] { return lists == 1; }));
        lib->openItem(3);
        auto detail = qobject_cast<app::LibraryItemDetailView*>(w.top());
        QVERIFY(waitUntil([&] { return detail->showing() == app::LibraryItemDetailView::Showing::notFound; }));
        QVERIFY(detail->findChild<QLabel*>("itemNotFound"));
        // Closed without a result, as by the back button. The library takes only a true as a
        // reason to reload.
        app::NavigationService::pop(detail);
        QVERIFY(waitUntil([&] { return w.top() == lib; }));
        // Time for an unwanted reload to arrive before the count is checked; it must still be the
        // first load alone.
        QTest::qWait(100);
        QCOMPARE(lists, 1);
    }
};

TAVU_TEST_MAIN(TestProcurementLibrary)
}  // namespace test_procurement_library

#include "test_procurement_library.moc"
