/*
 * Splits one test run over several processes and carries their lines to the one that judges them.
 * current() reads a process's share from the environment, leave() writes a part's file, and
 * takeAll() reads files 1 to n in the joining process. All parts must have finished before the
 * join looks.
 */
#include "support/test_shard.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace testsupport {

TestShard TestShard::current() {
    TestShard shard;
    const QString value = qEnvironmentVariable("TAVU_TEST_SHARD");
    if (value.isEmpty()) return shard;
    bool countOk = false, indexOk = false;
    // Takes everything after the first slash, so "1/3/4" yields "3/4", which is no number and ends
    // in qFatal.
    const int count = value.section('/', 1).toInt(&countOk);
    const QString which = value.section('/', 0, 0);
    const int index = which == QLatin1String("joined") ? 0 : which.toInt(&indexOk);
    // A value that means nothing runs no row rather than all of them.
    if (!countOk || count < 2 || (which != QLatin1String("joined") && (!indexOk || index < 1 || index > count)))
        qFatal("TAVU_TEST_SHARD=%s: expected i/n or joined/n, 1 <= i <= n, n >= 2", qPrintable(value));
    shard.index_ = index;
    shard.count_ = count;
    return shard;
}

// The count is part of the name, so files of a split into 2 and of a split into 3 never meet.
QString TestShard::fileOf(int index) const {
    return qEnvironmentVariable("TAVU_TEST_SHARD_DIR") + QStringLiteral("/shard_%1_of_%2.txt").arg(index).arg(count_);
}

bool TestShard::leave(const QStringList& lines) const {
    if (!part() || qEnvironmentVariable("TAVU_TEST_SHARD_DIR").isEmpty()) return false;
    if (!QDir().mkpath(qEnvironmentVariable("TAVU_TEST_SHARD_DIR"))) return false;
    // Whole or not at all: the join never reads half a file.
    QSaveFile file(fileOf(index_));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    file.write((lines.join('\n') + '\n').toUtf8());
    return file.commit();
}

std::optional<QList<QStringList>> TestShard::takeAll(QString* missing) const {
    QStringList absent;
    QList<QStringList> found;
    if (!joined() || qEnvironmentVariable("TAVU_TEST_SHARD_DIR").isEmpty()) {
        if (missing) *missing = QStringLiteral("not a join of shards (TAVU_TEST_SHARD, TAVU_TEST_SHARD_DIR)");
        return std::nullopt;
    }
    for (int i = 1; i <= count_; ++i) {
        QFile file(fileOf(i));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            absent << QString::number(i);
            continue;
        }
        found << QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The files go even when a shard is absent, so a failed join leaves nothing behind either.
    for (int i = 1; i <= count_; ++i) QFile::remove(fileOf(i));
    if (absent.isEmpty()) return found;
    if (missing) *missing = "no lines from shard " + absent.join(", ") + " of " + QString::number(count_);
    return std::nullopt;
}

}  // namespace testsupport
