#include "support/TestRunner.h"

#include "core/theme/AppIcons.h"
#include "core/utils/SoundUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#include <cstring>

// Usage: test_<area> [ClassName] [QtTest options and function names]
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("TesokaTest");
    QCoreApplication::setApplicationName("tesoka-tests");
    AppIcons::setStrict(true); // a misspelt icon name aborts the test that uses it
    // No audio pipeline unless a test asks for one: GStreamer can deadlock a
    // loaded machine's run.
    SoundUtil::setRecorder([](const QUrl &) {});

    const char *only = nullptr;
    std::vector<char *> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const bool isClassName = argv[i][0] != '-' && std::strchr(argv[i], '(') == nullptr && i == 1;
        bool known = false;
        for (const auto &entry : testing::registry())
            known = known || std::strcmp(entry.first, argv[i]) == 0;
        if (isClassName && known)
            only = argv[i];
        else
            args.push_back(argv[i]);
    }

    int failures = 0;
    for (const auto &[name, factory] : testing::registry()) {
        if (only && std::strcmp(only, name) != 0)
            continue;
        auto test = factory();
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    return failures == 0 ? 0 : 1;
}
