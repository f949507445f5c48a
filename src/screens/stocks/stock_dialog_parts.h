#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class FormOutlinedButton;
class FormPrimaryButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class StockTreeRow;

// The blue of the stock dialogs' outlined buttons and add buttons.
inline const QColor stockBlue = QColor::fromRgba(0xFF1E88E5);

// Save above cancel, centred, both 260 wide. The primary button carries
// `saveLabelKey`'s text (the text of "save" by default); a missing action
// disables its button.
class StockSaveCancelButtons : public QWidget {
    Q_OBJECT

public:
    explicit StockSaveCancelButtons(const QString& saveLabelKey = QString(), QWidget* parent = nullptr);

    FormPrimaryButton* save() const { return _save; }
    FormOutlinedButton* cancel() const { return _cancel; }
    // Both actions at once, and the busy state of the primary button.
    void set(std::function<void()> onSave, std::function<void()> onCancel, bool loading);

private:
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
};

// A label (a key, semi-bold) over a filled, rounded single-line field.
struct StockStyledField {
    QWidget* box;
    QLineEdit* edit;
};
StockStyledField stockStyledField(const QString& labelKey, const QString& hintKey, QWidget* parent = nullptr);

// A vertical list of tree rows in a scroll area; the rows are replaced as a
// whole. `minContentWidth` keeps the rows at least that wide and scrolls
// sideways when the area is narrower.
class StockTreeRowList : public QWidget {
    Q_OBJECT

public:
    explicit StockTreeRowList(int minContentWidth = 0, QWidget* parent = nullptr);

    void setRows(const QList<StockTreeRow*>& rows);
    QList<StockTreeRow*> rows() const { return _rows; }
    QScrollArea* scrollArea() const { return _scroll; }

private:
    QScrollArea* _scroll;
    QWidget* _content;
    QVBoxLayout* _column;
    QList<StockTreeRow*> _rows;
};
