/*
 * Builds a modal markdown editor in which one text feeds both a rendered preview and an input,
 * shown singly or one above the other. _previewText is the shared state: typing reaches it through
 * onTextChanged, a ticked task box through toggleTask, which also writes the result back into the
 * input. The modes only show and hide the two panes, while _ratio keeps their split. Read-only use
 * builds no input and no chips, so the methods that change the text return early there. The text
 * leaves through the saved signal, which the coroutine at the end turns into an optional result.
 */
#include "ui/markdown/markdown_editor_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/markdown/markdown_task_list.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"
#include "ui/markdown/broadcast_markdown_body.h"
#include "ui/markdown/markdown_mode_chip.h"
#include "ui/markdown/markdown_text_input.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Read-only overrides the requested mode with view, as only the preview is built then. applyMode
// comes last because it touches the chips, the panel, the input and the splitter.
MarkdownEditorDialog::MarkdownEditorDialog(QWidget* context, const QString& title, const QString& initialText,
                                           bool readOnly, MarkdownEditorMode mode)
    : ReportModalTemplate(context, title, new QWidget, ReportModalSizing{800, 560, 480, 420, true})
    , _readOnly(readOnly)
    , _mode(readOnly ? MarkdownEditorMode::view : mode)
    , _previewText(initialText)
{
    const KitPalette palette = KitPalette::current();
    QWidget* root = body();
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);

    if (!_readOnly) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(8);
        const std::pair<MarkdownEditorMode, std::pair<QString, char32_t>> entries[] = {
            {MarkdownEditorMode::view, {TR_KEY("markdown_editor_view"), 0xE0BA}},
            {MarkdownEditorMode::edit, {TR_KEY("markdown_editor_edit"), 0xE1F9}},
            {MarkdownEditorMode::split, {TR_KEY("markdown_editor_split"), 0xE439}},
        };
        // The chips are appended in the order of the enum, because modeChip and applyMode use
        // int(mode) as the index: view is 0, edit 1, split 2.
        for (const auto& [chipMode, info] : entries) {
            QPushButton* chip = markdownModeChip(info.first, info.second);
            connect(chip, &QPushButton::clicked, this, [this, m = chipMode] { setMode(m); });
            _chips.append(chip);
            chips->addWidget(chip, 1);
        }
        column->addLayout(chips);
        column->addSpacing(10);
    }

    _previewPanel = new QFrame;
    _previewPanel->setObjectName(QStringLiteral("markdownPreview"));
    _previewPanel->setStyleSheet(QStringLiteral("#markdownPreview { border: 1px solid %1; border-radius: 8px; }")
                                     .arg(kitWithAlpha(palette.onSurface, 40).name(QColor::HexArgb)));
    auto* previewLayout = new QVBoxLayout(_previewPanel);
    // The preview takes the whole panel inside its border, so that its focus
    // frame runs along it; its padding keeps the text off the border.
    previewLayout->setContentsMargins(1, 1, 1, 1);
    _previewStack = new QStackedWidget;
    auto* empty = new MyText(TR_KEY("markdown_editor_empty"));
    empty->setContentsMargins(11, 9, 11, 9);
    empty->setMuted(true);
    empty->setTextAlign(Qt::AlignLeft | Qt::AlignTop);
    // The notice goes in first, so page 0 stands for blank text and page 1 for rendered text.
    // Spaces and line breaks alone count as blank, since the text is trimmed before the test.
    _previewStack->addWidget(empty);
    // Stays empty in read-only use, so the preview gets no handler for its task boxes.
    std::function<void(int)> toggle;
    if (!_readOnly) {
        toggle = [this](int index) { toggleTask(index); };
    }
    _preview = new BroadcastMarkdownBody(_previewText, toggle);
    // Tab reaches the preview (its links and task boxes answer Enter): it
    // shows the focus as the text area below does.
    KitFieldStyle::Look previewLook;
    previewLook.radius = 7;
    // Puts the text 12 px from the side and 10 px from the top, less the layout's 1 px margin and
    // the field's own frame. The notice gets the same distances from 11 + 1 and 9 + 1.
    previewLook.paddingX = 12 - 1 - KitFieldStyle::frameWidth;
    previewLook.paddingY = 10 - 1 - KitFieldStyle::frameWidth;
    KitFieldStyle::apply(_preview, QStringLiteral("QTextBrowser"), previewLook);
    _previewStack->addWidget(_preview);
    _previewStack->setCurrentIndex(_previewText.trimmed().isEmpty() ? 0 : 1);
    previewLayout->addWidget(_previewStack);

    _splitter = new QSplitter(Qt::Vertical);
    _splitter->setChildrenCollapsible(false);
    _splitter->setHandleWidth(8);
    _splitter->setStyleSheet(QStringLiteral("QSplitter::handle { image: none; }"));
    _splitter->addWidget(_previewPanel);
    if (!_readOnly) {
        _input = new MarkdownTextInput(MarkdownTextInput::allActions());
        // Filled before the signal is connected, so the initial text does not come back through
        // onTextChanged.
        _input->setText(initialText);
        _input->setMinimumHeight(140);
        connect(_input, &MarkdownTextInput::changed, this, &MarkdownEditorDialog::onTextChanged);
        _splitter->addWidget(_input);
        // Handle 1 lies between the first and the second widget, so it exists only once the input
        // has been added.
        QSplitterHandle* handle = _splitter->handle(1);
        handle->setCursor(Qt::SplitVCursor);
        handle->installEventFilter(this);
        connect(_splitter, &QSplitter::splitterMoved, this, [this] {
            const QList<int> sizes = _splitter->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            // Two zero sizes would otherwise divide by zero.
            if (total > 0) {
                setSplitRatio(double(sizes.value(0)) / total);
            }
        });
    }
    column->addWidget(_splitter, 1);
    column->addSpacing(14);

    auto* footer = new QWidget;
    footer->setFixedWidth(260);
    QVBoxLayout* buttons = kitBareColumn(footer);
    // The button callbacks hold a guarded pointer, which turns null if the dialog is destroyed
    // before they run.
    QPointer<MarkdownEditorDialog> self(this);
    if (_readOnly) {
        auto* close = new FormPrimaryButton(kitKeyLabel(TR_KEY("close"), Qt::white), [self] {
            if (self) {
                self->reject();
            }
        }, FormPrimaryButton::Options{260});
        close->setObjectName(QStringLiteral("closeButton"));
        buttons->addWidget(close);
    } else {
        auto* saveButton = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), [self] {
            if (self) {
                self->save();
            }
        }, FormPrimaryButton::Options{260});
        saveButton->setObjectName(QStringLiteral("saveButton"));
        buttons->addWidget(saveButton);
        buttons->addWidget(MySpacing::height(10));
        auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), AppTheme::primaryColor()), [self] {
            if (self) {
                self->reject();
            }
        }, FormOutlinedButton::Options{260});
        cancel->setObjectName(QStringLiteral("cancelButton"));
        buttons->addWidget(cancel);
    }
    column->addLayout(kitCentred(footer));
    _previewDelay = new QTimer(this);
    _previewDelay->setSingleShot(true);
    _previewDelay->setInterval(200);
    // Reads _previewText when the timer fires, so the latest text is rendered and not the one that
    // started the delay.
    connect(_previewDelay, &QTimer::timeout, this, [this] {
        _preview->setMarkdownText(_previewText);
        _previewStack->setCurrentIndex(_previewText.trimmed().isEmpty() ? 0 : 1);
    });
    applyMode();
}

