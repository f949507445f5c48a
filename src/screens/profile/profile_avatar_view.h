#pragma once

#include <QPixmap>
#include <QWidget>

// The signed-in user's avatar in a circle of the given radius, cropped to
// cover, or a user icon on light blue when there is no image. Follows the
// session's user state by itself.
class ProfileAvatarView : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileAvatarView(int radius, QWidget* parent = nullptr);

    void setRadius(int radius);
    int radius() const { return _radius; }
    bool showsImage() const { return !_image.isNull(); }
    QSize sizeHint() const override { return {2 * _radius, 2 * _radius}; }

public Q_SLOTS:
    void reload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _radius;
    QPixmap _image;
};
