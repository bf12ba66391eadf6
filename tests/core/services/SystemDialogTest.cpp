/*
 * Opens the platform's file and print dialogs from a themed button in a themed window. The tests
 * check that each dialog keeps the style's look, is transient to that window, answers the picked
 * file or a cancel, and is then deleted. init saves the application's style sheet, palette and
 * font, applies the theme, shows the window, and checks that the button really paints in the
 * primary colour. cleanup destroys the window, deletes leftover top-level dialogs and restores the
 * saved look, so each test starts from the same state. system_dialogs::shown finds the opened
 * dialog, and keep holds a running task that stores its answer.
 */
#include "core/services/FilePicker.h"
#include "core/services/QtPrinting.h"
#include "core/theme/AppTheme.h"
#include "support/Await.h"
#include "support/SystemDialogs.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

bool paintedOrange(QPushButton *button)
{
    // Samples one pixel at the horizontal middle, 8 pixels from the top, and compares it with
    // AppTheme::primaryColor.
    return button->grab().toImage().pixelColor(button->width() / 2, 8) == AppTheme::primaryColor;
}

// Every shown button of the dialog keeps the style's own look.
void expectUnthemed(QDialog *dialog)
{
    const auto buttons = dialog->findChildren<QPushButton *>();
    // A dialog with no buttons would otherwise pass trivially.
    QVERIFY(!buttons.isEmpty());
    for (QPushButton *button : buttons) {
        // Hidden buttons are skipped because grabbing them says nothing about what the user sees.
        if (button->isVisible())
            QVERIFY2(!paintedOrange(button), qPrintable(button->text()));
    }
}

PrintDocument blankLabel()
{
    // ExactMatch keeps the 50 by 30 mm label size from being snapped to a standard page; paintPage
    // draws nothing.
    return {.jobName = QStringLiteral("Label"),
            .pageSize = QPageSize(QSizeF(50, 30), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            .paintPage = [](QPainter &, int) {}};
}

} // namespace

// The platform's file and print dialogs: outside the app's styled windows,
// yet modal to the window that opened them; the file dialog's start folder;
// the answers they give when the user answers them.
class SystemDialogTest : public QObject
{
    Q_OBJECT

    QApplication *app() { return qobject_cast<QApplication *>(QCoreApplication::instance()); }

    // The application's style sheet, palette and font as they were before init, restored by
    // cleanup.
    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
    // Owns the window, so resetting it also deletes m_context as its child.
    std::unique_ptr<QWidget> m_window;
    QPushButton *m_context = nullptr; // a themed control in the app's window

private Q_SLOTS:
    void init()
    {
        m_sheet = app()->styleSheet();
        m_palette = app()->palette();
        m_font = QApplication::font();
        AppTheme::apply(*app());
        m_window = std::make_unique<QWidget>();
        AppTheme::applyTo(*m_window);
        m_context = new QPushButton(QStringLiteral("Print"), m_window.get());
        m_context->resize(160, 52);
        m_window->resize(640, 480);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Confirms that theming reached the button, which gives meaning to the unthemed checks on
        // the dialogs.
        QVERIFY(paintedOrange(m_context));
    }