// Returns null in read-only use, where the list of chips is empty.
QAbstractButton* MarkdownEditorDialog::modeChip(MarkdownEditorMode mode) const
{
    return _chips.value(int(mode));
}

void MarkdownEditorDialog::setMode(MarkdownEditorMode mode)
{
    // A click flips a checkable chip by itself, so clicking the current mode's chip would leave it
    // unticked without this call.
    if (_readOnly || mode == _mode) {
        applyMode(); // keeps the chips' checked state in step
        return;
    }
    _mode = mode;
    applyMode();
}

void MarkdownEditorDialog::applyMode()
{
    for (int i = 0; i < _chips.size(); ++i) {
        _chips[i]->setChecked(i == int(_mode));
    }
    _previewPanel->setVisible(_mode != MarkdownEditorMode::edit);
    if (_input) {
        _input->setVisible(_mode != MarkdownEditorMode::view);
    }
    if (_mode == MarkdownEditorMode::split) {
        applyRatio();
    }
}

// A ratio in range is only stored, as a drag has already placed the handle. One outside is clamped
// and the panes are pushed back: 50 of 800 px gives 0.0625, which becomes 0.2 and asks for 160 and
// 640.
void MarkdownEditorDialog::setSplitRatio(double ratio)
{
    const double clamped = std::clamp(ratio, 0.2, 0.8);
    const bool outside = clamped != ratio;
    _ratio = clamped;
    if (outside) {
        applyRatio();
    }
}

