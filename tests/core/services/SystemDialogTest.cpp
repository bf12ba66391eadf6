#include "core/services/FilePicker.h"
#include "core/services/QtPrinting.h"
#include "core/theme/AppTheme.h"
#include "support/Await.h"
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

// The shown dialog of that class, if any.
template<class Dialog>
Dialog *shownDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

bool paintedOrange(QPushButton *button)
{
    return button->grab().toImage().pixelColor(button->width() / 2, 8) == AppTheme::primaryColor;
}

// Every shown button of the dialog keeps the style's own look.
void expectUnthemed(QDialog *dialog)
{
    const auto buttons = dialog->findChildren<QPushButton *>();
    QVERIFY(!buttons.isEmpty());
    for (QPushButton *button : buttons) {
        if (button->isVisible())
            QVERIFY2(!paintedOrange(button), qPrintable(button->text()));
    }
}

PrintDocument blankLabel()
{
    return {.jobName = QStringLiteral("Label"),
            .pageSize = QPageSize(QSizeF(50, 30), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            .paintPage = [](QPainter &, int) {}};
}

} // namespace

// The platform's file and print dialogs: outside the app's styled windows,
// yet modal to the window that opened them; the file dialog's start folder.
class SystemDialogTest : public QObject
{
    Q_OBJECT

    QApplication *app() { return qobject_cast<QApplication *>(QCoreApplication::instance()); }

    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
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
        QVERIFY(paintedOrange(m_context));
    }

    void cleanup()
    {
        m_window.reset();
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
        auto *dialog = shownDialog<QFileDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), m_window->windowHandle());
        expectUnthemed(dialog);
        dialog->reject();
        QCOMPARE(testing::await(std::move(picked)), std::nullopt);
    }

    void thePrintDialogKeepsThePlatformsLookAndGoesWithItsContext()
    {
        QtPrinting().printDocument(m_context, blankLabel());
        QPointer<QPrintDialog> dialog = shownDialog<QPrintDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), m_window->windowHandle());
        expectUnthemed(dialog);
        delete m_context;
        QTRY_VERIFY(!dialog);
    }

    void theFileDialogOpensInTheDocumentsFolder_data()
    {
        QTest::addColumn<bool>("documentsExists");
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
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(QDir(home.path()).filePath(QStringLiteral("work")));
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            if (!savedConfig.isEmpty())
                qputenv("XDG_CONFIG_HOME", savedConfig);
            QDir::setCurrent(savedCurrent);
        });

        QtFilePicker picker;
        auto picked = picker.pickFile(m_context, {});
        auto *dialog = shownDialog<QFileDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->directory().absolutePath(), QDir(QDir(home.path()).filePath(expected)).absolutePath());
        dialog->reject();
        QCOMPARE(testing::await(std::move(picked)), std::nullopt);
    }
};

TESOKA_TEST(SystemDialogTest);
#include "SystemDialogTest.moc"
