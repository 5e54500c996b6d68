#pragma once
// A test of many slow rows runs as shards (tavu_add_qtest's SHARDS), each a
// process of its own at the same time: TAVU_TEST_SHARD="i/n" gives the i-th
// of n its rows, every n-th from the (i-1)-th. What a shard found that only
// all rows together can judge it leaves as lines in TAVU_TEST_SHARD_DIR
// (emptied before the shards start); a last process, TAVU_TEST_SHARD="joined/n",
// takes every shard's lines and judges them. Unset, one process runs it all.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

class TestShard {
public:
    // As the environment names it; the whole test when unset.
    static TestShard current();

    bool whole() const { return count_ == 1 && index_ == 0; }
    bool part() const { return index_ > 0; }
    bool joined() const { return count_ > 1 && index_ == 0; }
    int count() const { return count_; }
    // Whether the row at `place` (the same in every process of the run) is
    // this process's to run; every row is the whole test's.
    bool owns(int place) const { return !part() || place % count_ == index_ - 1; }

    // A shard leaves its lines; false when they could not be written.
    bool leave(const QStringList& lines) const;
    // The lines of every shard, read and then removed so that no later run
    // reads them; empty with `missing` naming the shards that left none.
    std::optional<QList<QStringList>> takeAll(QString* missing) const;

private:
    QString fileOf(int index) const;

    int index_ = 0;  // 1..count in a shard, 0 otherwise
    int count_ = 1;
};

}  // namespace testsupport
