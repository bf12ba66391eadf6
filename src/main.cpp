/*
 * Creates the Qt application object and sets its organization and application names.
 */
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Tesoka");
    QCoreApplication::setApplicationName("Tesoka POS");
    return 0;
}
