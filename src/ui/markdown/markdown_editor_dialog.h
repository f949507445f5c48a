#pragma once

#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

#include <optional>

class BroadcastMarkdownBody;
class MarkdownTextInput;
class MyText;
class QAbstractButton;
class QSplitter;
class QStackedWidget;
class QTimer;

enum class MarkdownEditorMode { view, edit, split };

// The large markdown editor window: the rendered text, the text input with
// all sixteen actions, or both one above the other (a handle between them
// sets the preview's share, 0.2 to 0.8). Ticking a task box in the
// preview changes the text. Save returns the text, changed or not; cancel
// and the close icon return nothing. Read-only: the rendered text only,
// inert task boxes and one close button.
class MarkdownEditorDialog : public ReportModalTemplate
{
    Q_OBJECT

public:
    MarkdownEditorDialog(QWidget* context, const QString& title, const QString& initialText, bool readOnly,
                         MarkdownEditorMode mode);

    MarkdownEditorMode mode() const { return _mode; }
    void setMode(MarkdownEditorMode mode);
    bool isReadOnly() const { return _readOnly; }

    QString previewText() const { return _previewText; }
    double splitRatio() const { return _ratio; }
    void setSplitRatio(double ratio);

    MarkdownTextInput* input() const { return _input; }
    BroadcastMarkdownBody* preview() const { return _preview; }
    QAbstractButton* modeChip(MarkdownEditorMode mode) const;

    void toggleTask(int index);
    void save();

Q_SIGNALS:
    void saved(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void applyMode();
    void applyRatio();

    bool _readOnly;
    MarkdownEditorMode _mode;
    QString _previewText;
    double _ratio = 0.5;
    MarkdownTextInput* _input = nullptr;
    BroadcastMarkdownBody* _preview = nullptr;
    QWidget* _previewPanel = nullptr;
    QStackedWidget* _previewStack = nullptr;
    QSplitter* _splitter = nullptr;
    QList<QAbstractButton*> _chips;
    QTimer* _previewDelay = nullptr;
};

// Opens the editor window (after taking the focus from whatever holds it)
// and completes with the text on save, or nothing.
QCoro::Task<std::optional<QString>> showMarkdownEditorDialog(QWidget* context, MarkdownEditorMode mode, QString text,
                                                             bool readOnly, QString title);
