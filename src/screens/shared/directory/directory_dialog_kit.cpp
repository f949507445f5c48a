/*
 * Builds the widgets and size options from which the directory's dialogs are put together. The
 * free functions return widgets without a parent; adding them to a dialog's layout gives them
 * their owner. DirStyledField joins a caption, a line edit and a message: a user's edit goes
 * through the formatter, if there is one, then the validator, and the outcome sets both the
 * message and the frame colour. DirSaveCancelPair keeps two callbacks behind a busy flag and
 * arranges its buttons by its own width.
 */
#include "screens/shared/directory/directory_dialog_kit.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/date_texts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void dirShowInfo(const QString& key)
{
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::info, kitTranslate(key), key});
}

FormModalTemplateOptions dirListDialogOptions(const QString& titleKey)
{
    // The numbers are minimum width, maximum width and minimum height: 440 to 600 px wide and at
    // least 460 px high.
    return dirFormDialogOptions(titleKey, 440, 600, 460);
}

FormModalTemplateOptions dirFormDialogOptions(const QString& titleKey, int minWidth, int maxWidth, int minHeight)
{
    // Sizing values not assigned here keep the defaults of FormModalTemplateOptions.
    FormModalTemplateOptions o;
    o.title = kitTranslate(titleKey);
    o.sizing.maxWidth = maxWidth;
    o.sizing.minWidth = minWidth;
    o.sizing.minHeight = minHeight;
    return o;
}

MyText* dirButtonLabel(const QString& key, const QColor& color)
{
    MyText* t = kitKeyLabel(key, color);
    t->setFontWeight(600);
    return t;
}

QWidget* dirSectionHeader(const QString& key)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 6);
    layout->setSpacing(10);
    const auto divider = [] {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: rgba(127,127,127,60);"));
        return line;
    };
    auto* caption = new MyText(key, MyTextType::bodyMedium);
    caption->setFontWeight(700);
    caption->setMuted(true);
    // The two lines share a stretch of 1 and the caption has none, so it keeps its own width in
    // the middle: a 100 px caption in a 600 px row leaves 600 - 100 - 2 * 10 = 480 px, 240 px for
    // each line.
    layout->addWidget(divider(), 1);
    layout->addWidget(caption);
    layout->addWidget(divider(), 1);
    return row;
}

QString dirDateTimeText(const std::optional<QDateTime>& value)
{
    return morlan::daySlashYearSeconds(value);
}

QWidget* dirReadonlyDateField(const QString& captionKey, const std::optional<QDateTime>& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new MyText(captionKey, MyTextType::bodySmall);
    caption->setFontWeight(600);
    caption->setMuted(true);
    // A fixed caption width makes the dates of rows stacked under each other start at the same x.
    caption->setFixedWidth(120);
    auto* text = MyText::data(dirDateTimeText(value), MyTextType::bodySmall);
    // Callers get a plain QWidget back, so the object name is how the date label can be found
    // among its children.
    text->setObjectName(QStringLiteral("dateValue"));
    text->setFontWeight(500);
    layout->addWidget(caption);
    layout->addWidget(text, 1);
    return row;
}

