// A test run as shards: each row belongs to exactly one shard, and the join
// reads every shard's lines once, failing when one left none.

#include "support/test_shard.h"
#include "support/qtest_kit.h"
#include "support/temp_environment.h"

#include <QDir>
#include <QFile>
#include <QObject>

namespace test_shards {

using testsupport::TestShard;

class TestShards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachRowHasOneShard() {
        testsupport::TempEnvironment env;
        env.set("TAVU_TEST_SHARD", "");
        QVERIFY(TestShard::current().whole());
        QVERIFY(TestShard::current().owns(7));
        for (int place = 0; place < 10; ++place) {
            int owners = 0;
            for (int i = 1; i <= 3; ++i) {
                env.set("TAVU_TEST_SHARD", QByteArray::number(i) + "/3");
                owners += TestShard::current().owns(place);
            }
            QCOMPARE(owners, 1);
        }
        env.set("TAVU_TEST_SHARD", "joined/3");
        QVERIFY(TestShard::current().joined());
        QCOMPARE(TestShard::current().count(), 3);
    }

    // What a shard left is read once: a later join finds nothing, and a
    // shard that left nothing is named.
    void theJoinTakesEveryShardOnce() {
        testsupport::TempEnvironment env;
        env.set("TAVU_TEST_SHARD_DIR", (env.root() + "/shards").toUtf8());
        env.set("TAVU_TEST_SHARD", "1/2");
        QVERIFY(TestShard::current().leave({"read GET /a", "ran f/x"}));
        env.set("TAVU_TEST_SHARD", "joined/2");
        QString missing;
        QVERIFY(!TestShard::current().takeAll(&missing));
        QCOMPARE(missing, QStringLiteral("no lines from shard 2 of 2"));
        QVERIFY(QDir(env.root() + "/shards").isEmpty());  // the first shard's lines went too

        env.set("TAVU_TEST_SHARD", "1/2");
        QVERIFY(TestShard::current().leave({"read GET /a"}));
        env.set("TAVU_TEST_SHARD", "2/2");
        QVERIFY(TestShard::current().leave({"read GET /b", "ran f/y"}));
        env.set("TAVU_TEST_SHARD", "joined/2");
        const auto all = TestShard::current().takeAll(&missing);
        QVERIFY(all);
        QCOMPARE(*all, (QList<QStringList>{{"read GET /a"}, {"read GET /b", "ran f/y"}}));
        QVERIFY(!TestShard::current().takeAll(&missing));
        QCOMPARE(missing, QStringLiteral("no lines from shard 1, 2 of 2"));
    }
};

TAVU_TEST_GUILESS_MAIN(TestShards)
}  // namespace test_shards

#include "test_shards.moc"
