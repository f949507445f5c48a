#pragma once

#include "core/markdown/format_markdown.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPlainTextEdit;
class QScrollArea;
class QWidget;

// A framed markdown editor: a horizontally scrolling toolbar of formatting
// actions above a plain-text area. Each action rewrites the text around
// the selection the area last had (so a menu or dialog that took the focus
// still acts on it) and gives the focus back to the area. Arrows at the
// toolbar's ends show that actions are hidden there and scroll to them; a
// mouse wheel over the toolbar scrolls it sideways.
class MarkdownTextInput : public QFrame
{
    Q_OBJECT

public:
    // The sixteen actions in the order the editor window shows them.
    static QList<MarkdownType> allActions();

    explicit MarkdownTextInput(QList<MarkdownType> actions = allActions(), QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return _editor; }
    QString text() const;
    void setText(const QString& text);

    // Applies one action. `selectedText` defaults to the selected text.
    void onTap(MarkdownType type, MarkdownActionArgs args = {}, std::optional<QString> selectedText = std::nullopt);

    // The selection the actions act on (anchor, position).
    std::pair<int, int> rememberedSelection() const { return _remembered; }

    // The toolbar's overflow state.
    bool moreLeft() const { return _moreLeft; }
    bool moreRight() const { return _moreRight; }
    QScrollArea* toolbar() const { return _toolbar; }
    QWidget* toolbarButton(MarkdownType type) const;

    // The two dialogs, open until the user answers; they apply the action
    // on confirmation.
    QCoro::Task<void> openLinkDialog();
    QCoro::Task<void> openTableDialog();

    // The colours of the colour menu (label key, "#RRGGBB") and the sizes
    // of the size menu.
    static QList<std::pair<QString, QString>> colorChoices();
    static QList<int> sizeChoices();

Q_SIGNALS:
    // The whole text after every change of the text or the selection.
    void changed(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeAction(MarkdownType type);
    QWidget* makeHeadingStrip();
    QWidget* makeMenuTool(MarkdownType type);
    void onControllerChanged();
    void syncToolbarOverflow();
    void nudgeToolbar(int direction);
    QString rememberedText() const;

    QList<MarkdownType> _actions;
    QPlainTextEdit* _editor;
    QScrollArea* _toolbar;
    QWidget* _leftHint;
    QWidget* _rightHint;
    QHash<int, QWidget*> _buttons;
    std::pair<int, int> _remembered{0, 0};
    bool _moreLeft = false;
    bool _moreRight = false;
};
