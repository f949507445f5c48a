#pragma once

#include "ui/kit/form_modal_template.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class FormButton;
class FormOutlinedButton;
class FormPrimaryButton;
class MyText;
class QLineEdit;

// The shared parts of the directory's form dialogs (organisation card,
// bank-account, branch, e-mail and phone forms): section headers, labelled
// fields with an inline validator, read-only date rows, Save and Cancel
// pairs and the list dialogs' footer.

inline const QColor kDirPrimary = QColor(0x1E, 0x88, 0xE5);
inline const QColor kDirDanger = QColor(0xDC, 0x35, 0x45);

// An information message with the text of `key`.
void dirShowInfo(const QString& key);

// The size of the list dialogs (e-mails, phones, bank accounts, branches)
// under the title of `titleKey`.
FormModalTemplateOptions dirListDialogOptions(const QString& titleKey);
// The size of a record's form under the title of `titleKey`.
FormModalTemplateOptions dirFormDialogOptions(const QString& titleKey, int minWidth, int maxWidth, int minHeight);

// A dialog button's caption: weight 600, in the given colour.
MyText* dirButtonLabel(const QString& key, const QColor& color);

// A full-width row: divider, caption (weight 700, muted), divider.
QWidget* dirSectionHeader(const QString& key);

// Day/month/year hours:minutes:seconds of the local time; "-" for none.
QString dirDateTimeText(const std::optional<QDateTime>& value);
// A caption 120 px wide and the date text.
QWidget* dirReadonlyDateField(const QString& captionKey, const std::optional<QDateTime>& value);

// A labelled text field. The validator's message shows under the field
// once the user has edited it (never before, never without a validator).
// What is typed or pasted stays as it came: a field of digits of a fixed
// length neither drops a letter nor cuts a longer paste, its validator
// says why the text does not fit.
class DirStyledField : public QWidget
{
    Q_OBJECT

public:
    using Validator = std::function<std::optional<QString>(const QString&)>;
    struct Options
    {
        // Asks an on-screen keyboard for digits; filters nothing.
        bool digitsOnly = false;
        Validator validator{};
        bool readOnly = false;
        QString hint{}; // shown as given; empty: the label's text
        // Reshapes each edit: (old text, new text) -> shown text and caret.
        std::function<std::pair<QString, int>(const QString&, const QString&)> formatter{};
    };

    DirStyledField(const QString& label, const QString& text, Options options, QWidget* parent = nullptr);

    QLineEdit* edit() const { return _edit; }
    QString text() const;
    void setText(const QString& text);
    // The validator's message for the current text (none when valid or
    // without a validator).
    std::optional<QString> currentError() const;
    // Shows the message now, edited or not; true when valid.
    bool validateNow();
    QString shownError() const;

private:
    void showError(bool force);
    // The field's frame, its hint and its read-only text in the theme's
    // colours, red while its message shows.
    void restyle();

    Options _options;
    QLineEdit* _edit;
    MyText* _error;
    bool _edited = false;
    bool _refused = false;
    QString _lastText;
};

// Save and Cancel: side by side from 420 px, stacked below. Save first.
class DirSaveCancelPair : public QWidget
{
    Q_OBJECT

public:
    DirSaveCancelPair(std::function<void()> onSave, std::function<void()> onCancel, QWidget* parent = nullptr);

    // Busy: Save shows its spinner; Save and Cancel do nothing.
    void setBusy(bool busy);
    FormPrimaryButton* saveButton() const { return _save; }
    FormOutlinedButton* cancelButton() const { return _cancel; }
    bool isStacked() const { return _stacked; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    std::function<void()> _onSave;
    std::function<void()> _onCancel;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
    bool _stacked = false;
    bool _busy = false;
};

// A full-width outlined button that opens a sub-dialog.
QWidget* dirStubActionButton(const QString& key, const QIcon& icon, std::function<void()> onPressed);

// The list dialogs' footer: "add" over "cancel", 260 px wide, centred.
QWidget* dirListFooter(std::function<void()> onAdd, std::function<void()> onCancel, FormPrimaryButton** addOut = nullptr);
