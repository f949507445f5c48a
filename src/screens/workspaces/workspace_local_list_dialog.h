#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MyText;
class QLineEdit;
class QListWidget;
class QStackedLayout;

// The read-mostly list dialogs of the workspace editor (subscriptions,
// transactions, the plan picker): a filter field applied on every change,
// an optional counter of shown over all, a list 340 high or the text of
// "no_data", an optional note under the list, and a cancel button. What
// the list needs and could not be read is said in the list's place, with a
// retry.
class WorkspaceLocalListDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    QLineEdit* filterEdit() const { return _filter; }
    QListWidget* list() const { return _list; }
    MyText* counter() const { return _counter; }
    MyText* note() const { return _note; }
    bool showsNoData() const;
    // What the list needs could not be read (setUnread), and has not been
    // read again since.
    bool isUnread() const { return bool(_readAgain); }
    QString counterText() const;

    // Runs the filter on the text and redraws.
    void applyFilter(const QString& text);

protected:
    WorkspaceLocalListDialog(QWidget* context, const QString& titleKey, bool withCounter);

    // Sets the shown entries for the query; answers how many show.
    virtual qsizetype filterRows(const QString& text) = 0;
    virtual qsizetype totalRows() const = 0;
    // One widget per shown entry, with its height.
    virtual void fillRows(QListWidget* list) = 0;
    virtual void rowActivated(int) {}

    // What the list shows could not be read: in the list's place the text
    // of `textKey` and a retry that runs `readAgain`; once that answers
    // true (the subclass holds what it read) the list is filtered again and
    // shown.
    void setUnread(const QString& textKey, std::function<QCoro::Task<bool>()> readAgain);
    // A note under the list (data); hidden when empty.
    void setNote(const QString& text);
    // Fills the list the first time; call at the end of the constructor.
    void start();
    // Adds a row widget to the list.
    static void addRow(QListWidget* list, QWidget* row, int height);
    // A row: a coloured leading mark, the title widget and the subtitle
    // lines (data), muted or in `subtitleColor`; `trailing` at the end.
    static QWidget* makeRow(const QString& mark, const QColor& markColor, QWidget* title,
                            const QStringList& subtitles, const std::optional<QColor>& subtitleColor = {},
                            QWidget* trailing = nullptr, bool wrapLast = false);

private:
    void rebuild();
    QCoro::Task<void> runReadAgain();

    QLineEdit* _filter;
    MyText* _counter = nullptr;
    MyText* _note;
    QListWidget* _list;
    QStackedLayout* _stack;
    qsizetype _shown = 0;
    std::function<QCoro::Task<bool>()> _readAgain;
    bool _reading = false;
};
