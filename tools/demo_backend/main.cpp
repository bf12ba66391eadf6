// The demo backend: the backend double with demo data on 127.0.0.1, so the
// app can be tried without a real backend. Runs until killed.
#include "support/BackendDouble.h"
#include "support/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tesoka_demo_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves a demo shop on 127.0.0.1 for Tesoka POS."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8765)."),
                                        QStringLiteral("port"), QStringLiteral("8765"));
    parser.addOption(portOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        err << "Invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    BackendDouble backend;
    const DemoSignIn signIn = seedDemoData(backend);
    addDemoSlashedIds(backend);
    if (!backend.start(quint16(port))) {
        err << "Cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }

    out << "Tesoka demo backend at " << backend.baseUrl() << Qt::endl
        << "Shop username: " << signIn.shopUsername << Qt::endl
        << "Admin:   " << signIn.adminUsername << " / " << signIn.adminPassword << Qt::endl
        << "Cashier: " << signIn.cashierUsername << " / " << signIn.cashierPassword << Qt::endl;
    return app.exec();
}
