// The kit's layout clearing: nested layouts freed once, widgets out of sight
// and out of the tree at once and deleted after the event under way (even
// the button whose click cleared them), and what the caller keeps.

#include "widgets/clear_layout.h"

#include "support/qtest_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace test_clear_layout {

using app::widgets::clearLayout;

void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class TestClearLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A column holding a row that holds a column: every widget at every
    // depth goes, each nested layout is destroyed exactly once.
    void nestedLayoutsFreedOnce() {
        QWidget host;
        auto column = new QVBoxLayout(&host);
        QPointer<QLabel> top = new QLabel("top");
        column->addWidget(top);
        QPointer<QHBoxLayout> row = new QHBoxLayout;
        column->addLayout(row);
        QPointer<QLabel> left = new QLabel("left");
        row->addWidget(left);
        row->addSpacing(8);
        QPointer<QVBoxLayout> inner = new QVBoxLayout;
        row->addLayout(inner);
        QPointer<QLabel> deep = new QLabel("deep");
        inner->addWidget(deep);
        inner->addStretch(1);
        column->addStretch(1);
        host.show();
        QSignalSpy rowGone(row.data(), &QObject::destroyed);
        QSignalSpy innerGone(inner.data(), &QObject::destroyed);

        clearLayout(column);
        QCOMPARE(column->count(), 0);
        QCOMPARE(rowGone.size(), 1);
        QCOMPARE(innerGone.size(), 1);
        QVERIFY(!row && !inner);
        for (QLabel* l : {top.data(), left.data(), deep.data()}) {
            QVERIFY(l);  // until the event under way is over
            QVERIFY(!l->isVisible());
            QVERIFY(!l->parent());
        }
        QVERIFY(host.findChildren<QLabel*>().isEmpty());
        runDeferredDeletes();
        QVERIFY(!top && !left && !deep);
        // Ready for the next content, and clearing an empty layout is a no-op.
        column->addWidget(new QLabel("again"));
        clearLayout(column);
        clearLayout(column);
        clearLayout(nullptr);
        QCOMPARE(column->count(), 0);
    }

    // The button that rebuilds its own section is still whole while its
    // click is handled.
    void clearedFromItsOwnClick() {
        QWidget host;
        auto column = new QVBoxLayout(&host);
        QPointer<QPushButton> button = new QPushButton("Rebuild");
        column->addWidget(button);
        QString seen;
        connect(button, &QPushButton::clicked, &host, [&] {
            clearLayout(column);
            seen = button->text();
            column->addWidget(new QLabel("rebuilt"));
        });
        host.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(seen, QString("Rebuild"));
        runDeferredDeletes();
        QVERIFY(!button);
        QCOMPARE(host.findChildren<QLabel*>().size(), 1);
    }

    // A trailing stretch stays, a kept widget stays alive under its parent.
    void keepsWhatTheCallerKeeps() {
        QWidget host;
        auto column = new QVBoxLayout(&host);
        QPointer<QLabel> gone = new QLabel("gone");
        QPointer<QLabel> kept = new QLabel("kept");
        auto row = new QHBoxLayout;
        row->addWidget(kept);
        column->addWidget(gone);
        column->addLayout(row);
        column->addStretch(1);
        host.show();
        clearLayout(column, {.keepLast = 1, .keep = {kept.data()}});
        QCOMPARE(column->count(), 1);
        QVERIFY(column->itemAt(0)->spacerItem());
        runDeferredDeletes();
        QVERIFY(!gone);
        QVERIFY(kept);
        QCOMPARE(kept->parentWidget(), &host);
        QVERIFY(!kept->isVisible());
        column->insertWidget(0, kept);
        kept->show();
        QCOMPARE(column->count(), 2);
    }
};

TAVU_TEST_MAIN(TestClearLayout)

}  // namespace test_clear_layout

#include "test_clear_layout.moc"
