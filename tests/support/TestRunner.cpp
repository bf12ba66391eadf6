/*
 * Keeps the registry as a function-local static, built on first call, before any registration uses
 * it.
 */
#include "TestRunner.h"

namespace testing {

std::vector<std::pair<const char *, TestFactory>> &registry()
{
    static std::vector<std::pair<const char *, TestFactory>> tests;
    return tests;
}

} // namespace testing
