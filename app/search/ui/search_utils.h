#pragma once
// The two ways other screens open the global search: navigate mode (a tapped
// hit opens its record) and select mode (the tapped hit comes back).

#include "search/search_result.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

// Title "Search"; no types: no restriction. `closed` runs when the page closes.
void openSearchPage(QWidget* context, const QStringList& permittedTypes = {}, std::function<void()> closed = {});
// The hit tapped, or none when the page was left with its back button.
void openSearchPageForSelection(QWidget* context, const QStringList& permittedTypes,
                                std::function<void(std::optional<SearchResult>)> done,
                                const QString& title = QStringLiteral("Select Item"));

// Registers the search page, the search button, the contact page and the
// footer with the page factory. Start-up calls it once.
void registerSearchPages();

}  // namespace app
