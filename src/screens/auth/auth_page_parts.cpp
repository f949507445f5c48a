/*
 * Builds the widgets and style strings shared by the sign-in pages, from headings and buttons to
 * the legal sentence and the check box look. The functions keep no state between calls. Colours
 * come from the palette current at the call or from one the caller passes in, so after a change of
 * theme the call has to be made again or the colour set anew.
 */
#include "screens/auth/auth_page_parts.h"

#include "core/i18n/text_keys.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QPainter>
#include <QPainterPath>

MyText *AuthPageParts::title(const QString &key, QWidget *parent)
{
    auto *t = new MyText(key, MyTextType::titleLarge, parent);
    t->setFontWeight(700);
    t->setTextAlign(Qt::AlignHCenter);
    t->setObjectName(QStringLiteral("AuthTitle"));
    return t;
}

MyText *AuthPageParts::subtitle(const QString &key, QWidget *parent)
{
    auto *t = new MyText(key, MyTextType::bodyMedium, parent);
    t->setTextAlign(Qt::AlignHCenter);
    t->setMuted(true);
    t->setSoftWrap(true);
    return t;
}

MyText *AuthPageParts::label(const QString &key, QWidget *parent)
{
    auto *t = new MyText(key, MyTextType::labelLarge, parent);
    t->setFontWeight(600);
    return t;
}

FormPrimaryButton *AuthPageParts::primaryButton(const QString &key, std::function<void()> onPressed,
                                                QWidget *parent)
{
    // The text is made without a parent and handed to the button, which itself goes under
    // `parent`.
    auto *text = new MyText(key, MyTextType::labelLarge);
    text->setFontWeight(600);
    text->setColor(KitPalette::current().onPrimary);
    FormPrimaryButtonOptions options;
    options.height = 44;
    auto *b = new FormPrimaryButton(text, std::move(onPressed), options, parent);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

FormTextActionButton *AuthPageParts::textButton(const QString &key, std::function<void()> onPressed,
                                                QWidget *parent)
{
    auto *text = new MyText(key, MyTextType::labelLarge);
    text->setFontWeight(600);
    text->setColor(KitPalette::current().primary);
    return new FormTextActionButton(text, std::move(onPressed), std::nullopt, parent);
}

// The picture is settled at creation: `obscured` is copied into the painting function, so a page
// that flips the state needs a new toggle to show it.
QWidget *AuthPageParts::eyeToggle(bool obscured, std::function<void()> onPressed, QWidget *parent)
{
    auto *eye = new GlyphButton(
        [obscured](QPainter &p, const QRectF &box, const QColor &color) {
            p.setRenderHint(QPainter::Antialiasing);
            QPen pen(color, 1.6);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The eye is wider than it is high: a 20 by 20 box leaves r 18 wide and 11.2 high,
            // from 4.4 to 15.6.
            const QRectF r = box.adjusted(1, box.height() * 0.22, -1, -box.height() * 0.22);
            QPainterPath outline;
            outline.moveTo(r.left(), r.center().y());
            // A quadratic curve rises only halfway to its control point. With the box above, the
            // control point lies at 4.4 - 5.6 = -1.2 and the corners at 10, so the lid peaks at
            // 4.4, exactly the top of r. The lower lid mirrors it.
            outline.quadTo(r.center().x(), r.top() - r.height() * 0.5, r.right(), r.center().y());
            outline.quadTo(r.center().x(), r.bottom() + r.height() * 0.5, r.left(), r.center().y());
            p.drawPath(outline);
            const double d = r.height() * 0.7;
            p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
            if (obscured)
                p.drawLine(box.topLeft() + QPointF(3, 3), box.bottomRight() - QPointF(3, 3));
        },
        20, parent);
    eye->setObjectName(QStringLiteral("PasswordEye"));
    eye->setFixedSize(28, 28);
    eye->setColor(KitPalette::current().onSurface);
    // The eye is also the context of the connection, so the callback is dropped with it. An empty
    // callback makes the press do nothing.
    QObject::connect(eye, &GlyphButton::clicked, eye, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    return eye;
}

QString AuthPageParts::legalLinksHtml(const QString &prefixKey, const KitPalette &palette)
{
    const QString accent = palette.primary.name();
    // One arg call fills all three places, so a percent sign followed by a digit in a translation
    // is not taken for a placeholder. The translation is escaped because the result is read as
    // rich text.
    auto link = [&accent](const QString &path, const QString &key) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration: underline;\">%3</a>")
            .arg(path, accent, kitTranslate(key).toHtmlEscaped());
    };
    return kitTranslate(prefixKey).toHtmlEscaped() + QLatin1Char(' ')
           + link(QStringLiteral("/public_offer.html"), TR_KEY("legal_terms")) + QStringLiteral(", ")
           + link(QStringLiteral("/privacy.html"), TR_KEY("legal_privacy")) + QLatin1Char(' ')
           + kitTranslate(TR_KEY("legal_and_also")).toHtmlEscaped() + QLatin1Char(' ')
           + link(QStringLiteral("/consent.html"), TR_KEY("legal_consent")) + QStringLiteral(".");
}

QString AuthPageParts::checkBoxStyle(const KitPalette &palette)
{
    // %1 is the palette's onSurface and %2 its primary. A ticked box is filled with primary, so a
    // focus frame of that colour would merge with the fill; the last rule, more specific than the
    // two it combines, switches the frame to onSurface.
    return QStringLiteral("QCheckBox { background: transparent; }"
                          "QCheckBox::indicator { width: 16px; height: 16px;"
                          " border: 1px solid %1; border-radius: 3px; background: transparent; }"
                          "QCheckBox::indicator:checked { background: %2; border-color: %2; }"
                          // The focus: a frame that stands out, ticked or not.
                          "QCheckBox::indicator:focus { border: 2px solid %2; }"
                          "QCheckBox::indicator:checked:focus { border: 2px solid %1; }")
        .arg(palette.onSurface.name(), palette.primary.name());
}
