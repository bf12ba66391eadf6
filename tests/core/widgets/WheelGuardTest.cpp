/*
 * Checks that WheelGuard keeps an unfocused drop-down from taking the mouse wheel inside a tall
 * scroll area. init builds a fresh 400 x 300 page for every test, with a second combo box holding
 * focus and 2000 pixels of spacing so the page can scroll. turnWheel sends one notch to a widget's
 * centre. Unfocused, the drop-down must leave the wheel to the page, with its selection and focus
 * unchanged; focused, it takes the wheel and the page stays put.
 */
#include "core/widgets/WheelGuard.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// One notch of the wheel turned towards the user over the widget's centre.
void turnWheel(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    // A negative vertical angle of 120 is one notch towards the user, which scrolls a page down
    // and moves a combo box to its next item.
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// A guarded drop-down in a tall scrolling page.
class WheelGuardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QScrollArea> m_page;
    QComboBox *m_dropdown = nullptr;
    QComboBox *m_other = nullptr;

private Q_SLOTS:
    void init()
    {
        m_page = std::make_unique<QScrollArea>();
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        m_other = new QComboBox(content);
        column->addWidget(m_other);
        m_dropdown = new QComboBox(content);
        m_dropdown->addItems({"Beverages", "Snacks", "Household"});
        WheelGuard::install(m_dropdown);
        column->addWidget(m_dropdown);
        column->addSpacing(2000);
        m_page->setWidget(content);
        m_page->setWidgetResizable(true);
        m_page->resize(400, 300);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // Focus goes to the other combo box so the guarded one starts each test unfocused.
        m_other->setFocus();
    }
    // Resetting the page deletes its content and both combo boxes; init assigns fresh pointers
    // before the next test uses them.
    void cleanup() { m_page.reset(); }

    void theWheelOverAnUnfocusedDropDownScrollsThePage()
    {
        QVERIFY(!m_dropdown->hasFocus());
        turnWheel(m_dropdown);
        QCOMPARE(m_dropdown->currentText(), QStringLiteral("Beverages"));
        QVERIFY(m_page->verticalScrollBar()->value() > 0);
        QVERIFY(!m_dropdown->hasFocus()); // the wheel gives no focus
    }

    void aFocusedDropDownTakesTheWheel()
    {
        m_dropdown->setFocus();
        QTRY_VERIFY(m_dropdown->hasFocus());
        turnWheel(m_dropdown);
        QCOMPARE(m_dropdown->currentText(), QStringLiteral("Snacks"));
        QCOMPARE(m_page->verticalScrollBar()->value(), 0);
    }
};

TESOKA_TEST(WheelGuardTest);
#include "WheelGuardTest.moc"
