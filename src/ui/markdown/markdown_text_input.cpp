/*
 * Turns toolbar clicks into rewrites of the plain-text area below. The area's text, cursor and
 * selection signals store its anchor and position; onTap() reads that pair, lets FormatMarkdown
 * build the new text, writes it back and places the cursor. Menus and dialogs gather their
 * arguments first and then end in the same onTap(). Separately, the toolbar's scroll bar drives
 * the two arrow hints, which are brought up to date when its value or range changes and after the
 * widget is shown.
 */
#include "ui/markdown/markdown_text_input.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"
#include "ui/kit/my_text_style.h"
#include "ui/markdown/markdown_tool_button.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

struct ActionInfo
{
    char32_t glyph;
    QString tooltip;
};

ActionInfo infoOf(MarkdownType type)
{
    switch (type) {
    case MarkdownType::bold: return {0xE05D, TR_KEY("markdown_editor_bold")};
    case MarkdownType::italic: return {0xE0FB, TR_KEY("markdown_editor_italic")};
    case MarkdownType::strikethrough: return {0xE177, TR_KEY("markdown_editor_strikethrough")};
    case MarkdownType::heading: return {0xE384, TR_KEY("markdown_editor_heading")};
    case MarkdownType::link: return {0xE102, TR_KEY("markdown_editor_link")};
    case MarkdownType::list: return {0xE106, TR_KEY("markdown_editor_list")};
    case MarkdownType::code: return {0xE093, TR_KEY("markdown_editor_code")};
    case MarkdownType::blockquote: return {0xE49E, TR_KEY("markdown_editor_quote")};
    case MarkdownType::separator: return {0xE1C8, TR_KEY("markdown_editor_separator")};
    case MarkdownType::image: return {0xE0F6, TR_KEY("markdown_editor_image")};
    case MarkdownType::table: return {0xE17D, TR_KEY("markdown_editor_table")};
    case MarkdownType::alignLeft: return {0xE185, TR_KEY("markdown_editor_align_left")};
    case MarkdownType::alignCenter: return {0xE182, TR_KEY("markdown_editor_align_center")};
    case MarkdownType::alignRight: return {0xE183, TR_KEY("markdown_editor_align_right")};
    case MarkdownType::color: return {0xE1DD, TR_KEY("markdown_editor_text_color")};
    case MarkdownType::fontSize: return {0xE587, TR_KEY("markdown_editor_text_size")};
    }
    // Reached only by a value outside the cases above; MarkdownToolButton sets no tooltip for an
    // empty key.
    return {0, QString()};
}

// The arrow at an end of the toolbar telling that actions are hidden there.
class ToolbarOverflowHint : public QWidget
{
public:
    ToolbarOverflowHint(bool pointsLeft, std::function<void()> onTap)
        : _left(pointsLeft)
        , _onTap(std::move(onTap))
    {
        // As tall as the 44 px toolbar row it sits in.
        setFixedSize(32, 44);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        QPainterPath path;
        // The tip lies 5 px to one side of the centre and the base 5 px to the other, 16 px high.
        // In the 32 x 44 box the left arrow has its tip at (11, 22) and its base at x = 21, from y
        // = 14 to 30.
        if (_left) {
            path.moveTo(c.x() - 5, c.y());
            path.lineTo(c.x() + 5, c.y() - 8);
            path.lineTo(c.x() + 5, c.y() + 8);
        } else {
            path.moveTo(c.x() + 5, c.y());
            path.lineTo(c.x() - 5, c.y() - 8);
            path.lineTo(c.x() - 5, c.y() + 8);
        }
        path.closeSubpath();
        p.fillPath(path, kitWithAlpha(AppTheme::primaryColor(), 200));
    }

    // Acts on the press, whichever button it is, without waiting for the release.
    void mousePressEvent(QMouseEvent*) override
    {
        if (_onTap) {
            _onTap();
        }
    }

private:
    bool _left;
    std::function<void()> _onTap;
};

