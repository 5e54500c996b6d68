/*
 * Runs method calls and event streams between the app end and the native end of one in-process
 * MessengerHub. Each test builds its own hub, puts a handler or a FakeEventSource on the native
 * end, then calls or listens from the app end under the same channel name. Answers come back later
 * through the event loop, so a test stores them in locals captured by reference and spins in
 * waitUntil before it checks them.
 */
#include "embedding/method_channel.h"
#include "support/fake_channels.h"

#include "support/qtest_kit.h"
#include <QObject>
#include <QString>
#include <QStringLiteral>
#include <QThread>
#include <QThreadPool>

namespace test_channels {

using namespace embedding;
using testsupport::waitUntil;

class TestChannels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void callReachesHandlerLaterAndReplies();
    void errorAndNotImplementedReplies();
    void malformedCallGetsErrorReply();
    void droppedReplyStillAnswers();
    void replyFromWorkerThreadArrivesOnLoop();
    void eventStreamListenEventsEndCancel();
};

void TestChannels::callReachesHandlerLaterAndReplies() {
    MessengerHub hub;
    bool handled = false;
    // This channel object is a temporary, gone at the end of the statement. The handler has to
    // stay registered with the hub's end for the call below to reach it.
    MethodChannel(hub.nativeEnd(), "t/echo").setMethodCallHandler([&](const MethodCall& c, std::shared_ptr<MethodResult> r) {
        handled = true;
        r->success(c.arguments);
    });
    std::optional<Envelope> reply;
    MethodChannel(hub.appEnd(), "t/echo").invokeMethod("echo", EncodableValue("hi"), [&](const Envelope& e) { reply = e; });
    QVERIFY(!handled);  // never inside the call
    QVERIFY(waitUntil([&] { return reply.has_value(); }));
    QCOMPARE(reply->kind, Envelope::Kind::Success);
    QVERIFY(reply->value == EncodableValue("hi"));
}

void TestChannels::errorAndNotImplementedReplies() {
    MessengerHub hub;
    MethodChannel(hub.nativeEnd(), "t/x").setMethodCallHandler([](const MethodCall& c, std::shared_ptr<MethodResult> r) {
        if (c.method == "fail") r->error("bad", std::string("It failed"), EncodableValue(3));
        else r->notImplemented();
    });
    // One vector takes the answers of all three calls, so the indexes below also fix the order:
    // replies arrive in the order the calls were made, even across two channel names.
    std::vector<Envelope> replies;
    MethodChannel ch(hub.appEnd(), "t/x");
    ch.invokeMethod("fail", {}, [&](const Envelope& e) { replies.push_back(e); });
    ch.invokeMethod("other", {}, [&](const Envelope& e) { replies.push_back(e); });
    // No handler is registered under this name, and the caller still gets an answer, the same kind
    // as for a method that a handler declines.
    MethodChannel(hub.appEnd(), "t/nobody").invokeMethod("any", {}, [&](const Envelope& e) { replies.push_back(e); });
    QVERIFY(waitUntil([&] { return replies.size() == 3; }));
    QCOMPARE(replies[0].kind, Envelope::Kind::Error);
    QCOMPARE(QString::fromStdString(replies[0].error.code), QStringLiteral("bad"));
    QVERIFY(replies[0].error.details == EncodableValue(3));
    QCOMPARE(replies[1].kind, Envelope::Kind::NotImplemented);
    QCOMPARE(replies[2].kind, Envelope::Kind::NotImplemented);
}

void TestChannels::malformedCallGetsErrorReply() {
    MessengerHub hub;
    bool called = false;
    MethodChannel(hub.nativeEnd(), "t/m").setMethodCallHandler([&](const MethodCall&, std::shared_ptr<MethodResult> r) {
        called = true;
        r->success();
    });
    std::vector<Envelope> replies;
    // Sent as raw bytes through the app end, because invokeMethod would encode a well-formed call.
    // The refusal has to come back as an Error envelope without the handler being run.
    for (ByteBuffer junk : {ByteBuffer{}, ByteBuffer{7, 200, 'a'}, ByteBuffer{3, 1, 2}})
        hub.appEnd()->send("t/m", junk, [&](const ByteBuffer& b) { replies.push_back(StandardCodec::decodeEnvelope(b)); });
    QVERIFY(waitUntil([&] { return replies.size() == 3; }));
    QVERIFY(!called);
    for (const auto& e : replies) {
        QCOMPARE(e.kind, Envelope::Kind::Error);
        QCOMPARE(QString::fromStdString(e.error.code), QStringLiteral("malformed_call"));
    }
}

