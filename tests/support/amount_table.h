#pragma once
// The typed amounts every amount form is tried with, in a two-decimal
// currency and English: what each one sends, or the sentence that refuses
// it. A form's test adds the rows with addAmountRows() and compares with
// sentenceFor(), which puts the form's own name for the amount and its own
// words for an empty field in place.

#include <QList>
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
    QTest::newRow("twelve thousand grouped") << "12,000" << "12000" << "";
    QTest::newRow("ten thousand grouped") << "10,000" << "10000" << "";
    QTest::newRow("minus thirty") << "-30" << "" << "The amount cannot be negative.";
    QTest::newRow("small exponent") << "1e3" << "" << digits;
    QTest::newRow("under the ceiling") << "999999999999.99" << "999999999999.99" << "";
    QTest::newRow("four decimals near the ceiling") << "99999999999.9999" << "" << decimals;
}

struct NumberRow {
    const char* name;
    QString typed, sent, problem;  // sent empty when refused; problem for "The amount"
};

// The typed numbers every number field is tried with, for a field of
// `decimals` decimals that refuses negatives, in English. Near its ceiling
// each accepted text is one a double carries exactly, so it is sent as typed.
inline QList<NumberRow> numberRows(int decimals) {
    const QString digits = decimals > 0 ? QStringLiteral("Enter the amount as a number, such as 1500 or 1,500.50.")
                                        : QStringLiteral("Enter the amount as a number, such as 1500 or 1,500.");
    const QString ceiling = decimals >= 6   ? QStringLiteral("1,000,000,000")
                            : decimals == 5 ? QStringLiteral("10,000,000,000")
                            : decimals == 4 ? QStringLiteral("100,000,000,000")
                                            : QStringLiteral("1,000,000,000,000");
    const QString over = QStringLiteral("The amount cannot be more than ") + ceiling + QLatin1Char('.');
    const QString negative = QStringLiteral("The amount cannot be negative.");
    QList<NumberRow> rows{{"12,000", "12,000", "12000", ""},
                          {"3,750", "3,750", "3750", ""},
                          {"10,000", "10,000", "10000", ""},
                          {"-30", "-30", "", negative},
                          {"-14000", "-14000", "", negative},
                          {"1e3", "1e3", "", digits},
                          {"twenty digits", "12345678901234567890", "", over}};
    if (decimals == 4) {
        // Above about 5.5 x 10^11 a double no longer tells ten-thousandths apart.
        rows.append({"4 decimals at the ceiling", "99999999999.9999", "99999999999.9999", ""});
        rows.append({"4 decimals over the ceiling", "100000000000.0001", "", over});
        rows.append({"4 decimals where a neighbour was sent", "600000000000.0002", "", over});
    } else if (decimals == 6) {
        rows.append({"6 decimals at the ceiling", "999999999.999999", "999999999.999999", ""});
        rows.append({"6 decimals over the ceiling", "1000000000.000001", "", over});
    } else if (decimals >= 2) {
        rows.append({"2 decimals at the ceiling", "999999999999.99", "999999999999.99", ""});
        rows.append({"4 decimals near the ceiling", "99999999999.9999", "",
                     QStringLiteral("The amount can have at most %1 decimals.").arg(decimals)});
    }
    return rows;
}

// numberRows() as a test's data: columns typed, sent and problem.
inline void addNumberRows(int decimals) {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("problem");
    for (const NumberRow& r : numberRows(decimals)) QTest::newRow(r.name) << r.typed << r.sent << r.problem;
}

// The text of the number a JSON body carries under `key` ("3750.0"), as sent.
inline QString rawNumberAt(const QByteArray& body, const QString& key) {
    const QString text = QString::fromUtf8(body);
    const QString quoted = QLatin1Char('"') + key + QStringLiteral("\":");
    const qsizetype at = text.indexOf(quoted);
    if (at < 0) return {};
    qsizetype end = at + quoted.size();
    while (end < text.size() && text[end] != u',' && text[end] != u'}') ++end;
    return text.mid(at + quoted.size(), end - at - quoted.size()).trimmed();
}

// Two decimal texts that write the same number ("3750.0" and "3750").
inline bool sameDecimal(QString a, QString b) {
    auto normal = [](QString s) {
        if (s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        return s;
    };
    return !a.isEmpty() && normal(a) == normal(b);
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