// A round colour sample of 16 x 16 logical pixels, held in 32 x 32 real ones so that it stays
// sharp on a screen scaled by two.
QPixmap swatch(const QColor& color)
{
    const qreal dpr = 2;
    QPixmap pm(int(16 * dpr), int(16 * dpr));
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined contents, so the corners around the circle must be cleared first.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(QPen(kitWithAlpha(KitPalette::current().onSurface, 40), 1));
    // The half-pixel inset keeps the 1 px outline, which is centred on the edge, within the 0 to
    // 16 range instead of being cut off.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    return pm;
}

QLineEdit* denseField(const QString& text, const QString& placeholder)
{
    auto* field = new QLineEdit(text);
    field->setPlaceholderText(placeholder);
    field->setMinimumHeight(36);
    return field;
}

QWidget* labelled(const QString& labelKey, QWidget* field)
{
    auto* box = new QWidget;
    QVBoxLayout* column = kitBareColumn(box);
    auto* label = new MyText(labelKey, MyTextType::bodySmall);
    label->setMuted(true);
    column->addWidget(label);
    column->addWidget(MySpacing::height(4));
    column->addWidget(field);
    return box;
}

// The confirm and cancel buttons of both dialogs, 260 wide and centred.
QWidget* stackedFormActions(const QString& confirmKey, std::function<void()> onConfirm, std::function<void()> onCancel)
{
    auto* box = new QWidget;
    box->setFixedWidth(260);
    QVBoxLayout* column = kitBareColumn(box);
    auto* ok = new FormPrimaryButton(kitKeyLabel(confirmKey, Qt::white), std::move(onConfirm),
                                     FormPrimaryButton::Options{260, std::nullopt, std::nullopt});
    ok->setObjectName(QStringLiteral("confirmButton"));
    column->addWidget(ok);
    column->addWidget(MySpacing::height(12));
    auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), AppTheme::primaryColor()), std::move(onCancel),
                                          FormOutlinedButton::Options{260});
    cancel->setObjectName(QStringLiteral("cancelButton"));
    column->addWidget(cancel);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(box);
    layout->addStretch();
    return row;
}

// Takes the title as a translation key and translates it here, so callers must not pass a text
// that is already translated.
FormModalTemplate* formDialog(QWidget* context, const QString& titleKey, QWidget* body)
{
    FormModalTemplate::Options options;
    options.title = kitTranslate(titleKey);
    options.sizing = FormModalSizing{480, 320, 440, 280};
    return new FormModalTemplate(context, body, options);
}

} // namespace

QList<MarkdownType> MarkdownTextInput::allActions()
{
    using T = MarkdownType;
    return {T::bold,      T::italic,    T::strikethrough, T::heading,     T::link,       T::list,
            T::code,      T::blockquote, T::separator,    T::image,       T::table,      T::alignLeft,
            T::alignCenter, T::alignRight, T::color,       T::fontSize};
}

QList<std::pair<QString, QString>> MarkdownTextInput::colorChoices()
{
    return {
        {TR_KEY("markdown_editor_color_primary"), QStringLiteral("#1E88E5")},
        {TR_KEY("markdown_editor_color_secondary"), QStringLiteral("#4A6078")},
        {TR_KEY("markdown_editor_color_success"), QStringLiteral("#2E7D32")},
        {TR_KEY("markdown_editor_color_danger"), QStringLiteral("#DC3545")},
        {TR_KEY("markdown_editor_color_warning"), QStringLiteral("#FFB74D")},
        {TR_KEY("markdown_editor_color_info"), QStringLiteral("#64B5F6")},
    };
}

QList<int> MarkdownTextInput::sizeChoices()
{
    return {14, 16, 18, 22, 28};
}

