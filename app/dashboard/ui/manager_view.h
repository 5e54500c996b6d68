#pragma once
// The home of managers and directors: the greeting, the make-a-sale tile, the
// business's headline counts and the cards of its other features, and a scan
// button. Its figures are requested when the page is first shown, refreshed,
// retried, when the business changes and when the layout switches between
// one column and two, never from painting or resizing alone.

#include "dashboard/models/home_rules.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace app {

class HomePageFrame;

class ManagerView : public QWidget {
    Q_OBJECT
public:
    ManagerView(ManagerMode mode, bool showBackButton, QWidget* parent = nullptr);

    ManagerMode mode() const { return mode_; }
    // The keys of the shown sections in order ("services", "appointments",
    // "productsAndCategories", "inventoryAlerts", "stockTakes", "people", "endOfDay").
    QStringList sectionKeys() const;
    bool wideLayoutShown() const { return wide_; }
    bool isDirector() const;
    bool figuresAvailable() const;
    void refreshData();
    void handleScan();
    bool isScanning() const { return scanning_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    bool isWide() const;
    QWidget* makeASaleSection(QWidget* parent);
    QWidget* figureSection(const QString& key, QWidget* parent);
    QWidget* embeddedCard(const QString& key, const char* pageName, const QString& fallbackTitle, QWidget* parent);
    // The other features' cards outlive a redraw of the page and keep what
    // they show until the page's Refresh reloads them; they are made anew
    // for another business or layout.
    QWidget* keptCard(const QString& key, const std::function<QWidget*()>& make);
    void keepCardsThroughRebuild();

    ManagerMode mode_;
    bool showBack_;
    bool shownOnce_ = false;
    bool wide_ = false;
    bool scanning_ = false;
    QWidget* body_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QStringList sections_;
    QHash<QString, QPointer<QWidget>> cards_;
    QString cardsFor_;
};

}  // namespace app
