/*
 * Runs the edit and the delete of a category as chains of callbacks: both functions return as soon
 * as their first step has started. The widget they start from anchors the dialogs, the business
 * context and the requests. It may vanish between steps, so it is held in a QPointer and tested
 * before a later step uses it. Results reach the caller through the function passed in, which may
 * be empty.
 */
#include "categories/ui/category_edit_flow.h"

#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "categories/ui/shared/add_new_category.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/circular_spinner.h"
#include "services_and_utils/ui/custom_dialog_box.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QVBoxLayout>

namespace app {

void CategoryEditFlow::edit(QWidget* from, const Category& category, std::function<void()> saved) {
    auto spinnerBox = new QWidget;
    spinnerBox->setObjectName(QStringLiteral("categoryEditSpinner"));
    auto column = new QVBoxLayout(spinnerBox);
    column->addWidget(new CircularSpinner(40, 3, QColor(), spinnerBox), 0, Qt::AlignCenter);
    QPointer<QWidget> spinner(spinnerBox);
    // When the dialog is not shown, the box is deleted here and the pointer cleared. The request
    // still goes out, just without a spinner.
    if (!DialogService::showDialog(from, spinnerBox, {}, false)) {
        delete spinnerBox;
        spinner = nullptr;
    }
    // Both keys start as null, so the body keeps the same shape when the business or the category
    // has no id.
    nlohmann::ordered_json body{{"business_id", nullptr}, {"category_id", nullptr}};
    if (auto id = ListingContext::of(from).businessId()) body["business_id"] = *id;
    if (category.id) body["category_id"] = *category.id;
    QPointer<QWidget> self(from);
    ApiService(from).post(QStringLiteral("business_prices/category_prices"), body,
                          [self, spinner, category, saved](const ApiResponse& r) {
                              // Popped before self is tested, so the spinner closes even when the
                              // widget that started the edit is gone.
                              if (spinner) NavigationService::pop(spinner);
                              if (!self) return;
                              QList<AddNewCategory::Listing> listings;
                              const AnswerReader answer = AnswerReader::list(r);
                              QString error = answer.errorText();
                              if (answer.ok())
                                  for (const auto& item : answer.value()) {
                                      auto l = BusinessPrice::fromJson(item);
                                      // One unreadable listing rejects the whole answer. If the
                                      // second of three fails, an editor opened with the first
                                      // alone would save a shortened list, so the loop stops and
                                      // the error below ends the flow.
                                      if (!l) {
                                          error = AnswerReader::unreadableText();
                                          break;
                                      }
                                      listings << std::make_shared<const BusinessPrice>(std::move(*l));
                                  }
                              // Covers both a failed request and an unreadable item, since each
                              // leaves its words in error. A category that holds no listings has
                              // no error and opens the editor with an empty list.
                              if (!error.isEmpty()) {
                                  CommunicationServices::showErrorToast(
                                      QStringLiteral("Could not load the products of this category: ") + error);
                                  return;
                              }
                              AddNewCategory::Options o;
                              o.category = category;
                              o.showProducts = true;
                              o.listings = listings;
                              NavigationService::push(self, new AddNewCategory(o), [saved](const QVariant& result) {
                                  if (result.toBool() && saved) saved();
                              });
                          });
}

void CategoryEditFlow::confirmDelete(QWidget* from, const Category& category, std::function<void(const ApiResponse&)> done) {
    CustomDialogBoxOptions d;
    d.text = QStringLiteral("Are you sure you want to remove this category?");
    d.showButton = true;
    d.buttonText = QStringLiteral("Do it");
    QPointer<QWidget> self(from);
    DialogService::showMessage(from, d, [self, category, done](const QVariant& answer) {
        // A dismissed dialog ends the flow without calling done, so callers must not rely on done
        // to undo something they set up beforehand.
        if (!self || !answer.toBool()) return;
        nlohmann::ordered_json body{{"category_id", nullptr}, {"business_id", nullptr}};
        if (category.id) body["category_id"] = *category.id;
        // Read after the confirmation, so the request carries the business that is current when
        // the user agrees.
        if (auto id = ListingContext::of(self).businessId()) body["business_id"] = *id;
        // The callback gets refusals as well as successes and is not guarded by self, so callers
        // must guard whatever they capture.
        ApiService(self).post(QStringLiteral("categories/delete_this_category"), body, [done](const ApiResponse& r) {
            if (done) done(r);
        });
    });
}

}  // namespace app
