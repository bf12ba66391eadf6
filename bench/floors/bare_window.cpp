// The floor of bench_startup: a bare Qt Widgets window. Prints the same line as
// the app's first-frame probe once its first paint is drawn, then exits.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

namespace {

// Takes the figure after "VmRSS:" in /proc/self/status, so "VmRSS:   51234 kB" gives "51234"; "0"
// when the file won't open or has no such line.
QByteArray residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first();
    }
    return "0";
}

class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // m_seen lets only the first paint of any widget print and exit; later paints pass
        // untouched.
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            // Queued, so the paint being handled is drawn before the line prints and the loop
            // exits.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("bare window painted, %s KiB resident\n", residentKiB().constData());
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        // Returning false passes every event on to its widget.
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FirstPaint probe;
    // Filtering at the application sees events for every object, the label's paint included.
    app.installEventFilter(&probe);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Tesoka POS")));
    window.resize(1280, 720);
    window.show();
    return app.exec();
}
