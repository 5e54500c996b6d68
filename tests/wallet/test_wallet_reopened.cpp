// A wallet move whose answer was lost outlives its screen: the screen closed
// and opened again for the same wallet, the same move goes again under its
// key (one move on a back end that honours keys), another move is asked of
// the person first ("no" sends nothing, "yes" exactly one more move). The
// customer's deposit and reduction, the business wallet's deposit and
// withdrawal, and the limits.

#include "business_user/members_world.h"

#include "services_and_utils/ui/dialog_service.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "support/temp_environment.h"
#include "wallet/models/wallet.h"
#include "wallet/ui/business_wallet_management_view.h"
#include "wallet/ui/wallet_management_view.h"
#include "wallet/ui/wallet_pages.h"
#include "wallet/ui/wallet_settings_sheet.h"
#include "widgets/amount_field.h"

#include "support/fake_channels.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace test_wallet_reopened {

using Json = nlohmann::ordered_json;
using app::WalletManagementMode;
using testsupport::CannedResponse;
using testsupport::MembersWorld;
using testsupport::waitUntil;

const QString kUpdate = QStringLiteral("wallets/update");
const QString kFee = QStringLiteral("wallets/withdrawal-fee");
const QString kQuestion = QStringLiteral("Earlier payment not confirmed");

