/*
 * Keeps the state of one search, from the typed query through its pages to the grouped rows and
 * the page a tapped hit opens. performSearch() fixes the query and run number and goes to the
 * online request or to runOffline(); both routes end in apply(), which merges the hits, ends the
 * loading state and emits changed(). The run number rises with each new search and each clear,
 * which is how late answers are recognised. A failed or unreadable online answer also goes through
 * runOffline(), with its failure text kept.
 */
#include "search_session.h"

#include "business_user/business_user.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline_search.h"
#include "search_service.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace app {

SearchSession::SearchSession(QStringList permittedTypes, Deps deps, QObject* parent)
    : QObject(parent), permittedTypes_(std::move(permittedTypes)), deps_(std::move(deps)) {}

void SearchSession::performSearch(const QString& rawQuery, bool loadMore) {
    if (loadMore) {
        // Only a load more is refused while a request runs. A new search may start at any time and
        // replaces the running one through the run number.
        if (!hasMore_ || isLoading_ || query_.isEmpty()) return;
    } else {
        const QString trimmed = rawQuery.trimmed();
        // Blank input becomes a clear, so it is neither saved as a term nor sent.
        if (trimmed.isEmpty()) return clearResults();
        query_ = trimmed;
        // The old hits are left in place here, so they stay on screen until apply() replaces them;
        // showing() gives the spinner only when there are none.
        failure_.clear();
        // A load more keeps the number of its search, so a new search started meanwhile also voids
        // the page still under way.
        ++run_;
        currentPage_ = 1;
        hasMore_ = true;
        if (deps_.saveTerm) deps_.saveTerm(query_);
    }
    // Set before changed() goes out, so listeners see the loading state, and further scroll
    // reports are turned away until the page has landed.
    isLoading_ = true;
    loadMoreRunning_ = loadMore;
    emit changed();

    const int run = run_;
    // currentPage_ itself moves only in apply(). With page 2 on screen this asks for 3, and if
    // that request fails currentPage_ is still 2.
    const int page = loadMore ? currentPage_ + 1 : 1;
    const bool online = deps_.online ? deps_.online() : ConnectivityService::instance().isEffectivelyOnline();
    // This route finishes before performSearch() returns, so changed() is emitted a second time
    // within the same call.
    if (!online) return runOffline(run, loadMore);
    // The person chose to sell from what is saved here: the search reads it too.
    const auto business = deps_.businessId ? deps_.businessId() : std::nullopt;
    OfflineService& offline = deps_.offline ? *deps_.offline : OfflineService::instance();
    if (business && offline.sellsFromSavedPrices(*business)) return runOffline(run, loadMore);

    // The answer may arrive after the session is gone, so the guarded pointer is tested before
    // run_ is read through it.
    QPointer<SearchSession> self(this);
    SearchService(this).search(deps_.businessId ? deps_.businessId() : std::nullopt, page, permittedTypes_, query_,
                               [self, run, loadMore, page](const SearchService::Outcome& outcome) {
                                   if (!self || run != self->run_) return;  // a later search has replaced this one
                                   std::optional<SearchPageAnswer> answer;
                                   QString unreadable;
                                   if (outcome.ok()) answer = SearchService::readAnswer(*outcome.answer, &unreadable);
                                   // Empty in two cases: the request failed, or it succeeded but
                                   // its page could not be read. outcome.ok() tells them apart
                                   // below.
                                   if (!answer) {
                                       // The saved hits are shown, and the failure beside them
                                       // with Retry: a failed search is no "nothing found".
                                       // A page that cannot be read is said in plain words; the reader's own go to the log.
                                       if (outcome.ok()) qDebug().noquote() << "Search answer unreadable:" << unreadable;
                                       // Set before runOffline(), because apply() emits changed()
                                       // there and listeners must find the text in place.
                                       self->failure_ = outcome.ok() ? QStringLiteral("Search error: ") + ApiResponse::unreadableText()
                                                                     : outcome.error;
                                       return self->runOffline(run, loadMore);
                                   }
                                   self->failure_.clear();
                                   // Page 2 of 3 leaves more to fetch, page 3 of 3 does not, and a
                                   // page without hits ends paging whatever its figures say.
                                   const bool more = !answer->dataEmpty && answer->currentPage < answer->lastPage;
                                   // An empty page does not move the page number on: after page 2,
                                   // an empty page 3 leaves currentPage_ at 2.
                                   self->apply(run, answer->hits, loadMore, more,
                                               answer->dataEmpty ? self->currentPage_ : page);
                               });
}

