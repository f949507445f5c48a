#pragma once

#include <QPixmap>
#include <QWidget>

// The signed-in user's avatar in a 28 by 28 circle, cropped to cover, or the
// user icon when there are no avatar bytes or they do not decode. It
// follows the user's state by itself.
class AvatarCircle : public QWidget {
    Q_OBJECT
public:
    explicit AvatarCircle(QWidget* parent = nullptr);

    bool showsImage() const { return !_image.isNull(); }
    QSize sizeHint() const override { return {28, 28}; }

public Q_SLOTS:
    void reload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _image;
};
