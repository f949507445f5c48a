#pragma once

#include "core/utils/detach_task.h"
#include "ui/kit/form_submit_scope.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class FormOutlinedButton;
class FormPrimaryButton;
class MyText;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class StockToolbarButton;
class StockTreeRow;

// The blue of the stock dialogs' outlined buttons and add buttons.
inline const QColor stockBlue = QColor::fromRgba(0xFF1E88E5);

// Save above cancel, centred, both 260 wide. The primary button carries
// `saveLabelKey`'s text (the text of "save" by default); a missing action
// disables its button.
class StockSaveCancelButtons : public QWidget {
    Q_OBJECT

public:
    // `labelIsText`: the label is the caller's translated text, not a key.
    explicit StockSaveCancelButtons(const QString& saveLabelKey = QString(), bool labelIsText = false,
                                    QWidget* parent = nullptr);

    FormPrimaryButton* save() const { return _save; }
    FormOutlinedButton* cancel() const { return _cancel; }
    // Both actions at once, and the busy state of the primary button.
    void set(std::function<void()> onSave, std::function<void()> onCancel, bool loading);

private:
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
};

// A stock dialog's save and cancel as they stand: save runs the dialog's
// `save` on its own (Enter in `scope` too, when there is one) while
// `canSave`; cancel rejects the dialog while it is not `busy`; the save
// button is busy while `busy`.
template <typename Dialog>
void setStockDialogActions(StockSaveCancelButtons* buttons, FormSubmitScope* scope, Dialog* dialog,
                           QCoro::Task<void> (Dialog::*save)(), bool canSave, bool busy)
{
    QPointer<Dialog> self(dialog);
    const std::function<void()> run = [self, save] {
        if (self)
            detachTask((self.data()->*save)());
    };
    const std::function<void()> cancel = [self] {
        if (self)
            self->reject();
    };
    buttons->set(canSave ? run : std::function<void()>(), busy ? std::function<void()>() : cancel, busy);
    if (scope)
        scope->setOnSubmit(canSave ? run : std::function<void()>());
}

// Sends a stock dialog's change: `send` answers whether it went through (a
// failure counts as not: the callback has said why). The dialog is busy
// (`busy`, shown by `refresh`) while it runs; once it is answered and the
// dialog still stands, it is accepted when the change went through and
// shown ready again otherwise.
template <typename Dialog>
QCoro::Task<void> sendStockDialogChange(Dialog* dialog, bool Dialog::*busy, void (Dialog::*refresh)(),
                                        std::function<QCoro::Task<bool>()> send)
{
    QPointer<Dialog> self(dialog);
    dialog->*busy = true;
    (dialog->*refresh)();
    bool ok = false;
    try {
        auto call = send();
        ok = co_await std::move(call);
    } catch (...) {
        ok = false;
    }
    if (!self)
        co_return;
    dialog->*busy = false;
    if (ok) {
        dialog->accept();
        co_return;
    }
    (dialog->*refresh)();
}

// A label (a key, semi-bold) over a filled, rounded single-line field.
struct StockStyledField {
    QWidget* box;
    QLineEdit* edit;
};
StockStyledField stockStyledField(const QString& labelKey, const QString& hintKey, QWidget* parent = nullptr);

// Why a typed quantity is refused, in the interface language; empty when
// the text is a number the operation takes, or empty where `required` is
// false. Checked in this order: empty where `required`, not a number ("abc",
// "1.2.3", "."), a number too long to keep (more than 18 digits on either
// side of the point), below zero, zero where `allowZero` is false, above
// `atMost` (the balance, written as given).
struct StockQuantityRule {
    bool allowZero = false;
    std::optional<QString> atMost;
    bool required = false;
};
QString stockQuantityRefusal(const QString& typed, const StockQuantityRule& rule);

// The small red line under a field that says why it is refused; hidden
// while the text is empty.
MyText* stockFieldError(QWidget* parent = nullptr);
void setStockFieldError(MyText* line, const QString& text);

// What a dialog's chosen-item row shows: the item's name in semi-bold and
// muted detail lines under it, `lineSpacing` apart.
struct StockChosenItem {
    QString name;
    QStringList details;
    int lineSpacing = 0;
};

// Replaces what `column` holds with a dialog's chosen-item row: a filled,
// rounded box (named `boxName`) with the item and, beside it, a button to
// choose again (`chooseKey`) over one to clear it. With no item the box
// shows `emptyKey` muted and one add button chooses. Answers the clear
// button, none with no item.
StockToolbarButton* setStockChoiceRow(QVBoxLayout* column, const QString& boxName,
                                      const std::optional<StockChosenItem>& item, const QString& emptyKey,
                                      const QString& chooseKey, std::function<void()> onChoose,
                                      std::function<void()> onClear);

// A vertical list of tree rows in a scroll area; the rows are replaced as a
// whole. `minContentWidth` keeps the rows at least that wide and scrolls
// sideways when the area is narrower.
class StockTreeRowList : public QWidget {
    Q_OBJECT

public:
    explicit StockTreeRowList(int minContentWidth = 0, QWidget* parent = nullptr);

    void setRows(const QList<StockTreeRow*>& rows);
    // The rows with other lines between them (a level that could not be
    // read says so under its stock).
    void setLines(const QList<QWidget*>& lines);
    // The stock rows, without the other lines.
    QList<StockTreeRow*> rows() const { return _rows; }
    QScrollArea* scrollArea() const { return _scroll; }

private:
    QScrollArea* _scroll;
    QWidget* _content;
    QVBoxLayout* _column;
    QList<QWidget*> _lines;
    QList<StockTreeRow*> _rows;
};
