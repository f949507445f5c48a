#pragma once

#include <QString>

#include <functional>

class FormPrimaryButton;
class FormTextActionButton;
class MyText;
class QWidget;

// The pieces every sign-in page is laid out from.
namespace AuthPageParts {
// The page title, centred.
MyText *title(const QString &key, QWidget *parent);
// A centred explanatory line under the title.
MyText *subtitle(const QString &key, QWidget *parent);
// The label above a field.
MyText *label(const QString &key, QWidget *parent);
// The page's primary button, full width and 44 high.
FormPrimaryButton *primaryButton(const QString &key, std::function<void()> onPressed, QWidget *parent);
// A text link in the primary colour.
FormTextActionButton *textButton(const QString &key, std::function<void()> onPressed, QWidget *parent);
// The eye toggle of a password field, its picture following `obscured`.
QWidget *eyeToggle(bool obscured, std::function<void()> onPressed, QWidget *parent);
} // namespace AuthPageParts