// `options` is moved from here, so the body reads `_options` only. restyle() dereferences `_edit`,
// and showError() needs `_error` as well, so both must be created before the first call of either.
DirStyledField::DirStyledField(const QString& label, const QString& text, Options options, QWidget* parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = MyText::data(label, MyTextType::bodyMedium);
    caption->setFontWeight(600);
    column->addWidget(caption);
    _edit = new QLineEdit(text);
    _edit->setPlaceholderText(_options.hint.isEmpty() ? label : _options.hint);
    _edit->setMinimumHeight(40);
    _edit->setTextMargins(8, 0, 8, 0);
    // No length limit and no key filter: a paste too long or with a letter
    // is kept whole, and the validator says beneath why it is refused,
    // instead of the field cutting it to what fits.
    if (_options.digitsOnly) {
        _edit->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    if (_options.readOnly) {
        // Disabling comes on top of read-only: the field then takes no focus and draws its text in
        // the Disabled colour that restyle() sets.
        _edit->setReadOnly(true);
        _edit->setEnabled(false);
    }
    column->addWidget(_edit);
    _error = MyText::data(QString(), MyTextType::bodySmall);
    _error->setObjectName(QStringLiteral("fieldError"));
    _error->setColor(kDirDanger);
    _error->hide();
    column->addWidget(_error);
    // Set before any edit can arrive, so that the formatter's first call gets the initial text as
    // its old text.
    _lastText = text;
    restyle();
    // restyle() bakes the current palette's colours into a style sheet, so it has to run again
    // before a change of theme can reach the field.
    new ThemeRebuildMixin(this, [this] { restyle(); });
    // QLineEdit emits textEdited for the user's edits and not for setText(), so writing the
    // reshaped text back below does not start this handler again.
    connect(_edit, &QLineEdit::textEdited, this, [this](const QString& edited) {
        if (_options.formatter) {
            const auto [shown, caret] = _options.formatter(_lastText, edited);
            if (shown != edited) {
                _edit->setText(shown);
                // setText() leaves the cursor at the end, so the formatter's caret has to be put
                // back after it, not before.
                _edit->setCursorPosition(caret);
            }
        }
        // Read back from the edit, not taken from `edited`: the next edit's old text must be what
        // the field shows after the formatter.
        _lastText = _edit->text();
        _edited = true;
        showError(false);
    });
    // `_edited` is still false, so nothing is validated: a field that opens with an unfit value
    // stays without a message until it is edited or validateNow() is called.
    showError(false);
}

QString DirStyledField::text() const
{
    return _edit->text();
}

void DirStyledField::setText(const QString& text)
{
    _edit->setText(text);
    // Keeps the formatter's old text in step with a value set from code. `_edited` is left alone,
    // so an untouched field shows no message for the new value and loses one that validateNow()
    // had put there, while a field edited earlier is judged again at once.
    _lastText = text;
    showError(false);
}

std::optional<QString> DirStyledField::currentError() const
{
    // A read-only field counts as valid even with a validator, since the user could not correct
    // it.
    if (!_options.validator || _options.readOnly) {
        return std::nullopt;
    }
    return _options.validator(_edit->text());
}

bool DirStyledField::validateNow()
{
    // The validator runs twice, once for the message and once for the result, so it must give the
    // same answer for the same text.
    showError(true);
    return !currentError().has_value();
}

QString DirStyledField::shownError() const
{
    // isVisible() is also false while the surrounding dialog is not on screen. isHidden() looks at
    // the label's own state, so a message set before the dialog appears is still reported.
    return _error->isVisible() || !_error->isHidden() ? _error->text() : QString();
}

void DirStyledField::showError(bool force)
{
    // `force` counts for this call alone and does not mark the field as edited.
    const std::optional<QString> error = (_edited || force) ? currentError() : std::nullopt;
    _error->setText(error.value_or(QString()));
    _error->setVisible(error.has_value());
    // The style sheet is set again only when the field turns from accepted to refused or back, not
    // at each keystroke.
    if (_refused != error.has_value()) {
        _refused = error.has_value();
        restyle();
    }
}

void DirStyledField::restyle()
{
    // The platform's frame and hint colours hardly show on the dark theme's
    // cards, and its hint looked like a value there.
    const KitPalette palette = KitPalette::current();
    // The kit's frame shows the focus over either.
    KitFieldStyle::Look look;
    look.fill = palette.card.name();
    look.radius = 6;
    look.paddingX = 2;
    look.resting = _refused ? kDirDanger : kitWithAlpha(palette.outline, 140);
    look.restingWidth = 1;
    _edit->setStyleSheet(KitFieldStyle::sheet(QStringLiteral("QLineEdit"), look));
    // Setting a colour without a group writes it for all groups, so the Disabled text colour must
    // come after the general one or it would be overwritten. Alpha falls from the full colour of
    // typed text to 190 for a disabled field and 110 for the hint, which keeps the three apart.
    QPalette colours = _edit->palette();
    colours.setColor(QPalette::Text, palette.onSurface);
    colours.setColor(QPalette::Disabled, QPalette::Text, kitWithAlpha(palette.onSurface, 190));
    colours.setColor(QPalette::PlaceholderText, kitWithAlpha(palette.onSurface, 110));
    _edit->setPalette(colours);
}

DirSaveCancelPair::DirSaveCancelPair(std::function<void()> onSave, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , _onSave(std::move(onSave))
    , _onCancel(std::move(onCancel))
{
    _save = new FormPrimaryButton(dirButtonLabel(TR_KEY("save"), Qt::white), [this] {
        // Checked when the click arrives, so a busy pair ignores it whatever state the button is
        // in; an empty callback is ignored too.
        if (!_busy && _onSave) {
            _onSave();
        }
    });
    _save->setObjectName(QStringLiteral("saveButton"));
    _cancel = new FormOutlinedButton(dirButtonLabel(TR_KEY("cancel"), kDirPrimary), [this] {
        if (!_busy && _onCancel) {
            _onCancel();
        }
    });
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The grid must be installed before relayout(), which fetches it through layout() and casts it
    // without a check.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    relayout();
}

void DirSaveCancelPair::setBusy(bool busy)
{
    _busy = busy;
    _save->setLoading(busy);
    _cancel->setEnabled(!busy);
}

void DirSaveCancelPair::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The pair's own width decides, not the dialog's: one fixed at 260 px is stacked in a dialog
    // of 640 px, and exactly 420 px is still side by side.
    const bool stacked = width() < 420;
    if (stacked != _stacked) {
        _stacked = stacked;
        relayout();
    }
}

void DirSaveCancelPair::relayout()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    // removeWidget() takes the buttons out of their cells without deleting or hiding them, so the
    // same two objects can be placed again.
    grid->removeWidget(_save);
    grid->removeWidget(_cancel);
    if (_stacked) {
        grid->addWidget(_save, 0, 0);
        grid->addWidget(_cancel, 1, 0);
    } else {
        grid->addWidget(_save, 0, 0);
        grid->addWidget(_cancel, 0, 1);
    }
}