// Builds the toolbar row and the text area first and connects the signals last, so nothing set up
// here reaches onControllerChanged() or syncToolbarOverflow() before all the members they use
// exist.
MarkdownTextInput::MarkdownTextInput(QList<MarkdownType> actions, QWidget* parent)
    : QFrame(parent)
    , _actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    // Leaves the outermost pixel free for the border drawn in paintEvent().
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto* bar = new QWidget;
    bar->setFixedHeight(44);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _leftHint = new ToolbarOverflowHint(true, [this] { nudgeToolbar(-1); });
    _rightHint = new ToolbarOverflowHint(false, [this] { nudgeToolbar(1); });
    _toolbar = new QScrollArea;
    _toolbar->setFrameShape(QFrame::NoFrame);
    _toolbar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _toolbar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the strip widen to fill the viewport, where the trailing stretch takes the spare room.
    // The buttons' minimum widths keep it from shrinking below its content, and that excess is
    // what scrolls.
    _toolbar->setWidgetResizable(true);
    _toolbar->viewport()->setAutoFillBackground(false);
    _toolbar->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* actionsRow = new QHBoxLayout(strip);
    actionsRow->setContentsMargins(4, 4, 4, 4);
    actionsRow->setSpacing(0);
    for (MarkdownType type : _actions) {
        QWidget* control = makeAction(type);
        // Keyed by the enum's integer value. A type listed twice gets two controls, but
        // toolbarButton() finds the later one.
        _buttons.insert(int(type), control);
        actionsRow->addWidget(control);
    }
    actionsRow->addStretch();
    _toolbar->setWidget(strip);
    // Wheel events that the buttons leave unhandled climb to the viewport, where eventFilter()
    // turns them into sideways scrolling.
    _toolbar->viewport()->installEventFilter(this);
    row->addWidget(_leftHint);
    row->addSpacing(4);
    row->addWidget(_toolbar, 1);
    row->addSpacing(4);
    row->addWidget(_rightHint);
    // A hint keeps its place while hidden, so showing it never changes the
    // scroll range it depends on.
    for (QWidget* hint : {_leftHint, _rightHint}) {
        QSizePolicy policy = hint->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        hint->setSizePolicy(policy);
        // Must match the initial false of _moreLeft and _moreRight: syncToolbarOverflow() returns
        // early when nothing changed, so a hint that started visible would stay visible on a
        // toolbar that fits.
        hint->hide();
    }
    column->addWidget(bar);
    column->addSpacing(1); // the divider, painted

    _editor = new QPlainTextEdit;
    _editor->setFrameShape(QFrame::NoFrame);
    _editor->setObjectName(QStringLiteral("markdownTextArea"));
    _editor->setFont(MyTextStyle::getStyle(std::nullopt, 16, 400).font);
    _editor->document()->setDocumentMargin(8);
    // The text area shows the focus as every text field does: the kit's
    // frame, inside the editor's own border.
    KitFieldStyle::Look look;
    // One less than the outer frame's radius of 8, as the area sits 1 px inside it.
    look.radius = 7;
    look.paddingX = 0;
    KitFieldStyle::apply(_editor, QStringLiteral("QPlainTextEdit"), look);
    _editor->viewport()->setCursor(Qt::IBeamCursor);
    // Tab moves on to the next widget instead of typing a tab character, so the keyboard can leave
    // the area.
    _editor->setTabChangesFocus(true);
    column->addWidget(_editor, 1);

    // All three signals are needed: moving a bare caret changes no selection, for example, yet
    // moves the place where the next action applies. One edit can fire several of them, so
    // changed() may arrive more than once with the same text.
    connect(_editor, &QPlainTextEdit::textChanged, this, &MarkdownTextInput::onControllerChanged);
    connect(_editor, &QPlainTextEdit::cursorPositionChanged, this, &MarkdownTextInput::onControllerChanged);
    connect(_editor, &QPlainTextEdit::selectionChanged, this, &MarkdownTextInput::onControllerChanged);
    QScrollBar* scroll = _toolbar->horizontalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this, &MarkdownTextInput::syncToolbarOverflow);
    connect(scroll, &QScrollBar::rangeChanged, this, &MarkdownTextInput::syncToolbarOverflow);
}

QString MarkdownTextInput::text() const
{
    return _editor->toPlainText();
}

// Clears the undo history, unlike the edit made by onTap(). The area's textChanged signal carries
// the new text on to changed().
void MarkdownTextInput::setText(const QString& text)
{
    _editor->setPlainText(text);
}

// Returns null for a type that was not in the constructor's list.
QWidget* MarkdownTextInput::toolbarButton(MarkdownType type) const
{
    return _buttons.value(int(type));
}

