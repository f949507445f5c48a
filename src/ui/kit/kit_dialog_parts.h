#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class FormPrimaryButton;
class FormTextActionButton;
class MyText;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// Pieces the kit's confirmation dialogs are built from.

// The red of destructive actions.
inline const QColor kitDestructiveColor = QColor::fromRgba(0xFFDC3545);

// A column layout on `widget` without margins or spacing.
QVBoxLayout* kitBareColumn(QWidget* widget);
// `widget` centred in a row.
QHBoxLayout* kitCentred(QWidget* widget);
// A caller's text: a key is looked up, a translated text shown as given.
MyText* kitCallerText(const QString& text);
// Semi-bold button labels in `color`: the text of a key, or a caller's text.
MyText* kitKeyLabel(const QString& key, const QColor& color);
MyText* kitCallerLabel(const QString& text, const QColor& color);
// A button's content of an icon (a Lucide glyph, 18 px) and the label of a
// key, both in `color`, centred together.
QWidget* kitIconKeyLabel(char32_t glyph, const QString& key, const QColor& color);

// Adds a deletion confirmation to `layout`: the message, the red delete
// action (the caller's label, else the text of "delete") at the right, and
// the cancel button centred below. Returns the two buttons.
std::pair<FormTextActionButton*, FormPrimaryButton*>
kitAddDeleteConfirmation(QVBoxLayout* layout, const QString& message, const std::optional<QString>& confirmLabel,
                         std::function<void()> onConfirm = {}, std::function<void()> onCancel = {});
