/*
 * Turns the facts about a listing into ordered lists of tabs and floating buttons, with a text for
 * each. The predicates in the header decide what applies; tabs() and fabs() fix the order, and the
 * title and label lists follow them entry by entry, so their indexes match.
 */
#include "products/product_details_layout.h"

#include "language/locale_controller.h"

namespace app {

QList<ProductDetailsLayout::Tab> ProductDetailsLayout::tabs() const {
    // Details is there even for an unlisted product, where every other condition is false. A
    // listed procurement product without batch tracking gets details, stock in, stock out, bundles
    // and the four document tabs.
    QList<Tab> t{Tab::details};
    if (showOrdersTab()) t << Tab::orders;
    // Needs the flag itself: being a procurement business brings the stock tabs but not this one.
    if (f_.listed && f_.useBatchTracking) t << Tab::batches;
    if (hasStockFeature()) t << Tab::stockIn << Tab::stockOut;
    if (showBundlesTab()) t << Tab::bundles;
    if (showProcurementTabs()) t << Tab::grns << Tab::pos << Tab::quotations << Tab::rfqs;
    return t;
}

QList<ProductDetailsLayout::Fab> ProductDetailsLayout::fabs() const {
    QList<Fab> out;
    // A listed restaurant product with no order history right and no tracking has no tabs beyond
    // details, and so no buttons either.
    if (!f_.listed || !hasTabs() || f_.isDirector) return out;
    out << (isProcurement() ? Fab::newDocument : Fab::sell);
    // Procurement has the stock feature too, but gets only the new document button and the bundles
    // one.
    if (hasStockFeature() && !isProcurement()) out << Fab::stockIn;
    if (showBundlesTab()) out << Fab::bundles;
    return out;
}

QString ProductDetailsLayout::title(Tab tab) {
    switch (tab) {
    case Tab::details: return QStringLiteral("Details");
    case Tab::orders: return translation().orders();
    case Tab::batches: return QStringLiteral("Batches");
    case Tab::stockIn: return translation().stockIn();
    case Tab::stockOut: return translation().stockOut();
    case Tab::bundles: return translation().bundles();
    case Tab::grns: return QStringLiteral("GRNs");
    case Tab::pos: return QStringLiteral("POs");
    case Tab::quotations: return QStringLiteral("Quotations");
    case Tab::rfqs: return QStringLiteral("RFQs");
    }
    // Reached only by a value outside the enum, since each tab returns above.
    return {};
}

QString ProductDetailsLayout::label(Fab fab) {
    switch (fab) {
    case Fab::newDocument: return QStringLiteral("New Document");
    case Fab::sell: return translation().sell();
    case Fab::stockIn: return translation().stockIn();
    case Fab::bundles: return translation().bundles();
    }
    return {};
}

QStringList ProductDetailsLayout::tabTitles() const {
    QStringList out;
    for (Tab t : tabs()) out << title(t);
    return out;
}

QStringList ProductDetailsLayout::fabLabels() const {
    QStringList out;
    for (Fab f : fabs()) out << label(f);
    return out;
}

}  // namespace app