// Chooses among three kinds of control: the folding heading strip, a button that opens a menu
// (colour and size), or a plain button. Of the plain ones, link and table ask for more input in a
// dialog first, and the rest apply at once.
QWidget* MarkdownTextInput::makeAction(MarkdownType type)
{
    if (type == MarkdownType::heading) {
        return makeHeadingStrip();
    }
    if (type == MarkdownType::color || type == MarkdownType::fontSize) {
        return makeMenuTool(type);
    }
    const ActionInfo info = infoOf(type);
    auto* button = new MarkdownToolButton(info.glyph, info.tooltip);
    QPointer<MarkdownTextInput> self(this);
    connect(button, &QAbstractButton::clicked, this, [this, type] {
        if (type == MarkdownType::link) {
            // The task stays suspended until the dialog is answered, so it is detached here rather
            // than awaited in a click handler.
            detachTask(openLinkDialog());
        } else if (type == MarkdownType::table) {
            detachTask(openTableDialog());
        } else {
            onTap(type);
        }
    });
    return button;
}

// Holds two alternatives in one row, with one of them shown at a time: the "H#" button, and a
// panel with six levels and a close button. Picking a level leaves the panel open, so another
// level can follow; the close button folds it again.
QWidget* MarkdownTextInput::makeHeadingStrip()
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("headingStrip"));
    strip->setToolTip(kitTranslate(TR_KEY("markdown_editor_heading")));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* collapsed = new MarkdownToolButton(QStringLiteral("H#"), 12);
    collapsed->setObjectName(QStringLiteral("headingCollapsed"));
    auto* expanded = new QWidget;
    expanded->setObjectName(QStringLiteral("headingExpanded"));
    expanded->setAttribute(Qt::WA_StyledBackground);
    expanded->setStyleSheet(QStringLiteral("#headingExpanded { background: rgba(30, 136, 229, 16); border-radius: 6px; }"));
    auto* levels = new QHBoxLayout(expanded);
    levels->setContentsMargins(2, 0, 2, 0);
    levels->setSpacing(0);
    for (int n = 1; n <= 6; ++n) {
        // The label shrinks with the level: H1 is drawn at 17 px and H6 at 12 px.
        auto* level = new MarkdownToolButton(QStringLiteral("H%1").arg(n), 18 - n);
        level->setObjectName(QStringLiteral("heading%1").arg(n));
        connect(level, &QAbstractButton::clicked, this, [this, n] {
            MarkdownActionArgs args;
            args.titleSize = n;
            onTap(MarkdownType::heading, args);
        });
        levels->addWidget(level);
    }
    auto* close = new MarkdownToolButton(char32_t(0xE1B2), QString());
    close->setGlyphSize(16);
    close->setObjectName(QStringLiteral("headingCollapse"));
    levels->addWidget(close);
    expanded->hide();
    row->addWidget(collapsed);
    row->addWidget(expanded);
    connect(collapsed, &QAbstractButton::clicked, this, [collapsed, expanded] {
        // Swapping the two changes the strip's width; if that alters the scroll range,
        // rangeChanged updates the arrow hints.
        collapsed->hide();
        expanded->show();
    });
    connect(close, &QAbstractButton::clicked, this, [collapsed, expanded] {
        expanded->hide();
        collapsed->show();
    });
    return strip;
}

