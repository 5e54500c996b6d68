#pragma once
// The typed amounts every amount form is tried with, in a two-decimal
// currency and English: what each one sends, or the sentence that refuses
// it. A form's test adds the rows with addAmountRows() and compares with
// sentenceFor(), which puts the form's own name for the amount and its own
// words for an empty field in place.

#include <QString>
#include <QTest>

namespace testsupport {

inline void addAmountRows() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");     // empty when refused
    QTest::addColumn<QString>("problem");  // for "The amount"; "<empty>" for the form's own words
    const QString digits = QStringLiteral("Enter the amount as a number, such as 1500 or 1,500.50.");
    const QString decimals = QStringLiteral("The amount can have at most 2 decimals.");
    QTest::newRow("plain") << "1500" << "1500" << "";
    QTest::newRow("grouped") << "1,500" << "1500" << "";
    QTest::newRow("two decimals") << "1500.50" << "1500.50" << "";
    QTest::newRow("three decimals") << "1500.505" << "" << decimals;
    QTest::newRow("negative") << "-500" << "" << "The amount cannot be negative.";
    QTest::newRow("exponent") << "1e309" << "" << digits;
    QTest::newRow("letters") << "abc12x" << "" << digits;
    QTest::newRow("empty") << "" << "" << "<empty>";
    QTest::newRow("twenty digits") << "12345678901234567890" << "" << "The amount cannot be more than 1,000,000,000,000.";
    QTest::newRow("a millionth") << "0.000001" << "" << decimals;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663\u0660\u0660") << "300" << "";
}

// The row's sentence as a form that calls the amount `what` ("The price")
// and says `whenEmpty` for an empty field writes it.
inline QString sentenceFor(const QString& problem, const QString& what, const QString& whenEmpty) {
    if (problem == QLatin1String("<empty>")) return whenEmpty;
    QString s = problem;
    QString lower = what;
    lower[0] = lower[0].toLower();
    return s.replace(QStringLiteral("The amount"), what).replace(QStringLiteral("the amount"), lower);
}

}  // namespace testsupport
