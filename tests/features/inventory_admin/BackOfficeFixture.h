#pragma once

#include "core/state/ProviderContainer.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "support/Await.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The demo shop on the backend double with a signed-in admin, and a
// 1280 x 720 window to show a screen in, with what a test needs to read
// the cards and work the dialogs.
class BackOfficeFixture
{
public:
    BackOfficeFixture() { seedDemoData(fx.backend); }
    // Requests a screen started must be answered and read before the
    // client goes: a reply still open when its client is destroyed is freed
    // twice.
    ~BackOfficeFixture()
    {
        window.reset();
        fx.backend.releaseHeldRequests();
        roundTrip();
    }

    template<class Screen>
    Screen *show()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new Screen(fx.container, window.get());
        layout->addWidget(screen);
        window->resize(1280, 720);
        window->show();
        return screen;
    }

    CollectionStore &store(const char *path) { return fx.backend.collection(QString::fromLatin1(path)); }

    // The cards shown, in order.
    QList<QWidget *> cards(const char *objectName) const
    {
        QList<QWidget *> shown;
        const auto lists = window->findChildren<backoffice_detail::CardList *>();
        for (auto *list : lists) {
            if (!list->isVisible())
                continue;
            for (QWidget *card : list->cards()) {
                if (card->objectName() == QLatin1String(objectName))
                    shown.append(card);
            }
        }
        return shown;
    }

    // The text of a card's label, or nullopt when the card has none.
    static std::optional<QString> text(QWidget *card, const char *objectName)
    {
        auto *label = card->findChild<QLabel *>(QString::fromLatin1(objectName));
        return label ? std::optional(label->text()) : std::nullopt;
    }

    // The texts of one label of every card shown.
    QStringList texts(const char *cardName, const char *labelName) const
    {
        QStringList found;
        for (QWidget *card : cards(cardName))
            found << text(card, labelName).value_or(QStringLiteral("<none>"));
        return found;
    }

    // Picks an entry of the card's three-dot menu.
    static void chooseMenuEntry(QWidget *card, const QString &entry)
    {
        auto *menu = card->findChild<backoffice_detail::RowMenuButton *>();
        QVERIFY(menu);
        QAction *action = menu->entry(entry);
        QVERIFY(action);
        action->trigger();
    }

    // The dialog on top, or nullptr.
    AppDialog *dialog() const
    {
        const auto open = ModalOverlay::openOverlays(window.get());
        return open.isEmpty() ? nullptr : qobject_cast<AppDialog *>(open.last());
    }

    static CustomInput *field(AppDialog *dialog, const QString &caption)
    {
        for (auto *input : dialog->findChildren<CustomInput *>()) {
            if (input->caption() == caption)
                return input;
        }
        return nullptr;
    }

    static void press(CustomButton *button)
    {
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString snackText() const
    {
        SnackBar *bar = SnackBar::current(window.get());
        return bar ? bar->text() : QString();
    }

    QColor snackColor() const
    {
        SnackBar *bar = SnackBar::current(window.get());
        return bar ? bar->background() : QColor();
    }

    // One request through the shared client: replies sent before it are read by its end.
    void roundTrip() { testing::await(fx.client().get(QStringLiteral("/categories/"))); }

    int count(const char *method, const char *path) const
    {
        return fx.backend.requestCount(QString::fromLatin1(method), QString::fromLatin1(path));
    }

    SignedInBackend fx;
    std::unique_ptr<QWidget> window;
};
