/*
 * Builds a column of flat buttons from the list of languages, each with its own inner layout for
 * the flag and the name in place of button text. A click only hands the language to the callback;
 * changing it and closing the menu are the callback's work.
 */
#include "ui/frame/language_selector.h"

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/svg_image.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString LanguageSelector::flagPath(const QString& code)
{
    // The code `en` gives a path ending in assets/lang/en.svg. Callers must expect an empty
    // result: the rows here then leave out the flag, and the narrow app bar shows the code as
    // text.
    const QString path = AppAssets::absolutePath(QStringLiteral("assets/lang/") + code + QStringLiteral(".svg"));
    return QFile::exists(path) ? path : QString();
}

LanguageSelector::LanguageSelector(int width, int inset, std::function<void(const Language&)> onPicked,
                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LanguageSelector"));
    setFixedWidth(width);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#LanguageSelector { background: %1; border-radius: 6px; }"
                                 "QPushButton { border: none; background: transparent; text-align: left; }"
                                 "QPushButton:hover { background: rgba(127,127,127,30); }"
                                 "QLabel { color: %2; background: transparent; }")
                      .arg(FrameColors::card().name(), FrameColors::contentForeground().name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(inset, inset, inset, inset);
    col->setSpacing(2);
    for (const Language& lang : Language::languages()) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("LanguageRow:") + lang.code());
        button->setFixedHeight(32);
        button->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(6, 0, 6, 0);
        row->setSpacing(8);
        const QString flag = flagPath(lang.code());
        if (!flag.isEmpty()) {
            row->addWidget(new SvgImage(flag, QSize(18, 14), button));
        }
        auto* name = new QLabel(lang.languageName, button);
        // Keeps the mouse with the button, so the name is part of the clickable row.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name, 1);
        col->addWidget(button);
        // The language is captured by value, since the loop's reference does not last until the
        // click.
        connect(button, &QPushButton::clicked, this, [onPicked, lang] {
            if (onPicked) {
                onPicked(lang);
            }
        });
    }
}

#include "moc_language_selector.cpp"
