/*
 * Builds a message and a retry button in one of two layouts, chosen by the private constructor's
 * `line` flag. The public constructors delegate to it with the centred form, and line() with the
 * left-aligned one. The callback is moved along that chain into the button, so this widget keeps
 * no copy and does nothing itself when a retry starts.
 */
#include "ui/kit/kit_load_failed.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/my_text.h"

#include <QColor>
#include <QVBoxLayout>

KitLoadFailed::KitLoadFailed(std::function<void()> onRetry, QWidget* parent)
    : KitLoadFailed(TR_KEY("table_rows_failed"), std::move(onRetry), parent)
{
}

KitLoadFailed::KitLoadFailed(const QString& textKey, std::function<void()> onRetry, QWidget* parent)
    : KitLoadFailed(textKey, std::move(onRetry), false, 0, parent)
{
}

KitLoadFailed* KitLoadFailed::line(const QString& textKey, std::function<void()> onRetry, int indent,
                                   QWidget* parent)
{
    return new KitLoadFailed(textKey, std::move(onRetry), true, indent, parent);
}

KitLoadFailed::KitLoadFailed(const QString& textKey, std::function<void()> onRetry, bool line, int indent,
                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadFailed"));
    // Created without a parent, like the button below; adding them to the layout makes them
    // children of this widget, which then owns them.
    _text = new MyText(textKey, line ? MyTextType::bodySmall : MyTextType::bodyMedium);
    _text->setObjectName(QStringLiteral("loadFailedText"));
    _text->setMuted(true);
    _retry = new FormTextActionButton(kitKeyLabel(TR_KEY("table_retry"), QColor::fromRgba(0xFF1E88E5)),
                                      std::move(onRetry));
    _retry->setObjectName(QStringLiteral("loadFailedRetry"));
    if (line) {
        // The retry under the text, not beside it: it stays in sight where
        // the list is narrower than its rows (a picker scrolls sideways).
        auto* lines = new QVBoxLayout(this);
        // An `indent` of 24 starts the text and the retry 24 px from the left edge, with 8 px kept
        // free on the right.
        lines->setContentsMargins(indent, 4, 8, 4);
        lines->setSpacing(0);
        lines->addWidget(_text, 0, Qt::AlignLeft);
        lines->addWidget(_retry, 0, Qt::AlignLeft);
        // Leaves before the centred form is built, since a widget can hold only one layout.
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // Equal stretches here and after the retry share the spare height, which keeps the pair in the
    // vertical middle.
    column->addStretch(1);
    _text->setTextAlign(Qt::AlignCenter);
    column->addWidget(_text, 0, Qt::AlignHCenter);
    column->addWidget(_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

#include "moc_kit_load_failed.cpp"
