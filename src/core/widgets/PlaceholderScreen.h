#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

// Stands in for a screen that is not built yet: the route's name, a note, and
// the arguments the screen will be given (absent ones left out).
class PlaceholderScreen : public QWidget
{
    Q_OBJECT
public:
    using Arguments = QList<QPair<QString, std::optional<QString>>>;

    explicit PlaceholderScreen(const QString &routeName, Arguments arguments = {}, QWidget *parent = nullptr);

    QString routeName() const { return m_routeName; }
    const Arguments &arguments() const { return m_arguments; }
    // The argument's value; nullopt when it is absent or not an argument.
    std::optional<QString> argument(const QString &name) const;

private:
    QString m_routeName;
    Arguments m_arguments;
};