// Builds a fresh menu on each click, which deletes itself when it closes. Both menus do their work
// through onTap() and differ in their entries and in the argument they fill in.
QWidget* MarkdownTextInput::makeMenuTool(MarkdownType type)
{
    const ActionInfo info = infoOf(type);
    auto* button = new MarkdownToolButton(info.glyph, info.tooltip);
    connect(button, &QAbstractButton::clicked, this, [this, button, type] {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(type == MarkdownType::color ? QStringLiteral("colorMenu") : QStringLiteral("sizeMenu"));
        // Shared by the entries and the hide handler, since both run after this click handler has
        // returned.
        auto chosen = std::make_shared<bool>(false);
        if (type == MarkdownType::color) {
            for (const auto& [key, hex] : colorChoices()) {
                QAction* action = menu->addAction(QIcon(swatch(QColor(hex))), kitTranslate(key));
                // hex is copied into the handler because the list it refers to is gone once the
                // loop ends.
                connect(action, &QAction::triggered, this, [this, chosen, hex = hex] {
                    *chosen = true;
                    MarkdownActionArgs args;
                    args.colorHex = hex;
                    onTap(MarkdownType::color, args);
                });
            }
        } else {
            for (int size : sizeChoices()) {
                QAction* action = menu->addAction(QString::number(size));
                QFont f = menu->font();
                // Previews the size in the entry itself, held between 14 and 22 px so the menu
                // stays compact: the entry 28 is drawn at 22, but choosing it still passes 28 on.
                f.setPixelSize(std::clamp(size, 14, 22));
                action->setFont(f);
                connect(action, &QAction::triggered, this, [this, chosen, size] {
                    *chosen = true;
                    MarkdownActionArgs args;
                    args.fontSize = size;
                    onTap(MarkdownType::fontSize, args);
                });
            }
        }
        QPointer<QPlainTextEdit> editor(_editor);
        // When an entry is picked, the menu hides before the action fires, so chosen is not yet
        // set at this point. Waiting one turn of the event loop lets the entry's handler run
        // first; testing at once would treat a choice as a dismissal.
        connect(menu, &QMenu::aboutToHide, this, [editor, chosen] {
            // Without a choice the focus goes back to the text.
            QTimer::singleShot(0, editor, [editor, chosen] {
                if (editor && !*chosen) {
                    editor->setFocus();
                }
            });
        });
        // popup() returns at once, with the menu's corner at the button's lower left; the handlers
        // above do the rest.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

// Keeps anchor and position in the order they come, so a selection made backwards has the larger
// number first. Readers of _remembered must sort the two themselves.
void MarkdownTextInput::onControllerChanged()
{
    const QTextCursor cursor = _editor->textCursor();
    _remembered = {cursor.anchor(), cursor.position()};
    Q_EMIT changed(_editor->toPlainText());
}

// Gives the link dialog its first text. Both ends are clamped to the current length and then
// sorted: the pair (9, 4) in a text of 12 characters yields the 5 characters from index 4. With a
// bare caret the result is empty.
QString MarkdownTextInput::rememberedText() const
{
    const QString current = text();
    const int n = int(current.size());
    const int a = std::clamp(_remembered.first, 0, n);
    const int b = std::clamp(_remembered.second, 0, n);
    return current.mid(std::min(a, b), std::abs(a - b));
}

// Replaces the whole document with the converted text, whichever action is applied. The selected
// range and the text handed to the formatter are separate inputs: the link dialog passes its own
// wording while start and end still mark the old selection.
void MarkdownTextInput::onTap(MarkdownType type, MarkdownActionArgs args, std::optional<QString> selectedText)
{
    const QString current = text();
    const int n = int(current.size());
    // The document counts a block break as one position, just as text() holds one newline there,
    // so cursor positions index the string directly. In "a bold b", anchor 6 and position 2 become
    // start 2 and end 6, which selects "bold".
    const int a = std::clamp(_remembered.first, 0, n);
    const int b = std::clamp(_remembered.second, 0, n);
    const int start = std::min(a, b);
    const int end = std::max(a, b);
    args.selectedText = selectedText.value_or(current.mid(start, end - start));
    const ResultMarkdown result = FormatMarkdown::convertToMarkdown(type, current, start, end, args);
    // Worked out from the local start and end, because the edit below fires the area's signals and
    // these overwrite _remembered.
    const int position = FormatMarkdown::cursorAfter(result, start, end);

    QTextCursor cursor(_editor->document());
    // Grouping the edit on the document's own cursor makes the action a single undo step and keeps
    // the earlier history, which setPlainText() would drop.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Inserting over a selection replaces it, here the entire document.
    cursor.insertText(result.text);
    cursor.endEditBlock();
    // characterCount() includes the final paragraph separator, so the last valid position is one
    // less: an empty document counts 1 and allows only position 0.
    cursor.setPosition(std::clamp(position, 0, int(_editor->document()->characterCount() - 1)));
    // Moves the visible caret, which so far did not follow the local cursor, and thereby updates
    // _remembered for the next action.
    _editor->setTextCursor(cursor);
    _editor->setFocus();
}

// Suspends while the dialog is open. Cancelling leaves the answer empty and the text untouched;
// confirming passes the address as the link argument and the edited wording as the selected text.
QCoro::Task<void> MarkdownTextInput::openLinkDialog()
{
    // The editor may be destroyed while the dialog is open, so after the co_await nothing may go
    // through this before self has been tested.
    QPointer<MarkdownTextInput> self(this);
    auto* body = new QWidget;
    QVBoxLayout* column = kitBareColumn(body);
    QLineEdit* textField = denseField(rememberedText(), QString());
    textField->setObjectName(QStringLiteral("linkText"));
    QLineEdit* urlField = denseField(QString(), QStringLiteral("https://"));
    urlField->setObjectName(QStringLiteral("linkUrl"));
    column->addWidget(labelled(TR_KEY("markdown_editor_link_text"), textField));
    column->addWidget(MySpacing::height(10));
    column->addWidget(labelled(TR_KEY("markdown_editor_link_url"), urlField));
    column->addWidget(MySpacing::height(20));
    auto* scope = new FormSubmitScope(body);
    FormModalTemplate* dialog = formDialog(this, TR_KEY("markdown_editor_link_dialog"), scope);
    // Lives outside the dialog, so the answer can still be read once the dialog and its fields are
    // gone.
    auto answer = std::make_shared<std::optional<std::pair<QString, QString>>>();
    QPointer<FormModalTemplate> guard(dialog);
    // Reads the fields while the dialog still exists; the guard protects the raw field pointers,
    // which belong to its body. The values are stored before accept(), because accepting lets the
    // coroutine go on.
    auto confirm = [guard, answer, textField, urlField] {
        if (guard) {
            *answer = std::pair{textField->text(), urlField->text()};
            guard->accept();
        }
    };
    // The buttons join the column only now, as their handlers need the guard and the guard needs
    // the finished dialog.
    column->addWidget(stackedFormActions(QStringLiteral("ok"), confirm, [guard] {
        if (guard) {
            guard->reject();
        }
    }));
    // Submitting the form takes the same path as pressing the confirm button.
    scope->setOnSubmit(confirm);
    co_await KitDialogRunner::run(dialog);
    if (!self || !answer->has_value()) {
        co_return;
    }
    MarkdownActionArgs args;
    args.link = (*answer)->second;
    self->onTap(MarkdownType::link, args, (*answer)->first);
}

// Works like openLinkDialog(), but the fields write into shared values while the user types, and a
// separate flag tells confirming from cancelling.
QCoro::Task<void> MarkdownTextInput::openTableDialog()
{
    QPointer<MarkdownTextInput> self(this);
    // Must agree with the "3" shown in both fields: textEdited does not fire for a field left
    // alone, so these values are then used as they are.
    auto values = std::make_shared<std::pair<int, int>>(3, 3); // rows, columns
    auto* body = new QWidget;
    QVBoxLayout* column = kitBareColumn(body);
    auto* fields = new QHBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    QLineEdit* rows = denseField(QStringLiteral("3"), QString());
    rows->setObjectName(QStringLiteral("tableRows"));
    rows->setInputMethodHints(Qt::ImhDigitsOnly);
    QLineEdit* cols = denseField(QStringLiteral("3"), QString());
    cols->setObjectName(QStringLiteral("tableColumns"));
    cols->setInputMethodHints(Qt::ImhDigitsOnly);
    // Text that is not a whole number keeps the last good value: typing 4 and then clearing the
    // field still gives 4 rows.
    QObject::connect(rows, &QLineEdit::textEdited, rows, [values](const QString& t) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        if (ok) {
            values->first = v;
        }
    });
    QObject::connect(cols, &QLineEdit::textEdited, cols, [values](const QString& t) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        if (ok) {
            values->second = v;
        }
    });
    fields->addWidget(labelled(TR_KEY("markdown_editor_table_rows"), rows), 1);
    fields->addWidget(labelled(TR_KEY("markdown_editor_table_columns"), cols), 1);
    column->addLayout(fields);
    column->addWidget(MySpacing::height(20));
    auto* scope = new FormSubmitScope(body);
    FormModalTemplate* dialog = formDialog(this, TR_KEY("markdown_editor_table"), scope);
    QPointer<FormModalTemplate> guard(dialog);
    auto confirmed = std::make_shared<bool>(false);
    auto confirm = [guard, confirmed] {
        if (guard) {
            *confirmed = true;
            guard->accept();
        }
    };
    column->addWidget(stackedFormActions(TR_KEY("markdown_editor_table_insert"), confirm, [guard] {
        if (guard) {
            guard->reject();
        }
    }));
    scope->setOnSubmit(confirm);
    co_await KitDialogRunner::run(dialog);
    if (!self || !*confirmed) {
        co_return;
    }
    MarkdownActionArgs args;
    args.tableRows = values->first;
    args.tableCols = values->second;
    self->onTap(MarkdownType::table, args);
}

// Allows one pixel of slack at both ends. With a maximum of 300, value 0 shows the right arrow,
// 150 shows both and 299 only the left one; a maximum of 1 or less shows neither.
void MarkdownTextInput::syncToolbarOverflow()
{
    const QScrollBar* bar = _toolbar->horizontalScrollBar();
    const int p = bar->value();
    const int m = bar->maximum();
    const bool left = p > 1;
    const bool right = m > 1 && p < m - 1;
    // The value changes many times during a scroll or an animation, while the hints need touching
    // only when one of them flips.
    if (left == _moreLeft && right == _moreRight) {
        return;
    }
    _moreLeft = left;
    _moreRight = right;
    _leftHint->setVisible(left);
    _rightHint->setVisible(right);
}

// Scrolls by 70% of the visible width, kept between 80 and 220 px, so some of the old buttons stay
// in view on wider toolbars. A 400 px viewport gives 280, cut to 220; from value 50, a step to the
// left then stops at 0.
void MarkdownTextInput::nudgeToolbar(int direction)
{
    QScrollBar* bar = _toolbar->horizontalScrollBar();
    const int step = std::clamp(int(0.7 * _toolbar->viewport()->width()), 80, 220);
    const int target = std::clamp(bar->value() + direction * step, 0, bar->maximum());
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(220);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // With no start value set, the animation runs from wherever the bar stands now.
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Touchpads report pixels, which are used as they are; plain wheels report angles, which are
// halved. One notch down, an angle of -120, moves the toolbar 60 px to the right. Adding x and y
// lets both wheel directions work.
bool MarkdownTextInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _toolbar->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint pixels = wheel->pixelDelta();
        const QPoint angle = wheel->angleDelta();
        const int delta = !pixels.isNull() ? -(pixels.x() + pixels.y()) : -(angle.x() + angle.y()) / 2;
        QScrollBar* bar = _toolbar->horizontalScrollBar();
        const int target = std::clamp(bar->value() + delta, 0, bar->maximum());
        if (target != bar->value()) {
            bar->setValue(target);
        }
        // Consumed even when the toolbar is already at its end, so the wheel does not start
        // scrolling a parent instead.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void MarkdownTextInput::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Waits for the event loop so the scroll range is read after the layout has settled; the timer
    // is dropped if the widget is destroyed before then.
    QTimer::singleShot(0, this, &MarkdownTextInput::syncToolbarOverflow);
}

void MarkdownTextInput::paintEvent(QPaintEvent*)
{
    const KitPalette palette = KitPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px pen on the outermost pixels, so the border is neither
    // cut off nor blurred.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kitWithAlpha(AppTheme::primaryColor(), 80), 1));
    p.setBrush(palette.surface);
    p.drawRoundedRect(box, 8, 8);
    // The divider sits at y = 45, below the 1 px margin and the 44 px bar, in the pixel of spacing
    // left by the constructor. Changing the bar's height means changing this number too.
    p.fillRect(QRectF(1, 45, width() - 2, 1), kitWithAlpha(AppTheme::primaryColor(), 50));
}

#include "moc_markdown_text_input.cpp"
