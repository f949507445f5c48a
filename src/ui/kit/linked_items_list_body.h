#pragma once

#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

// The body of a dialog listing the items linked to one entity (product
// analogs, plan substitutions): a progress ring while loading, else the
// failed-load state when they could not be loaded and none are held, else
// the empty text, else the items with 4 px gaps; below them, centred and
// 260 px wide, an optional add button and the cancel button. Stateless:
// the owner calls update() with new values.
class LinkedItemsListBody : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        bool loading = false;
        // The items could not be loaded: said so with a retry (onRetry)
        // in place of the empty text.
        bool loadFailed = false;
        std::function<void()> onRetry;
        bool isEmpty = true;
        // The key of the text shown without items, in the interface
        // language.
        QString emptyKey;
        int itemCount = 0;
        std::function<QWidget*(int index)> itemBuilder;
        bool canAdd = false;
        QString addLabel;
        std::function<void()> onAdd;
        std::function<void()> onCancel;
    };

    explicit LinkedItemsListBody(Params params, QWidget* parent = nullptr);

    void update(Params params);
    const Params& params() const { return _params; }

    // Which state shows: "loading", "failed", "empty" or "list".
    QString shownState() const;

private:
    void rebuild();

    Params _params;
    QVBoxLayout* _layout;
};
