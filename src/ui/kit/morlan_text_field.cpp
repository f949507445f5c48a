/*
 * Keeps a line edit and a FormTextController in step in both directions, with an error label
 * underneath that only validate() fills. Typed text runs through the optional formatter, then into
 * the controller, then out as changed(); text set on the controller comes back into the edit
 * without passing the formatter. Colours and hint are set in restyle(), which runs again on theme,
 * palette and language changes, while a focus change redoes only the frame.
 */
#include "ui/kit/morlan_text_field.h"

#include "app/forms/form_text_controller.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "core/storage/theme_customizer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

MorlanTextField::MorlanTextField(FormTextController *controller, MyFormValidator::Validation validator,
                                 Options options, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _validator(std::move(validator))
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("MorlanTextField"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    _box = new QWidget(this);
    _box->setObjectName(QStringLiteral("MorlanTextFieldBox"));
    _box->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(_box);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(6);
    _edit = new QLineEdit(_box);
    _edit->setFrame(false);
    _edit->setMinimumHeight(44);
    // The focus belongs to the edit but the frame to the box around it, so the edit's focus events
    // are watched from here.
    _edit->installEventFilter(this);
    _edit->setEchoMode(_options.obscureText ? QLineEdit::Password : QLineEdit::Normal);
    if (_controller)
        _edit->setText(_controller->text());
    row->addWidget(_edit, 1);
    column->addWidget(_box);

    _error = new QLabel(this);
    _error->setObjectName(QStringLiteral("MorlanTextFieldError"));
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->hide();
    column->addWidget(_error);

    if (_options.suffix)
        setSuffix(_options.suffix);

    // textEdited comes from user input only, so the setText() calls below do not run this handler
    // again.
    connect(_edit, &QLineEdit::textEdited, this, [this](const QString &typed) {
        QString text = typed;
        if (_options.inputFormatter) {
            text = _options.inputFormatter(typed);
            if (text != typed) {
                // setText() moves the caret to the end, so its place is read first. Typing a
                // letter after "12" with a digits-only formatter leaves the caret at 3, which is
                // cut to 2.
                const int caret = std::min<int>(_edit->cursorPosition(), text.size());
                _edit->setText(text);
                _edit->setCursorPosition(caret);
            }
        }
        if (_controller)
            _controller->setText(text);
        Q_EMIT changed(text);
    });
    if (_controller) {
        connect(_controller, &FormTextController::textChanged, this, [this](const QString &text) {
            // Without this comparison, text that merely echoes the typing would be set again and
            // throw the caret to the end.
            if (_edit->text() != text)
                _edit->setText(text);
        });
    }
    if (_options.autofocus)
        _edit->setFocus();
    restyle();
    // The hint follows the language, the colours the theme.
    ThemeCustomizer::addListener(this, [this](const ThemeCustomizer &, const ThemeCustomizer &) { restyle(); });
}

void MorlanTextField::setSuffix(QWidget *suffix)
{
    // Setting the same widget again must stop here, or the delete below would destroy the widget
    // about to be shown.
    if (_suffix == suffix)
        return;
    // The field owns its suffix: a replaced one is deleted at once, and null just removes it.
    delete _suffix;
    _suffix = suffix;
    if (_suffix) {
        _suffix->setParent(_box);
        static_cast<QHBoxLayout *>(_box->layout())->addWidget(_suffix);
        _suffix->show();
    }
}

void MorlanTextField::setObscureText(bool obscure)
{
    _options.obscureText = obscure;
    _edit->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

bool MorlanTextField::validate()
{
    // No validator, no message and an empty message all count as a pass, which also clears the
    // message of an earlier failure.
    const std::optional<QString> message = _validator ? _validator(_edit->text()) : std::nullopt;
    if (message && !message->isEmpty()) {
        _error->setText(*message);
        _error->show();
        return false;
    }
    reset();
    return true;
}

void MorlanTextField::reset()
{
    _error->clear();
    _error->hide();
}

QString MorlanTextField::errorText() const
{
    // isVisible() is false while the field itself is not on screen, so a stored message counts
    // even then.
    return _error->isVisible() || !_error->text().isEmpty() ? _error->text() : QString();
}

void MorlanTextField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange)
        restyle();
}

bool MorlanTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        restyleFrame();
    // The event is only observed; the edit still gets it and handles its focus as usual.
    return QWidget::eventFilter(watched, event);
}

void MorlanTextField::restyleFrame()
{
    const KitPalette p = KitPalette::current();
    const QColor fill = kitWithAlpha(p.primary, 15); // 6 % of 255
    // The field with the focus says so with the kit's frame (transparent
    // otherwise, so that nothing moves).
    const QColor frame = KitFieldStyle::frame(_edit->hasFocus());
    // The selector names the box, so the border and fill do not spread to the edit or the suffix
    // inside it.
    _box->setStyleSheet(
        QStringLiteral("#MorlanTextFieldBox { background: %1; border-radius: 8px; border: %2px solid %3; }")
            .arg(fill.name(QColor::HexArgb))
            .arg(KitFieldStyle::frameWidth)
            .arg(frame.name(QColor::HexArgb)));
}

void MorlanTextField::restyle()
{
    const KitPalette p = KitPalette::current();
    QColor muted = p.onSurface;
    muted.setAlpha(140);
    restyleFrame();
    _edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1;"
                                        " font-size: 14px; font-weight: 600; padding: 0; }")
                             .arg(p.onSurface.name()));
    QPalette pal = _edit->palette();
    // The hint is drawn from its own palette role: the text colour at an alpha of 140, about 55 %.
    pal.setColor(QPalette::PlaceholderText, muted);
    _edit->setPalette(pal);
    // The options keep the untranslated hint, so each restyle can translate it into the current
    // language.
    _edit->setPlaceholderText(_options.hint.isEmpty() ? QString() : kitTranslateIfKey(_options.hint));
    _error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px; background: transparent;"));
}

#include "moc_morlan_text_field.cpp"
