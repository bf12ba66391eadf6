#pragma once

// The private parts of EditProductScreen, here so tests can reach them.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>

class NetworkImage;
class QLabel;
class QStackedLayout;
class QToolButton;

namespace edit_product_detail {

// The product image box, 160 pixels high: an orange spinner while uploading;
// a picked image with a close button and the band "Tap to change • Will be
// saved as WebP"; the current image with the band "Tap to change image"; or
// an invitation to add one. A click picks an image, except while uploading.
class ImageBox : public QWidget
{
    Q_OBJECT
public:
    enum class Content { uploading, picked, current, empty };

    ImageBox(std::function<void()> onTap, std::function<void()> onClear, QWidget *parent = nullptr);

    void showUploading();
    void showPicked(const QByteArray &bytes);
    void showCurrent(const QString &url);
    void showEmpty();

    Content content() const { return m_content; }
    QToolButton *clearButton() const { return m_clear; }
    NetworkImage *currentImage() const { return m_current; }
    // The band or the line shown, as the user reads it.
    QString caption() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _show(Content content, QWidget *page);

    std::function<void()> m_onTap;
    std::function<void()> m_onClear;
    Content m_content = Content::empty;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_uploading = nullptr;
    QWidget *m_picked = nullptr;
    QLabel *m_pickedImage = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_currentPage = nullptr;
    NetworkImage *m_current = nullptr;
    QWidget *m_empty = nullptr;
    QByteArray m_pickedBytes;
};

} // namespace edit_product_detail
