#pragma once

#include "screens/shared/stocks/stock_picker_loaders.h"
#include "screens/shared/stocks/stock_picker_tree.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class FormTextActionButton;
class KitProgressRing;
class MyText;
class StockSaveCancelButtons;
class StockTreeRowList;

// The window of the stock pickers: one stock (rows are selected) or several
// (rows are ticked, whole subtrees at once). Loading starts when it opens;
// a top level that could not be loaded is said so, with a retry.
class StockPickerDialog : public ReportModalTemplate {
    Q_OBJECT

public:
    struct Result {
        std::optional<StockWithPath> one;
        std::optional<QList<StockWithPath>> several;
    };

    StockPickerDialog(QWidget* context, const QString& title, StockPickerTree::Options options);
    ~StockPickerDialog() override;

    StockPickerTree* tree() const { return _tree; }
    bool several() const { return _several; }
    std::shared_ptr<Result> result() const { return _result; }
    StockTreeRowList* rowList() const { return _list; }
    StockSaveCancelButtons* buttons() const { return _buttons; }
    // Shown when the top level could not be loaded; its button loads again.
    QWidget* failedView() const { return _failed; }
    FormTextActionButton* retryButton() const { return _retry; }

    // The primary button's action: stores the choice and closes.
    void confirm();

private:
    void rebuild();

    StockPickerTree* _tree;
    bool _several;
    std::shared_ptr<Result> _result = std::make_shared<Result>();
    KitProgressRing* _spinner;
    MyText* _empty;
    QWidget* _failed;
    FormTextActionButton* _retry;
    StockTreeRowList* _list;
    MyText* _footer;
    StockSaveCancelButtons* _buttons;
};

struct StockPickerOptions {
    QString title;                    // translated; empty: the picker's own title
    StockChildrenLoader loadChildren; // empty: top level only, no expanding
    std::function<bool(const Stock&)> canSelect;
    std::function<bool(const Stock&)> filter;
    bool topLevelOnly = false;
    bool autoExpandTopLevel = false;
};

// One stock, or none when the picker is cancelled or closed.
QCoro::Task<std::optional<Stock>> showStockPickerDialog(QWidget* context, StockLevelLoader loadTopLevel,
                                                        StockPickerOptions options = {});
// One stock with the names of its branch ("Central/Hall/Shelf").
QCoro::Task<std::optional<StockWithPath>> showStockPickerDialogWithPath(QWidget* context,
                                                                        StockLevelLoader loadTopLevel,
                                                                        QString title = {},
                                                                        StockChildrenLoader loadChildren = {},
                                                                        bool topLevelOnly = false);
// The ticked stocks in tree order, or none when cancelled.
QCoro::Task<std::optional<QList<StockWithPath>>> showMultiStockPickerDialog(QWidget* context,
                                                                           StockChildrenLoader loadChildren,
                                                                           StockSubtreeLoader loadSubtree,
                                                                           StockLevelLoader loadTopLevel,
                                                                           QString title);
