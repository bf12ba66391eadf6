#pragma once

#include <QWidget>

// Shown at "/" while the start-up session check runs: the logo, the word
// mark and the maker's line. The route table moves on when the check ends.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _build();
};
