/*
 * Draws the provider sign-in buttons by hand, while QPushButton still handles clicks, focus and
 * the pressed state. Painting goes from back to front: fill, hover or press tint, focus ring,
 * icon, caption. The subclasses supply the caption key, the icon and the two colours, and pass
 * clicks to a callback. The colours are asked for at each paint, so a theme change needs no more
 * than a repaint.
 */
#include "screens/auth/oauth_brand_chip.h"

#include "core/config/app_assets.h"
#include "core/i18n/text_keys.h"
#include "core/storage/theme_customizer.h"
#include "screens/auth/auth_theme.h"
#include "ui/kit/kit_translate.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

OAuthBrandChip::OAuthBrandChip(QString captionKey, QString iconPath, bool tintIcon, QWidget *parent)
    : QPushButton(parent)
    , _captionKey(std::move(captionKey))
    , _iconPath(std::move(iconPath))
    , _tintIcon(tintIcon)
{
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // paintEvent() translates the key itself, but the button's text is kept in step because Qt
    // takes the accessible name from it.
    setText(kitTranslate(_captionKey));
    ThemeCustomizer::addListener(this, [this](const ThemeCustomizer &, const ThemeCustomizer &) {
        setText(kitTranslate(_captionKey));
        // setText() does nothing when the caption is unchanged, so a change of theme alone needs
        // this call to repaint.
        update();
    });
}

void OAuthBrandChip::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setText(kitTranslate(_captionKey));
}

void OAuthBrandChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = foreground();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, background());
    if (isDown() || underMouse()) {
        QColor overlay = fg;
        // Pressed wins over hovered: 36 of 255 is about 14 % of the caption colour, 20 about 8 %.
        overlay.setAlpha(isDown() ? 36 : 20);
        p.fillPath(shape, overlay);
    }
    if (hasFocus()) {
        // A solid ring in the caption's colour inside the edge, as the
        // kit's filled buttons show their focus.
        p.setPen(QPen(fg, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
    }

    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    p.setFont(f);
    const QString caption = kitTranslate(_captionKey);
    const int iconSize = 24;
    const int gap = 10;
    const QString path = AppAssets::absolutePath(_iconPath);
    // With no icon file the caption is centred alone, without a gap for the icon.
    const bool hasIcon = QFileInfo::exists(path);
    // Leaves 16 px free at each side. At width 300 with an icon the caption may take 300 - 32 - 34
    // = 234 px; a 120 px caption makes the total 154, so the icon starts at 73 and the text at
    // 107.
    const int maxText = width() - 32 - (hasIcon ? iconSize + gap : 0);
    const QString shown = p.fontMetrics().elidedText(caption, Qt::ElideRight, std::max(0, maxText));
    const int textWidth = p.fontMetrics().horizontalAdvance(shown);
    const int total = textWidth + (hasIcon ? iconSize + gap : 0);
    int x = (width() - total) / 2;
    if (hasIcon) {
        QSvgRenderer svg(path);
        const QRectF iconRect(x, (height() - iconSize) / 2.0, iconSize, iconSize);
        if (_tintIcon) {
            // Drawn at 48 by 48 and scaled into the 24 px square, which keeps the edges finer on
            // dense screens.
            QImage image(iconSize * 2, iconSize * 2, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter ip(&image);
            svg.render(&ip);
            // SourceIn keeps the icon's alpha and replaces its colours with the caption colour. It
            // needs an image of its own, as on the button it would also affect the background.
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(image.rect(), fg);
            ip.end();
            p.drawImage(iconRect, image);
        } else {
            svg.render(&p, iconRect);
        }
        x += iconSize + gap;
    }
    p.setPen(fg);
    p.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

OAuthYandexLoginButton::OAuthYandexLoginButton(std::function<void()> onPressed, QWidget *parent)
    : OAuthBrandChip(TR_KEY("login_with_yandex"), QStringLiteral("assets/images/brand/yandex_id.svg"), false,
                     parent)
{
    setObjectName(QStringLiteral("yandex-id-button"));
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        // Calling an empty std::function would throw, so a button without a callback just does
        // nothing.
        if (onPressed)
            onPressed();
    });
}

QColor OAuthYandexLoginButton::background() const
{
    return authThemeIsDark() ? QColor(Qt::white) : QColor(Qt::black);
}

QColor OAuthYandexLoginButton::foreground() const
{
    return authThemeIsDark() ? QColor(Qt::black) : QColor(Qt::white);
}

OAuthVkLoginButton::OAuthVkLoginButton(std::function<void()> onPressed, QWidget *parent)
    : OAuthBrandChip(TR_KEY("login_with_vk"), QStringLiteral("assets/images/brand/vk_id.svg"), true, parent)
{
    setObjectName(QStringLiteral("OAuthVkLoginButton"));
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

QColor OAuthVkLoginButton::background() const
{
    // The same in both themes, which is why the icon is tinted to the white caption colour.
    return QColor(0, 119, 255);
}

QColor OAuthVkLoginButton::foreground() const
{
    return Qt::white;
}

#include "moc_oauth_brand_chip.cpp"
