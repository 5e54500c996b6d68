#pragma once
// Qt Test as every test uses it. QCOMPARE's overloads name qfloat16, so a
// comparison of JSON values needs that type complete to rule them out.

#include <QFloat16>
#include <QSignalSpy>
#include <QTest>

// Every test file ends with one of these in place of Qt's own mains.
#define TAVU_TEST_MAIN(TestClass) QTEST_MAIN(TestClass)
#define TAVU_TEST_GUILESS_MAIN(TestClass) QTEST_GUILESS_MAIN(TestClass)