void MarkdownEditorDialog::applyRatio()
{
    const int total = std::max(0, _splitter->height() - _splitter->handleWidth());
    // Without a usable height, 400 stands in: QSplitter shares out its real space in proportion to
    // the sizes given, so only their relation counts.
    const int h = total > 0 ? total : 400;
    const int top = int(_ratio * h);
    _splitter->setSizes({top, h - top});
}

bool MarkdownEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Draws the grip in place of the handle's own painting, which returning true suppresses. The
    // bar is 40 by 4 px and centred: on a handle 8 px high it covers 2 to 6.
    if (event->type() == QEvent::Paint && _splitter && watched == _splitter->handle(1)) {
        auto* handle = static_cast<QWidget*>(watched);
        QPainter p(handle);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bar(handle->width() / 2.0 - 20, handle->height() / 2.0 - 2, 40, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(kitWithAlpha(KitPalette::current().onSurface, 70));
        p.drawRoundedRect(bar, 2, 2);
        return true;
    }
    if (event->type() == QEvent::Resize && _splitter && watched == _splitter->handle(1)) {
        return false;
    }
    return ReportModalTemplate::eventFilter(watched, event);
}

void MarkdownEditorDialog::onTextChanged(const QString& text)
{
    // Stops the echo of toggleTask, which stores the new text before it edits the input.
    if (text == _previewText) {
        return;
    }
    _previewText = text;
    // A long text is rendered once the typing pauses; a short one at once.
    constexpr int kLongText = 50 * 1024;
    if (text.size() <= kLongText) {
        // A delayed rendering may still be pending from when the text was longer; this one
        // replaces it.
        _previewDelay->stop();
        _preview->setMarkdownText(text);
        _previewStack->setCurrentIndex(text.trimmed().isEmpty() ? 0 : 1);
        return;
    }
    // Starting a running timer restarts it, so each further change puts the rendering off by
    // another 200 ms.
    _previewDelay->start();
}

// Does nothing in read-only use or when the toggle yields no text for this index.
void MarkdownEditorDialog::toggleTask(int index)
{
    if (_readOnly || !_input) {
        return;
    }
    const std::optional<QString> next = toggleMarkdownTaskList(_previewText, index);
    if (!next) {
        return;
    }
    QPlainTextEdit* editor = _input->editor();
    const QTextCursor old = editor->textCursor();
    const int n = int(next->size());
    // The selection is saved before the text is replaced and cut to the new length: anchor 12 and
    // position 30 in a result of 20 characters become 12 and 20.
    const int anchor = std::clamp(old.anchor(), 0, n);
    const int position = std::clamp(old.position(), 0, n);
    _previewText = *next; // before the edit, so the preview is not rebuilt twice
    QTextCursor cursor(editor->document());
    // The edit block makes the replacement a single undo step. Going through a cursor keeps the
    // undo history, which setting the plain text anew would clear.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(*next);
    cursor.endEditBlock();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    _preview->setMarkdownText(*next);
}

void MarkdownEditorDialog::save()
{
    if (_readOnly || !_input) {
        return;
    }
    // Emitted before accept, so the listeners have the text before the dialog closes.
    Q_EMIT saved(_input->text());
    accept();
}

QCoro::Task<std::optional<QString>> showMarkdownEditorDialog(QWidget* context, MarkdownEditorMode mode, QString text,
                                                             bool readOnly, QString title)
{
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    auto* dialog = new MarkdownEditorDialog(context, title, text, readOnly, mode);
    // Shared by the slot and the coroutine. It stays empty unless saved arrives, so a cancelled
    // dialog differs from a saved empty text.
    auto result = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &MarkdownEditorDialog::saved, dialog, [result](const QString& saved) { *result = saved; });
    co_await KitDialogRunner::run(dialog);
    std::optional<QString> out = *result;
    co_return out;
}

#include "moc_markdown_editor_dialog.cpp"
