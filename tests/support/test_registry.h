#pragma once
// Every test class registers itself here; one program holds them all and
// runs the classes named on its command line (see test_main.cpp).

#include <vector>

namespace testsupport {

enum class TestApplication { Core, Widgets };

using TestRunner = int (*)(int argc, char** argv);

struct RegisteredTest {
    const char* name;  // the class
    const char* file;  // __FILE__ of its source
    TestApplication application;
    TestRunner run;
};

bool registerTest(const char* name, const char* file, TestApplication application, TestRunner run);
const std::vector<RegisteredTest>& registeredTests();

}  // namespace testsupport
