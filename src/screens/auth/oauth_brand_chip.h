#pragma once

#include <QColor>
#include <QPushButton>

// The look of the provider buttons: full width, 44 high, corners of 8, the
// provider's 24 px icon and its caption on one line, centred.
class OAuthBrandChip : public QPushButton {
    Q_OBJECT

public:
    OAuthBrandChip(QString captionKey, QString iconPath, bool tintIcon, QWidget *parent = nullptr);

    QString captionKey() const { return _captionKey; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

    virtual QColor background() const = 0;
    virtual QColor foreground() const = 0;

private:
    QString _captionKey;
    QString _iconPath;
    bool _tintIcon;
};

// "login_with_yandex": black on a light theme, white on a dark one.
class OAuthYandexLoginButton : public OAuthBrandChip {
    Q_OBJECT
public:
    explicit OAuthYandexLoginButton(std::function<void()> onPressed, QWidget *parent = nullptr);

protected:
    QColor background() const override;
    QColor foreground() const override;
};

// "login_with_vk": white on the provider's blue.
class OAuthVkLoginButton : public OAuthBrandChip {
    Q_OBJECT
public:
    explicit OAuthVkLoginButton(std::function<void()> onPressed, QWidget *parent = nullptr);

protected:
    QColor background() const override;
    QColor foreground() const override;
};
