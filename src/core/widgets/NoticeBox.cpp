/*
 * Builds a bordered, rounded frame with an icon at the top left and a wrapping message label that
 * takes the remaining width. The options' object name scopes the style sheet to this frame, and
 * setMessage changes the label's text in place.
 */
#include "core/widgets/NoticeBox.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace WidgetKit;

NoticeBox::NoticeBox(NoticeBoxOptions options, const QString &message, QWidget *parent) : QFrame(parent)
{
    setObjectName(options.objectName);
    // The ID selector matches only this frame; a bare QFrame rule would also reach the label,
    // since QLabel is a QFrame.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(options.objectName, AppTheme::cssColor(options.fill), AppTheme::cssColor(options.border)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(options.icon, options.iconColor, 20, IconStyle::outlined, this), 0, Qt::AlignTop);
    m_text = textLabel(message, poppins(13, 500), options.textColor, this);
    m_text->setObjectName(options.objectName + QStringLiteral("Text"));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
}

QString NoticeBox::message() const
{
    return m_text->text();
}

void NoticeBox::setMessage(const QString &message)
{
    m_text->setText(message);
}