QWidget* dirStubActionButton(const QString& key, const QIcon& icon, std::function<void()> onPressed)
{
    auto* b = new QPushButton(icon, kitTranslate(key));
    // The key serves as the object name, so the button can be found in whatever language its
    // caption is.
    b->setObjectName(key);
    b->setIconSize(QSize(18, 18));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    b->setStyleSheet(QStringLiteral("QPushButton { font-weight: 600; color: #1E88E5; border: 1px solid rgba(30,136,229,90);"
                                    " border-radius: 8px; padding: 8px 12px; background: transparent; }"
                                    "QPushButton:hover { background: rgba(30,136,229,18); }"));
    // The button is the connection's context object and the callback lives in the connection, so
    // both go when the button is deleted.
    QObject::connect(b, &QPushButton::clicked, b, [onPressed = std::move(onPressed)] {
        if (onPressed) {
            onPressed();
        }
    });
    return b;
}

QWidget* dirListFooter(std::function<void()> onAdd, std::function<void()> onCancel, FormPrimaryButton** addOut)
{
    auto* holder = new QWidget;
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setFixedWidth(260);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* add = new FormPrimaryButton(dirButtonLabel(TR_KEY("add"), Qt::white), std::move(onAdd));
    add->setObjectName(QStringLiteral("addButton"));
    auto* cancel = new FormOutlinedButton(dirButtonLabel(TR_KEY("cancel"), kDirPrimary), std::move(onCancel));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    add->setFixedWidth(260);
    cancel->setFixedWidth(260);
    layout->addWidget(add);
    layout->addWidget(cancel);
    // Equal stretches on both sides centre the column: in a 600 px footer each takes (600 - 260) /
    // 2 = 170 px.
    outer->addStretch(1);
    outer->addWidget(column);
    outer->addStretch(1);
    // The caller only borrows this pointer: the button belongs to the footer and is deleted with
    // it.
    if (addOut) {
        *addOut = add;
    }
    return holder;
}

#include "moc_directory_dialog_kit.cpp"