void SearchSession::runOffline(int run, bool loadMore) {
    if (run != run_) return;
    // The offline search takes no page number and gives its hits in one list, so a further page
    // cannot come from it.
    if (loadMore) {
        // The hits on screen stay; there is simply nothing more to page through.
        return apply(run, {}, true, false, currentPage_);
    }
    QList<SearchResult> hits;
    const auto business = deps_.businessId ? deps_.businessId() : std::nullopt;
    // Without a business the list stays empty and is still applied, so the search ends as finished
    // with nothing found instead of loading on.
    if (business) {
        OfflineService& offline = deps_.offline ? *deps_.offline : OfflineService::instance();
        hits = OfflineSearch(offline).search(*business, query_, permittedTypes_);
    }
    apply(run, hits, false, false, 1);
}

void SearchSession::apply(int run, const QList<SearchResult>& hits, bool loadMore, bool more, int pageAsked) {
    if (run != run_) return;
    // Holds the keys already shown, so the first hit with a key wins, both against earlier pages
    // and within one page. With order_4 and order_5 on screen, a page of order_5, order_6, order_6
    // adds a single order_6.
    QSet<QString> taken;
    if (loadMore)
        for (const SearchResult& r : results_) taken.insert(r.key());
    QList<SearchResult> kept;
    for (const SearchResult& r : hits) {
        const QString key = r.key();
        if (taken.contains(key)) continue;
        taken.insert(key);
        kept.append(r);
    }
    // A new search replaces the list even when it found nothing, so hits of the previous query
    // never remain under the new one.
    if (loadMore) results_.append(kept);
    else results_ = kept;
    // All of the state is settled before changed() is emitted, because listeners read it back
    // through showing(), groups() and hasMore().
    isLoading_ = false;
    loadMoreRunning_ = false;
    hasSearched_ = true;
    hasMore_ = more;
    currentPage_ = pageAsked;
    emit changed();
}

void SearchSession::clearResults() {
    ++run_;  // whatever still runs no longer counts
    results_.clear();
    failure_.clear();
    // With the results gone as well, this is what brings showing() back to the history.
    hasSearched_ = false;
    isLoading_ = false;
    loadMoreRunning_ = false;
    // An empty query also blocks load more, although hasMore_ keeps its old value until the next
    // search sets it.
    query_.clear();
    emit changed();
}

void SearchSession::onScrolled(int position, int maximum) {
    // A maximum of 0 means there is nothing to scroll; without this test position 0 would already
    // pass the 90 % mark and ask for a page.
    if (maximum <= 0 || isLoading_ || !hasMore_) return;
    // With a maximum of 1000, position 900 asks for the next page and 899 does not.
    if (position >= maximum * 0.9) performSearch(query_, true);
}

// The order of the tests matters: hits on screen win over the spinner while a further page loads,
// and the history appears only as long as no search has finished.
SearchSession::Showing SearchSession::showing(const QString& fieldText) const {
    if (isLoading_ && results_.isEmpty()) return Showing::spinner;
    if (!results_.isEmpty()) return Showing::results;
    if (!hasSearched_) return Showing::history;
    // The product message needs both listings among the permitted types and text still in the
    // field; otherwise the general one is shown.
    if (permittedTypes_.contains(QStringLiteral("business_price")) && !fieldText.trimmed().isEmpty())
        return Showing::noProductFound;
    return Showing::noResults;
}

