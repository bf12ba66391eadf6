/*
 * Offers three ways to centre content: horizontally between equal stretches, the same inside a
 * frameless scroll area, or both ways at natural size.
 */
#include "core/widgets/CentredPage.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

CentredPage::CentredPage(QWidget *content, QWidget *parent) : QWidget(parent)
{
    auto *centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    // A stretch of 100 against 1 on each side gives nearly all spare width to the content until it
    // reaches its maximum width; after that, the two side stretches share the rest equally.
    centre->addWidget(content, 100);
    centre->addStretch(1);
}

QScrollArea *CentredPage::scrolling(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Widget-resizable, so the page follows the viewport width and stays centred as the window
    // resizes.
    scroll->setWidget(new CentredPage(content));
    return scroll;
}

QWidget *CentredPage::middle(QWidget *content, const QString &objectName)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}
