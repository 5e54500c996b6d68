#pragma once
// Driving the real program on the sample back end: the application module
// from the build, a visible widget by name, the sign-in from the first
// window, and a business card tapped to its home.

#include "embedding/engine.h"
#include "host/host_window.h"
#include "sample_backend.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testsupport {

inline embedding::EngineProject realProject() {
    embedding::EngineProject p;
    p.projectFolder = qEnvironmentVariable("TAVU_BUILD_DIR") + "/bin/data";
    p.assetsFolder = p.projectFolder + "/assets";
    p.applicationFile = p.projectFolder + "/app.so";
    return p;
}

template <typename W = QWidget>
W* shown(QWidget& window, const char* name) {
    for (W* w : window.findChildren<W*>(QString::fromLatin1(name)))
        if (w->isVisible()) return w;
    return nullptr;
}

// The widget once it is shown, for a step that acts on it: a busy machine
// may take a while to show the page before. Null only after the deadline.
template <typename W = QWidget>
W* shownSoon(QWidget& window, const char* name) {
    W* found = nullptr;
    testsupport::waitUntil([&] { return (found = shown<W>(window, name)) != nullptr; });
    return found;
}

inline bool labelShown(QWidget& window, const QString& text) {
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisible() && l->text() == text) return true;
    return false;
}

// The texts of the visible labels and buttons under `root`, for what a
// picture of it must show.
inline QStringList shownTexts(QWidget* root) {
    QStringList texts;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) texts << l->text();
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) texts << b->text();
    return texts;
}

inline void clickCentre(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// The first start's question of how this computer is used, once the splash
// handed over. The splash stays five seconds for a person; a drive that has
// seen it on screen ends that wait, as test_onboarding does, and the
// hand-over still follows the start-up steps. Null only after the deadline.
inline QWidget* pastTheSplash(QWidget& window) {
    QWidget* mode = nullptr;
    waitUntil([&] {
        if (auto* handOver = window.findChild<QTimer*>(QStringLiteral("splashHandOver"));
            handOver && handOver->isActive() && handOver->interval() > 0 && window.isVisible())
            handOver->start(0);
        return (mode = shown(window, "modeSelectionView")) != nullptr;
    });
    return mode;
}

// The first window's answer to how this computer is used ("Default Mode",
// "POS Mode", "Kiosk Mode"), and Continue.
inline bool chooseStartMode(QWidget& window, const QString& mode) {
    if (!pastTheSplash(window)) return false;
    for (QWidget* card : window.findChildren<QWidget*>(QStringLiteral("modeOptionCard")))
        for (QLabel* label : card->findChildren<QLabel*>())
            if (card->isVisible() && label->text() == mode) {
                QTest::mouseClick(card, Qt::LeftButton);
                QTest::mouseClick(shownSoon(window, "modeContinue"), Qt::LeftButton);
                return true;
            }
    return false;
}

// On the sign-in page: the e-mail road with the sample account, its code
// typed once asked for.
inline bool signInByEmail(QWidget& window) {
    QTest::mouseClick(shownSoon<QPushButton>(window, "emailTab"), Qt::LeftButton);
    QTest::keyClicks(shownSoon<QLineEdit>(window, "emailField"), demo::SampleBackend::kEmail);
    QTest::keyClicks(shownSoon<QLineEdit>(window, "passwordField"), demo::SampleBackend::kPassword);
    QTest::mouseClick(shownSoon(window, "emailProceed"), Qt::LeftButton);
    if (!waitUntil([&] { return shown<QLineEdit>(window, "codeEditor") != nullptr; })) return false;
    QTest::keyClicks(shownSoon<QLineEdit>(window, "codeEditor"), demo::SampleBackend::kCode);
    return true;
}

// From the first window, through "Default Mode" and the e-mail sign-in with
// the sample account, to the card of the named business on the list.
inline QWidget* signInToBusinessCard(QWidget& window, const QString& name) {
    if (!chooseStartMode(window, QStringLiteral("Default Mode"))) return nullptr;
    if (!waitUntil([&] { return shown(window, "loginPage") != nullptr; })) return nullptr;
    if (!signInByEmail(window)) return nullptr;
    QWidget* card = nullptr;
    waitUntil([&] {
        for (QWidget* c : window.findChildren<QWidget*>("singleBusiness")) {
            auto label = c->findChild<QLabel*>("businessName");
            if (c->isVisible() && label && label->text() == name) card = c;
        }
        return card != nullptr;
    }, 15000);
    return card;
}

// Signed in, the named business tapped, and its home (by object name) shown.
inline bool openBusiness(QWidget& window, const QString& name, const char* home) {
    QWidget* card = signInToBusinessCard(window, name);
    if (!card) return false;
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, card->height() / 2));
    return waitUntil([&] { return shown(window, home) != nullptr; });
}

// A desk just paired opens its business: the manager operator's PIN set
// (twice, a screenshot of the form when named), then that operator logged
// in with it, up to the desk's grid.
inline bool setManagerPin(QWidget& window, const char* pin, const QString& screenshot = {}) {
    if (!waitUntil([&] { return shown(window, "ManagerSetupView") != nullptr; }, 60000)) return false;
    QTest::keyClicks(shownSoon<QLineEdit>(window, "setupPin"), pin);
    QTest::keyClicks(shownSoon<QLineEdit>(window, "setupConfirmPin"), pin);
    if (!screenshot.isEmpty()) {
        QTest::qWait(50);
        window.grab().save(screenshotPath(screenshot));
    }
    QTest::mouseClick(shownSoon(window, "ManagerSetupView")->findChild<QWidget*>("proceedButton"), Qt::LeftButton);
    return true;
}
inline bool setUpDeskManager(QWidget& window, const char* pin, const QString& screenshot = {}) {
    if (!setManagerPin(window, pin, screenshot)) return false;
    QWidget* tile = nullptr;
    if (!waitUntil([&] { return (tile = shown(window, "operatorTile")) != nullptr; })) return false;
    clickCentre(tile);
    if (!waitUntil([&] { return shown(window, "pinKey_0") != nullptr || shown(window, "pinKey_1") != nullptr; })) return false;
    for (const char* digit = pin; *digit; ++digit)
        QTest::mouseClick(shownSoon<QPushButton>(window, QByteArray("pinKey_").append(*digit).constData()), Qt::LeftButton);
    QTest::mouseClick(shownSoon<QPushButton>(window, "pinSubmit"), Qt::LeftButton);
    return waitUntil([&] { return shown(window, "posMainGridView") != nullptr; });
}

// A kiosk just paired: the manager operator's PIN set, then the kiosk's
// own selling screen, where customers order.
inline bool setUpKiosk(QWidget& window, const char* pin) {
    if (!setManagerPin(window, pin)) return false;
    return waitUntil([&] { return shown(window, "KioskOrderingView") != nullptr && shown(window, "actualMakeASaleView") != nullptr; });
}

}  // namespace testsupport
