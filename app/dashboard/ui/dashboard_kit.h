#pragma once
// The small display pieces the role dashboards are built from: a titled
// section, the empty box, the stat, visitor, revenue and leaderboard cards
// and the greeting (the error and loading boxes come from the shared kit). Each shows only what it was given and
// calls back the action it was given; none of them makes a request.

#include "theming/icons.h"
#include "widgets/shared_kit.h"

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

namespace dashboard_colors {
QColor brandGreen();
QColor green();
QColor blue();
QColor teal();
QColor purple();
QColor orange();
QColor amber();
QColor amber700();
QColor red();
QColor indigo();
QColor deepOrange();
QColor orange800();
QColor grey400();
QColor grey600();
QColor tint(const QColor& c, double opacity);
}  // namespace dashboard_colors

// Whether the acting person may open the add-person wizard from a home page.
bool mayAddPeople(const QWidget* from);

// The rounded gradient band at the top of a role's home page: the greeting
// and one line under it.
QWidget* greetingHeader(const QString& greeting, const QString& subtitle, const QString& fromColor,
                        const QString& toColor, QWidget* parent);

class DashboardSection : public QFrame {
    Q_OBJECT
public:
    DashboardSection(const QString& title, QWidget* content, const QColor& accent, bool centred, QWidget* parent = nullptr);
    QString title() const { return title_; }
    QWidget* content() const { return content_; }

private:
    QString title_;
    QWidget* content_;
};

class DashboardEmptyState : public QFrame {
    Q_OBJECT
public:
    DashboardEmptyState(icons::Glyph icon, const QString& message, const QColor& accent, QWidget* parent = nullptr);
};

class StatCard : public QFrame {
    Q_OBJECT
public:
    StatCard(const QString& title, const QString& value, std::optional<QString> subtitle, icons::Glyph icon,
             const QColor& accent, std::function<void()> onTap, bool tall, QWidget* parent = nullptr);
    QString title() const { return title_; }
    QString value() const { return value_; }
    std::optional<QString> subtitle() const { return subtitle_; }
    bool tappable() const { return bool(onTap_); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString title_, value_;
    std::optional<QString> subtitle_;
    std::function<void()> onTap_;
};

class VisitorCard : public QFrame {
    Q_OBJECT
public:
    VisitorCard(const QString& label, int64_t count, int64_t total, const QColor& accent, icons::Glyph icon,
                std::function<void()> onTap, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QString countText() const;
    QString shareLine() const;
    int filled() const;  // of 1000

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    int64_t count_, total_;
    std::function<void()> onTap_;
    QProgressBar* bar_;
};

class RevenueItem : public QFrame {
    Q_OBJECT
public:
    RevenueItem(const QString& typeLabel, double amount, const QColor& accent, icons::Glyph icon,
                const QString& currencyCode, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QString amountLine() const { return amount_; }

private:
    QString label_, amount_;
};

class LeaderboardItem : public QFrame {
    Q_OBJECT
public:
    LeaderboardItem(int rank, const QString& name, int64_t visits, bool topThree, const QString& visitsWord,
                    QWidget* parent = nullptr);
    static QColor rankColor(int rank, bool topThree);
    QString name() const { return name_; }
    QString visitsLine() const { return visits_; }
    int rank() const { return rank_; }
    bool hasTrophy() const { return topThree_; }

private:
    int rank_;
    QString name_, visits_;
    bool topThree_;
};

class ManagerGreetingSection : public QWidget {
    Q_OBJECT
public:
    explicit ManagerGreetingSection(QWidget* parent = nullptr);
    static QString greetingText();
};

}  // namespace app
