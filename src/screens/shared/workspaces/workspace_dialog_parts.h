#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FormButton;
class FormModalTemplate;
class MyText;
class QBoxLayout;
class QLineEdit;
class QVBoxLayout;

// Pieces the workspace dialogs share.

// The blue of the workspace dialogs' icons and outlined buttons.
inline const QColor workspaceBlue = QColor::fromRgba(0xFF1E88E5);

// Measures the window again once it is shown: style sheets change the
// fields' sizes only when they are polished.
void workspaceRelayoutWhenShown(FormModalTemplate* dialog);

// A local time as year-month-day hours:minutes; "-" for none.
QString workspaceDateTime(const std::optional<QDateTime>& time);

// A semi-bold label of a key.
MyText* workspaceLabel(const QString& key);

// A filled, rounded single-line field with the kit's focus frame;
// `hintKey` is looked up.
QLineEdit* workspaceFilledEdit(const QString& hintKey, QWidget* parent = nullptr);
// The look of the workspace dialogs' filled fields (`type`: "QLineEdit",
// "QPlainTextEdit"), set on `field` with the kit's focus frame; `fillAlpha`
// of the fill colour, lower for a read-only field; the padding inside the
// frame.
void workspaceStyleField(QWidget* field, const QString& type, int fillAlpha = 36, int paddingY = 0,
                         int paddingX = 10);

// A label above a read-only filled field holding `value` (data).
QWidget* workspaceReadOnlyField(const QString& labelKey, const QString& value, QWidget* trailing = nullptr);

// A coloured chip: the text in `color`, weight 600, on the colour at `alpha`.
QWidget* workspaceChip(const QString& text, const QColor& color, int alpha = 30, int radius = 8);

// Confirm and cancel: side by side, each (width - 12) / 2 wide, from a
// width of 420 on; stacked at full width below it, confirm on top.
class WorkspaceButtonRow : public QWidget
{
    Q_OBJECT

public:
    WorkspaceButtonRow(FormButton* confirm, FormButton* cancel, QWidget* parent = nullptr);

    bool isStacked() const { return _stacked; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* _layout;
    bool _stacked = false;
};