const QStringList& SearchSession::groupOrder() {
    static const QStringList order{
        QStringLiteral("business_user"), QStringLiteral("business_price"), QStringLiteral("product"),
        QStringLiteral("order"),         QStringLiteral("payment"),        QStringLiteral("purchase_order"),
        QStringLiteral("sales_order"),   QStringLiteral("invoice"),        QStringLiteral("rfq"),
        QStringLiteral("quotation"),     QStringLiteral("grn"),            QStringLiteral("supplier"),
        QStringLiteral("library_item")};
    return order;
}

// Built anew from results_ on each call. Hits keep their order of arrival within a group, and only
// the groups themselves are sorted.
QList<SearchSession::Group> SearchSession::groups() const {
    QList<Group> out;
    for (const SearchResult& r : results_) {
        auto it = std::find_if(out.begin(), out.end(), [&](const Group& g) { return g.type == r.resultType; });
        if (it == out.end()) out.append({r.resultType, {r}});
        else it->hits.append(r);
    }
    const QStringList& order = groupOrder();
    // Listed types come first in list order, the others after them by name. "customer" and
    // "business" are both unlisted, so they follow "library_item", with "business" ahead.
    std::stable_sort(out.begin(), out.end(), [&](const Group& a, const Group& b) {
        const int ia = order.indexOf(a.type), ib = order.indexOf(b.type);
        if (ia >= 0 && ib >= 0) return ia < ib;
        if (ia >= 0 || ib >= 0) return ia >= 0;
        return a.type < b.type;
    });
    return out;
}

int SearchSession::totalRows() const {
    int total = 0;
    // One header row is added for each group: groups of 3 and 2 hits give 4 + 3 = 7 rows, or 8
    // with the trailing row.
    for (const Group& g : groups()) total += int(g.hits.size()) + 1;
    return total + (hasMore_ ? 1 : 0);
}

QStringList SearchSession::searchButtonTypes(const QString& mainTypeSlug) {
    if (mainTypeSlug.toLower() == u"procurement")
        return {QStringLiteral("business_price"), QStringLiteral("business_user"), QStringLiteral("customer"),
                QStringLiteral("payment"),        QStringLiteral("purchase_order"), QStringLiteral("sales_order"),
                QStringLiteral("invoice"),        QStringLiteral("rfq"),            QStringLiteral("quotation"),
                QStringLiteral("grn"),            QStringLiteral("supplier"),       QStringLiteral("library_item")};
    return {QStringLiteral("business_price"), QStringLiteral("business_user"), QStringLiteral("order"),
            QStringLiteral("payment")};
}

QStringList SearchSession::procurementDashboardTypes() {
    // Derived from the button's list, so a type added there appears here too.
    QStringList types = searchButtonTypes(QStringLiteral("procurement"));
    types.removeAll(QStringLiteral("grn"));
    return types;
}

QStringList SearchSession::displayFilterTypes(const QStringList& types) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("business_user"), QStringLiteral("people")},
        {QStringLiteral("business_price"), QStringLiteral("products")},
        {QStringLiteral("order"), QStringLiteral("order")},
        {QStringLiteral("product"), QStringLiteral("product")},
        {QStringLiteral("payment"), QStringLiteral("payment")},
        {QStringLiteral("purchase_order"), QStringLiteral("purchase orders")},
        {QStringLiteral("sales_order"), QStringLiteral("sales orders")},
        {QStringLiteral("invoice"), QStringLiteral("invoices")},
        {QStringLiteral("rfq"), QStringLiteral("RFQs")},
        {QStringLiteral("quotation"), QStringLiteral("quotations")},
        {QStringLiteral("grn"), QStringLiteral("GRNs")},
        {QStringLiteral("supplier"), QStringLiteral("suppliers")},
        {QStringLiteral("library_item"), QStringLiteral("library")},
    };
    QStringList out;
    for (const QString& t : types) {
        // Listings and products would give two nearly equal chips, so "product" stands for both:
        // business_price, product, order become "product" and "order".
        if (t == u"business_price" && types.contains(QStringLiteral("product"))) continue;
        // A type without a label, such as "customer", is shown in lower case with spaces for
        // underscores.
        out << labels.value(t, QString(t).replace(u'_', u' ').toLower());
    }
    return out;
}