Json walletJson() {
    return {{"id", 3}, {"user_id", 800}, {"balance", 250000}, {"business_id", 7}, {"name", "Savings"},
            {"currency", {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
}

std::shared_ptr<const app::Wallet> wallet() {
    auto w = app::Wallet::fromJson(walletJson());
    return w ? std::make_shared<const app::Wallet>(*w) : nullptr;
}

Json manager() {
    return {{"id", 41}, {"user_id", 500}, {"name", "Desk Staff"}, {"role", {{"id", 9}, {"name", "manager"}, {"slug", "manager"}}},
            {"permissions", Json::array()}};
}

// One road of the wallet screens, driven as the person does.
struct Road {
    QString name;
    MembersWorld& w;
    QPointer<QWidget> screen;

    bool limits() const { return name == "limits"; }
    bool business() const { return name.startsWith("business"); }
    WalletManagementMode mode() const {
        return name == "reduction" || name == "business withdrawal" ? WalletManagementMode::reduce : WalletManagementMode::deposit;
    }

    void open() {
        if (limits()) {
            auto sheet = new app::WalletSettingsSheet(wallet());
            auto base = new QWidget;
            w.push(base);
            QVERIFY(app::UIServices::showDatSheet(sheet, true, base, std::nullopt, [](const QVariant&) {}));
            QCoreApplication::processEvents();
            screen = sheet;
        } else if (business()) {
            auto view = w.push(new app::BusinessWalletManagementView(wallet(), mode()));
            view->phoneField()->setText("772123456");
            screen = view;
        } else {
            screen = w.push(new app::WalletManagementView(wallet(), mode()));
        }
    }
    void close() {
        QVERIFY(screen);
        app::NavigationService::pop(screen);
        QVERIFY(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !screen;
        }));
    }
    bool busy() const {
        if (!screen) return false;
        if (auto s = qobject_cast<app::WalletSettingsSheet*>(screen)) return s->isSaving();
        if (auto v = qobject_cast<app::BusinessWalletManagementView*>(screen)) return v->isBusy();
        return qobject_cast<app::WalletManagementView*>(screen)->isProcessing();
    }
    // `amount` for the moves; for the limits "7000" blocks the wallet and
    // any other figure sets that minimum balance instead.
    void send(const QString& amount, const QList<bool>& answers) {
        if (auto s = qobject_cast<app::WalletSettingsSheet*>(screen)) {
            if (amount == "7000") {
                s->blockSwitch()->click();
            } else {
                app::DialogService::setNextAnswer(QVariantMap{{"action", "save"}, {"text", "-" + amount}});
                s->_showMinimumBalanceDialog();
                QVERIFY(waitUntil([&] { return s->limits().minimumBalance.has_value(); }));
            }
            for (bool a : answers) app::DialogService::setNextAnswer(a);
            s->_saveSettings();
            return;
        }
        // The confirmation first, then the question when one is asked.
        app::DialogService::setNextAnswer(true);
        for (bool a : answers) app::DialogService::setNextAnswer(a);
        if (auto v = qobject_cast<app::BusinessWalletManagementView*>(screen)) {
            v->amountField()->setText(amount);
            v->_handleSubmit();
        } else {
            auto c = qobject_cast<app::WalletManagementView*>(screen);
            c->amountField()->setText(amount);
            c->_handleSubmit();
        }
    }
};

class TestWalletReopened : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::ModalOverlay::setAnimationMs(0);
        app::registerWalletPages();
    }
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    void lostThenReopened_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("then");  // "same", "another, no", "another, yes"
        for (const char* road : {"deposit", "reduction", "business deposit", "business withdrawal", "limits"})
            for (const char* then : {"same", "another, no", "another, yes"})
                QTest::newRow(QByteArray(road) + ", " + then) << QString(road) << QString(then);
    }
    void lostThenReopened() {
        QFETCH(QString, road);
        QFETCH(QString, then);
        MembersWorld w;
        int calls = 0;
        w.backend.on("POST", kUpdate, [&](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json(walletJson());
            r.dropConnection = ++calls == 1;  // made, but its answer never comes back
            return r;
        });
        w.backend.on("POST", kFee, [](const testsupport::RecordedRequest& r) {
            const double amount = r.json.value("amount", 0.0);
            return CannedResponse::json({{"requested_amount", amount}, {"korvo_fee", 250}, {"zori_fee", 750},
                                         {"total_deduction", amount + 1000}, {"user_receives", amount}, {"can_withdraw", true},
                                         {"wallet_balance", 250000}});
        });
        w.open(MembersWorld::shop(), MembersWorld::person(manager()));
        Road r{road, w, nullptr};
        r.open();
        r.send("7000", {});
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1 && !r.busy(); }));
        QCOMPARE(w.backend.recordsMade(kUpdate), 1);
        // The person leaves; the screen is gone with everything it held.
        r.close();
        app::DialogService::clearAsked();
        r.open();
        const bool same = then == "same";
        const bool yes = then == "another, yes";
        r.send(same ? "7000" : "6000", same ? QList<bool>{} : QList<bool>{yes});
        if (!same) {
            QVERIFY(waitUntil([&] {
                for (const auto& q : app::DialogService::asked())
                    if (q.title == kQuestion) return true;
                return false;
            }));
        }
        if (then == "another, no") {
            QTest::qWait(50);
            QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
            QCOMPARE(w.backend.recordsMade(kUpdate), 1);
            return;
        }
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 2 && !r.busy(); }));
        QTest::qWait(30);
        const auto sent = w.backend.requestsTo(kUpdate);
        QCOMPARE(sent.size(), 2);
        if (same) {
            for (const auto& q : app::DialogService::asked()) QVERIFY(q.title != kQuestion);
            QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
            QVERIFY(sent[1].replayed);
            QCOMPARE(w.backend.recordsMade(kUpdate), 1);
        } else {
            QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
            QCOMPARE(w.backend.recordsMade(kUpdate), 2);
        }
    }

    // The limits' change lost after the back end blocked the wallet, the
    // sheet opened again: the unsettled change shows first, and the sheet
    // shows the wallet as the back end has it, blocked.
    void reopenedLimitsReadTheBackEnd() {
        MembersWorld w;
        const QString fetch = QStringLiteral("wallets/fetch_this_wallet");
        Json blocked = walletJson();
        blocked["is_blocked"] = true;
        CannedResponse lost = CannedResponse::json(blocked);
        lost.dropConnection = true;
        w.backend.on("POST", kUpdate, lost);
        w.backend.on("POST", fetch, CannedResponse::json(blocked));
        w.open(MembersWorld::shop(), MembersWorld::person(manager()));
        Road r{"limits", w, nullptr};
        r.open();
        auto first = qobject_cast<app::WalletSettingsSheet*>(r.screen);
        QVERIFY(!first->findChild<app::UnsettledPaymentNotice*>()->showing());
        r.send("7000", {});
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1 && !r.busy(); }));
        QCOMPARE(w.backend.requestsTo(fetch).size(), 0);
        r.close();
        r.open();
        auto sheet = qobject_cast<app::WalletSettingsSheet*>(r.screen);
        auto notice = sheet->findChild<app::UnsettledPaymentNotice*>();
        QVERIFY(notice->showing());
        QVERIFY(!notice->inFlight());
        QVERIFY(notice->isVisibleTo(sheet));
        QVERIFY(waitUntil([&] { return sheet->blockSwitch()->isChecked(); }));
        QCOMPARE(w.backend.requestsTo(fetch).size(), 1);
        QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
    }

    // The deposit lost, the screen opened again: the unsettled deposit
    // shows first; another amount asks the question (looked at as shown);
    // Check again resends the same deposit under its key, finds it made and
    // closes as a saved change, with one move on the back end.
    void reopenedWalletAsShown() {
        MembersWorld w;
        int calls = 0;
        w.backend.on("POST", kUpdate, [&](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json(walletJson());
            r.dropConnection = ++calls == 1;
            return r;
        });
        w.open(MembersWorld::shop(), MembersWorld::person(manager()));
        Road r{"deposit", w, nullptr};
        r.open();
        auto first = qobject_cast<app::WalletManagementView*>(r.screen);
        QVERIFY(!first->notice()->showing());
        r.send("3000", {});
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1 && !r.busy(); }));
        r.close();
        QVariant result;
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::deposit), [&](const QVariant& v) { result = v; });
        QVERIFY(view->notice()->showing());
        QVERIFY2(view->notice()->text().contains("UGX 3,000.00"), qPrintable(view->notice()->text()));
        QVERIFY(view->notice()->isVisibleTo(view));
        w.shoot("wallet_reopened_unsettled_deposit");
        // Another amount: the question, shown as the person sees it.
        view->amountField()->setText("5000");
        app::DialogService::setNextAnswer(true);  // the confirmation
        view->_handleSubmit();
        QPushButton* cancel = nullptr;
        QVERIFY(waitUntil([&] {
            for (auto b : w.root->findChildren<QPushButton*>("earlier_cancel"))
                if (b->isVisible()) cancel = b;
            return cancel != nullptr;
        }));
        w.shoot("wallet_reopened_earlier_payment_question");
        cancel->click();
        QTest::qWait(30);
        QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
        // Check again: the same deposit under its key, made once.
        view->notice()->checkAgain();
        QVERIFY(waitUntil([&] { return result.toBool(); }));
        const auto sent = w.backend.requestsTo(kUpdate);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(w.backend.recordsMade(kUpdate), 1);
        QVERIFY(app::UnsettledPayments::instance().ofBusiness(7).isEmpty());
        QVERIFY(w.toastTexts(app::ToastKind::Success).join("|").contains("went through"));
    }

    // The program stopped with a lost deposit and started again: the record
    // is read back from the database, so the same deposit resends under its
    // key and another asks first.
    void restartKeepsTheDeposit() {
        MembersWorld w;
        int calls = 0;
        w.backend.on("POST", kUpdate, [&](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json(walletJson());
            r.dropConnection = ++calls == 1;
            return r;
        });
        w.open(MembersWorld::shop(), MembersWorld::person(manager()));
        Road r{"deposit", w, nullptr};
        r.open();
        r.send("3000", {});
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1 && !r.busy(); }));
        r.close();
        // What a restart does: the keys handed out are forgotten and the file
        // is opened afresh.
        const QString file = app::DatabaseHelper::instance().path();
        app::DatabaseHelper::instance().close();
        app::UnsettledPayments::instance().reload();
        QVERIFY(app::DatabaseHelper::instance().openPath(file).ok());
        w.open(MembersWorld::shop(), MembersWorld::person(manager()));
        r.open();
        r.send("4000", {false});
        QVERIFY(waitUntil([&] {
            for (const auto& q : app::DialogService::asked())
                if (q.title == kQuestion) return true;
            return false;
        }));
        QTest::qWait(30);
        QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
        r.send("3000", {});
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 2 && !r.busy(); }));
        const auto sent = w.backend.requestsTo(kUpdate);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(w.backend.recordsMade(kUpdate), 1);
    }
};

TAVU_TEST_MAIN(TestWalletReopened)

}  // namespace test_wallet_reopened

#include "test_wallet_reopened.moc"
