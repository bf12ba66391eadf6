#pragma once

#include <QPointer>
#include <QWidget>

class AppBar;
class CustomButton;
class LazyListView;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class SaleReturnNotifier;

// The shop's sale returns ("/more/returns") from the shared returns holder:
// one card per return, a tap opening its detail; the refresh action starts
// over with a new holder; "Process Return" opens the process-return screen.
class SaleReturnsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleReturnsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }
    CustomButton *processReturnButton() const { return m_processButton; }
    LazyListView *list() const { return m_list; }
    // "loading", "error", "empty" or "list".
    QString shownView() const;
    QString errorText() const;

    // Replaces the holder by a new one, which loads the list again.
    void refresh();

private:
    void _watch(SaleReturnNotifier &returns);
    void _render();
    void _showReturnDetails(const QString &id);
    void _processReturn();
    QWidget *_buildBody();

    ProviderContainer &m_container;
    QPointer<SaleReturnNotifier> m_returns;
    AppBar *m_appBar = nullptr;
    CustomButton *m_processButton = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_error = nullptr;
    LazyListView *m_list = nullptr;
};