SearchSession::Destination SearchSession::destinationFor(const SearchResult& hit, const PermissionChecker& acting) {
    Destination d;
    const QString& type = hit.resultType;
    const auto& raw = hit.raw();
    // Tests the permission and, on refusal, also writes the toast, so a caller only has to return
    // d, whose page name is still empty.
    auto needs = [&](const char* permission, const char* refusal) {
        if (acting.hasPermission(QString::fromLatin1(permission))) return true;
        d.errorToast = QString::fromLatin1(refusal);
        return false;
    };
    // Leaves d untouched when the map has no readable id: neither a page nor a toast results.
    auto byId = [&](const char* page) {
        // Procurement records without an id open nothing.
        if (const auto id = lenient::optIntAt(raw, "id")) {
            d.pageName = QString::fromLatin1(page);
            d.args.insert(QStringLiteral("id"), qlonglong(*id));
        }
    };
    if (type == u"business_user") {
        if (!needs("can_view_customer_details", "You don't have permission to view customer details")) return d;
        const auto member = BusinessUser::fromJson(raw);
        // The page is opened with the person's user id from the member record, not with the id of
        // the hit. An unreadable record and one without a user id end in the same toast.
        const auto userId = member ? member->userId : std::nullopt;
        if (!userId) {
            d.errorToast = QStringLiteral("No details are available for this ") + type;
            return d;
        }
        d.pageName = QString::fromLatin1(pages::kNewUserDetailsPage);
        d.args.insert(QStringLiteral("userId"), qlonglong(*userId));
    } else if (type == u"business_price") {
        auto productId = lenient::optIntAt(raw, "product_id");
        // The listing's own "product_id" comes first, and the nested product's id is used only
        // when that is absent.
        if (!productId) productId = lenient::optIntAt(lenient::at(raw, "product"), "id");
        d.pageName = QString::fromLatin1(pages::kProductDetailsView);
        d.args.insert(QStringLiteral("productId"), productId ? QVariant(qlonglong(*productId)) : QVariant());
    } else if (type == u"product") {
        d.pageName = QString::fromLatin1(pages::kProductDetailsView);
        d.args.insert(QStringLiteral("productId"), qlonglong(hit.id));
    } else if (type == u"order") {
        if (!needs("can_view_order_history", "You don't have permission to view order details")) return d;
        d.pageName = QString::fromLatin1(pages::kOrderDetailsPage);
        // The order id is passed on as text, while the other id arguments are numbers.
        d.args.insert(QStringLiteral("orderId"), lenient::textAt(raw, "id"));
    } else if (type == u"payment") {
        if (!needs("can_view_payment_history", "You don't have permission to view payment details")) return d;
        d.pageName = QString::fromLatin1(pages::kPaymentDetailsPage);
        // The whole record travels as JSON text in place of an id, as it does for a supplier.
        d.args.insert(QStringLiteral("json"), QString::fromStdString(raw.dump()));
    } else if (type == u"purchase_order") {
        byId(pages::kPurchaseOrderDetailView);
    } else if (type == u"sales_order") {
        byId(pages::kSalesOrderDetailView);
    } else if (type == u"invoice") {
        byId(pages::kProcurementInvoiceDetailView);
    } else if (type == u"rfq") {
        byId(pages::kRfqDetailView);
    } else if (type == u"quotation") {
        byId(pages::kQuotationDetailView);
    } else if (type == u"grn") {
        byId(pages::kGrnDetailView);
    } else if (type == u"library_item") {
        byId(pages::kLibraryItemDetailView);
    } else if (type == u"supplier") {
        d.pageName = QString::fromLatin1(pages::kAddEditSupplierView);
        d.args.insert(QStringLiteral("json"), QString::fromStdString(raw.dump()));
    } else {
        d.errorToast = QStringLiteral("No details are available for this ") + type;
        return d;
    }
    // The title is added only when a page was chosen, so a hit that leads nowhere keeps its
    // arguments empty.
    if (!d.pageName.isEmpty()) d.args.insert(QStringLiteral("title"), hit.name);
    return d;
}

}  // namespace app
