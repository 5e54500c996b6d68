#include "support/test_registry.h"

namespace testsupport {

namespace {
// Built on first use: registrations run during static initialisation, in an
// order across files that nothing fixes.
std::vector<RegisteredTest>& registry() {
    static std::vector<RegisteredTest> tests;
    return tests;
}
}  // namespace

bool registerTest(const char* name, const char* file, TestApplication application, TestRunner run) {
    registry().push_back({name, file, application, run});
    return true;
}

const std::vector<RegisteredTest>& registeredTests() { return registry(); }

}  // namespace testsupport
