/*
 * Shows a short preview of a controller's text and lets the user open the whole text in a markdown
 * editor. setController() ties the field to the text: textChanged runs refresh(), which redraws
 * the preview. A left click on the box reaches open() through the event filter. An edited text
 * goes into the controller and not into the label, so the preview follows by the same signal as
 * for other changes.
 */
#include "screens/notifications/broadcast_markdown_field.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/broadcast_form.h"
#include "ui/kit/my_text.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/kit_translate.h"
#include "ui/markdown/markdown_editor_dialog.h"
#include "core/utils/detach_task.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

BroadcastMarkdownField::BroadcastMarkdownField(const QString &labelKey, FormTextController *controller,
                                               bool readOnly, QWidget *parent)
    : QWidget(parent)
    , _labelKey(labelKey)
    , _readOnly(readOnly)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(broadcastFormLabel(labelKey));
    _box = new QWidget(this);
    _box->setObjectName(QStringLiteral("markdownBox"));
    _box->setAttribute(Qt::WA_StyledBackground);
    _box->setCursor(Qt::PointingHandCursor);
    _box->setStyleSheet(
        QStringLiteral("#markdownBox { background: %1; border-radius: 8px; }").arg(broadcastFormFill(readOnly)));
    auto *row = new QHBoxLayout(_box);
    row->setContentsMargins(12, 10, 10, 10);
    _preview = new QLabel(_box);
    _preview->setWordWrap(true);
    // Plain text keeps QLabel from reading tags in the user's text as rich text.
    _preview->setTextFormat(Qt::PlainText);
    QFont f = _preview->font();
    f.setPointSizeF(f.pointSizeF() * 0.92);
    _preview->setFont(f);
    // Room for three lines and 2 pixels more: a line spacing of 18 gives 56. previewOf() counts
    // only newlines, so a long line that wraps is cut off here.
    _preview->setMaximumHeight(QFontMetrics(f).lineSpacing() * 3 + 2);
    _icon = new QLabel(readOnly ? QStringLiteral("👁") : QStringLiteral("✎"), _box);
    _icon->setFixedHeight(16);
    row->addWidget(_preview, 1);
    row->addWidget(_icon, 0, Qt::AlignTop);
    column->addWidget(_box);
    _box->installEventFilter(this);
    setController(controller);
}

void BroadcastMarkdownField::setController(FormTextController *controller)
{
    // Without this, a replaced controller that still lives would go on refreshing the field.
    if (_listener)
        disconnect(_listener);
    _controller = controller;
    if (controller)
        _listener = connect(controller, &FormTextController::textChanged, this, [this] { refresh(); });
    refresh();
}

QString BroadcastMarkdownField::previewOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Blank lines inside the text count too: "a\n\nb\nc" gives "a", an empty line and "b".
    return trimmed.split(QLatin1Char('\n')).mid(0, 3).join(QLatin1Char('\n'));
}

QString BroadcastMarkdownField::previewText() const
{
    return _preview->text();
}

void BroadcastMarkdownField::refresh()
{
    const QString preview = previewOf(_controller ? _controller->text() : QString());
    if (preview.isEmpty()) {
        _preview->setText(kitTranslate(TR_KEY("markdown_editor_open")));
        _preview->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::muted().name()));
    } else {
        _preview->setText(preview);
        // Drops the muted colour that the blank state may have left.
        _preview->setStyleSheet(QString());
    }
}

void BroadcastMarkdownField::open()
{
    // A second click while the editor is open is ignored, and without a controller there is no
    // text to edit.
    if (_opening || !_controller)
        return;
    _opening = true;
    QPointer<BroadcastMarkdownField> self(this);
    // The guard is a parameter so that it lives in the coroutine frame; the field may be destroyed
    // while the editor is open.
    auto run = [](QPointer<BroadcastMarkdownField> self) -> QCoro::Task<void> {
        const MarkdownEditorMode mode = self->_readOnly ? MarkdownEditorMode::view : MarkdownEditorMode::split;
        const std::optional<QString> text = co_await showMarkdownEditorDialog(
            self->window(), mode, self->_controller->text(), self->_readOnly, kitTranslate(self->_labelKey));
        if (!self)
            co_return;
        self->_opening = false;
        // No returned text leaves the controller as it is. The controller is checked again because
        // it may have gone during the await.
        if (text && !self->_readOnly && self->_controller)
            self->_controller->setText(*text);
    };
    detachTask(run(self));
}

bool BroadcastMarkdownField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _box && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton)
            open();
        // A release of any button on the box ends here, though only the left one opens the editor.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_broadcast_markdown_field.cpp"