    void cleanup()
    {
        m_window.reset();
        // Deletes any dialog still at top level so that it cannot leak into the next test.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                delete widget;
        }
        app()->setStyleSheet(m_sheet);
        app()->setPalette(m_palette);
        QApplication::setFont(m_font);
    }

    void theFileDialogKeepsThePlatformsLookAndIsModalToTheWindow()
    {
        QtFilePicker picker;
        auto picked = picker.pickFile(m_context, {.title = QStringLiteral("Import"), .filterName = "Spreadsheets",
                                                  .extensions = {"xlsx", "xls"}});
        auto *dialog = system_dialogs::shown<QFileDialog>();
        QVERIFY(dialog);
        // The dialog's window is transient to the button's top-level window, which makes it modal
        // to that window.
        QCOMPARE(dialog->windowHandle()->transientParent(), m_window->windowHandle());
        expectUnthemed(dialog);
        dialog->reject();
        // Rejecting the file dialog answers nullopt.
        QCOMPARE(testing::await(std::move(picked)), std::nullopt);
    }

    void thePrintDialogKeepsThePlatformsLookAndGoesWithItsContext()
    {
        QtPrinting().printDocument(m_context, blankLabel());
        QPointer<QPrintDialog> dialog = system_dialogs::shown<QPrintDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), m_window->windowHandle());
        expectUnthemed(dialog);
        // The print dialog goes with its context: deleting the button must close and delete it.
        // QTRY_VERIFY spins the event loop until the QPointer turns null.
        delete m_context;
        QTRY_VERIFY(!dialog);
    }

    void theFileDialogAnswersThePickedFileAndGoes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stock.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QtFilePicker picker;
        // The outer optional stays empty until the task finishes; an inner nullopt would mean the
        // user cancelled. running holds the task until the test ends.
        std::optional<std::optional<QString>> picked;
        auto running = system_dialogs::keep(
            picker.pickFile(m_context, {.title = QStringLiteral("Import"), .filterName = "Spreadsheets",
                                        .extensions = {"xlsx", "xls"}}),
            picked);
        QPointer<QFileDialog> dialog = system_dialogs::shown<QFileDialog>();
        QVERIFY(dialog);
        system_dialogs::chooseFile(dialog, path);
        QTRY_VERIFY(picked);
        QCOMPARE(*picked, std::optional<QString>(path));
        QTRY_VERIFY(!dialog); // read, then deleted
    }

    void thePrintDialogAnswersCancelledAndGoes_data()
    {
        QTest::addColumn<bool>("closeTheWindow");
        QTest::newRow("cancel pressed") << false;
        QTest::newRow("asking window closed") << true;
    }
    // Closing the window deletes m_context too, and the dialog must then answer cancelled exactly
    // as for the Cancel button.
    void thePrintDialogAnswersCancelledAndGoes()
    {
        QFETCH(bool, closeTheWindow);
        std::optional<Printing::Outcome> outcome;
        auto running = system_dialogs::keep(QtPrinting().print(m_context, blankLabel()), outcome);
        QPointer<QPrintDialog> dialog = system_dialogs::shown<QPrintDialog>();
        QVERIFY(dialog);
        if (closeTheWindow)
            m_window.reset();
        else
            system_dialogs::click(dialog, QDialogButtonBox::Cancel);
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, Printing::Outcome::cancelled);
        QTRY_VERIFY(!dialog);
    }

    void theFileDialogOpensInTheDocumentsFolder_data()
    {
        QTest::addColumn<bool>("documentsExists");
        // An empty expected path resolves to the home folder itself.
        QTest::addColumn<QString>("expected"); // relative to the home folder
        QTest::newRow("documents") << true << "Documents";
        QTest::newRow("no documents folder: home") << false << "";
    }
    void theFileDialogOpensInTheDocumentsFolder()
    {
        QFETCH(bool, documentsExists);
        QFETCH(QString, expected);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("work")));
        if (documentsExists)
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QString savedCurrent = QDir::currentPath();
        // HOME points at a fresh folder, XDG_CONFIG_HOME is unset, and the current folder is
        // home/work. A dialog that opened in the current folder would therefore fail the
        // comparison.
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(QDir(home.path()).filePath(QStringLiteral("work")));
        // XDG_CONFIG_HOME is put back only when it was set before.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            if (!savedConfig.isEmpty())
                qputenv("XDG_CONFIG_HOME", savedConfig);
            QDir::setCurrent(savedCurrent);
        });

        QtFilePicker picker;
        auto picked = picker.pickFile(m_context, {});
        auto *dialog = system_dialogs::shown<QFileDialog>();
        QVERIFY(dialog);
        // Both sides are made absolute so that different spellings of the same folder compare
        // equal.
        QCOMPARE(dialog->directory().absolutePath(), QDir(QDir(home.path()).filePath(expected)).absolutePath());
        dialog->reject();
        QCOMPARE(testing::await(std::move(picked)), std::nullopt);
    }
};

TESOKA_TEST(SystemDialogTest);
#include "SystemDialogTest.moc"
