#pragma once
// Opens and closes pages on the page stack of the interface root. Every
// operation takes the widget it is called from (its context): the stack
// holding it, else the stack of the root in use. A completion receives the
// page's result when the page closes (an invalid QVariant when it closed with
// none, as by its back button); it runs only while its context still exists.

#include "page_stack.h"

namespace app {

class NavigationService {
public:
    using Completion = PageStack::Completion;

    // Nothing happens for a null screen (false).
    static bool push(QWidget* context, QWidget* screen, Completion done = {});
    static bool pushReplacement(QWidget* context, QWidget* screen, Completion done = {});
    // Closes the sheet or dialog holding the context, else the top route, with
    // the result. The first page never closes.
    static void pop(QWidget* context, const QVariant& result = {});
    static void popToFirst(QWidget* context);
    // Closes the two topmost routes.
    static void popCount(QWidget* context);
    // Starts the interface again from the splash screen: the splash page on
    // top, every route below removed; the root and its holders stay.
    static void restartApp(QWidget* context);

    static PageStack* stackOf(const QWidget* context);
};

}  // namespace app
