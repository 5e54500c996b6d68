#pragma once
// Qt Test as every test uses it. QCOMPARE's overloads name qfloat16, so a
// comparison of JSON values needs that type complete to rule them out.

#include <QDeadlineTimer>
#include <QFloat16>
#include <QSignalSpy>
#include <QTest>

#include "support/event_wait.h"
#include "support/state_deadline.h"
#include "support/test_registry.h"

// Qt's waits give up after five seconds, and then wait twice as long again
// only to report by how much they were short, and sleep between looks; these
// wait on events for the state until testsupport::kStateDeadlineMs and fail
// at once after it.
#define TAVU_TRY_UNTIL_(expr)                                                                 \
    testsupport::waitUntil([&]() -> bool { return (expr) || (QTest::runningTest() && QTest::currentTestFailed()); }, \
                           testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run)
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr)       \
    do {                        \
        TAVU_TRY_UNTIL_(expr);  \
        QVERIFY(expr);          \
    } while (false)
#define QTRY_VERIFY2(expr, message) \
    do {                            \
        TAVU_TRY_UNTIL_(expr);      \
        QVERIFY2(expr, message);    \
    } while (false)
#define QTRY_COMPARE(expr, expected)               \
    do {                                           \
        TAVU_TRY_UNTIL_((expr) == (expected));     \
        QCOMPARE(expr, expected);                  \
    } while (false)

// Every test file ends with one of these in place of Qt's own mains: the
// class joins the one test program, and CTest runs it by its file's name.
// Test files are compiled in batches, so each wraps everything after its
// includes in a namespace named after the file.
#define TAVU_TEST_REGISTER_(TestClass, application)                                   \
    static int tavuRunTest_##TestClass(int argc, char** argv) {                       \
        TestClass test;                                                               \
        return QTest::qExec(&test, argc, argv);                                       \
    }                                                                                 \
    [[maybe_unused]] static const bool tavuTestRegistered_##TestClass =               \
        testsupport::registerTest(#TestClass, __FILE__, application, &tavuRunTest_##TestClass);

#define TAVU_TEST_MAIN(TestClass) TAVU_TEST_REGISTER_(TestClass, testsupport::TestApplication::Widgets)
#define TAVU_TEST_GUILESS_MAIN(TestClass) TAVU_TEST_REGISTER_(TestClass, testsupport::TestApplication::Core)

// A test whose program does more than run its class (a child mode, say):
// `runner` is called with the application already made.
#define TAVU_TEST_CUSTOM_MAIN(TestClass, application, runner)           \
    [[maybe_unused]] static const bool tavuTestRegistered_##TestClass = \
        testsupport::registerTest(#TestClass, __FILE__, application, runner);
