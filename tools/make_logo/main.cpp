// Draws the app logo: the sidebar's orange-to-red tile with the white till
// icon, at 240 x 240 (the splash draws it at 120). Usage: tesoka_make_logo <output.png>
#include "core/theme/AppIcons.h"
#include "core/utils/AppResources.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Exactly one argument, the output path, is accepted; any other count prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    // The resources are registered before AppIcons::pixmap needs the icon.
    AppResources::init();
    const int size = 240;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent, so the corners outside the rounded tile stay see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally from the top-left corner to the bottom-right corner.
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, argbColor(0xFFFF9500));
    gradient.setColorAt(1, argbColor(0xFFFF3B30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // The corner radius is 12/40 of the side: 72 px at 240.
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 12.0 / 40, size * 12.0 / 40);
    // The icon takes 22/40 of the side: 132 px, placed at (240 - 132) / 2 = 54 on each axis.
    const int iconSize = size * 22 / 40;
    painter.drawPixmap((size - iconSize) / 2, (size - iconSize) / 2,
                       AppIcons::pixmap(QStringLiteral("point_of_sale"), Qt::white, iconSize));
    // The painter is ended before saving, so the image is no longer being painted on.
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