void TestChannels::droppedReplyStillAnswers() {
    MessengerHub hub;
    // The handler lets its MethodResult go without answering. Releasing the last reference has to
    // produce a reply, or the caller would wait forever.
    MethodChannel(hub.nativeEnd(), "t/d").setMethodCallHandler([](const MethodCall&, std::shared_ptr<MethodResult>) {});
    std::optional<Envelope> reply;
    MethodChannel(hub.appEnd(), "t/d").invokeMethod("x", {}, [&](const Envelope& e) { reply = e; });
    QVERIFY(waitUntil([&] { return reply.has_value(); }));
    QCOMPARE(reply->kind, Envelope::Kind::NotImplemented);
}

void TestChannels::replyFromWorkerThreadArrivesOnLoop() {
    MessengerHub hub;
    MethodChannel(hub.nativeEnd(), "t/w").setMethodCallHandler([](const MethodCall&, std::shared_ptr<MethodResult> r) {
        // Capturing r by value keeps the result alive after the handler returns. Without that copy
        // the call would be answered as a dropped reply, not with 9.
        QThreadPool::globalInstance()->start([r] { r->success(EncodableValue(int32_t(9))); });
    });
    QThread* replyThread = nullptr;
    MethodChannel(hub.appEnd(), "t/w").invokeMethod("x", {}, [&](const Envelope& e) {
        // A failing QVERIFY returns from this lambda alone. replyThread then stays null, so the
        // wait below fails as well.
        QVERIFY(e.value == EncodableValue(int32_t(9)));
        replyThread = QThread::currentThread();
    });
    QVERIFY(waitUntil([&] { return replyThread != nullptr; }));
    QCOMPARE(replyThread, QThread::currentThread());
}

void TestChannels::eventStreamListenEventsEndCancel() {
    MessengerHub hub;
    testsupport::FakeEventSource source(hub.nativeEnd(), "t/events");
    std::vector<EncodableValue> events;
    bool ended = false;
    EventStream stream(hub.appEnd(), "t/events");
    // Errors are stored as text beside the values, which lets one vector show their order: 1, then
    // "error:oops", then 2.
    stream.listen({}, [&](const Envelope& e) { events.push_back(e.kind == Envelope::Kind::Error ? EncodableValue("error:" + e.error.code) : e.value); },
                  [&] { ended = true; });
    // The listen request needs the event loop to reach the source, so sending starts once the
    // source reports a listener.
    QVERIFY(waitUntil([&] { return source.hasListener(); }));
    source.send(EncodableValue(1));
    source.sendError("oops", "bad");
    source.send(EncodableValue(2));
    // The third event arrives after an error, so an error does not end the stream; end() does
    // that.
    QVERIFY(waitUntil([&] { return events.size() == 3; }));
    QVERIFY(events[0] == EncodableValue(1));
    QVERIFY(events[1] == EncodableValue("error:oops"));
    source.end();
    QVERIFY(waitUntil([&] { return ended; }));

    // Listening again, then cancelling, stops the source.
    stream.listen({}, [&](const Envelope& e) { events.push_back(e.value); });
    // The count must reach 2, so a state left over from the first listen cannot satisfy this wait.
    QVERIFY(waitUntil([&] { return source.listenCount() == 2 && source.hasListener(); }));
    stream.cancel();
    QVERIFY(waitUntil([&] { return !source.hasListener(); }));
}

TAVU_TEST_GUILESS_MAIN(TestChannels)
}  // namespace test_channels

#include "test_channels.moc"
