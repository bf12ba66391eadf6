#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Lets one test executable hold many QtTest classes: each file registers its
// class with TESOKA_TEST and the main of tests/TestMain.cpp runs them all in turn.
namespace testing {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<std::pair<const char *, TestFactory>> &registry();

struct Registration {
    Registration(const char *name, TestFactory factory)
    {
        registry().emplace_back(name, std::move(factory));
    }
};

} // namespace testing

#define TESOKA_TEST(Class)                                                     \
    static const ::testing::Registration tesokaTestRegistration_##Class(       \
        #Class, [] { return std::unique_ptr<QObject>(new Class); })
