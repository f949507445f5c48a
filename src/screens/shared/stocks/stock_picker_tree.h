#pragma once

#include "screens/shared/stocks/stock_picker_loaders.h"
#include "screens/shared/stocks/stock_tree_node.h"

#include <QHash>
#include <QObject>
#include <QStringList>

// The state of a stock picker while it is open: the nodes its loaders
// delivered, the path names ("Central/Hall/Shelf"), expansion, the selected
// node (single choice) or the ticked ids (several). A top level that could
// not be loaded is marked (loadFailed), and load() asks again; so is a level
// below it (the node's childrenFailed), and loadChildrenAgain asks again.
class StockPickerTree : public QObject {
    Q_OBJECT

public:
    struct Options {
        StockLevelLoader loadTopLevel;
        StockChildrenLoader loadChildren;  // may be empty: no expanding
        StockSubtreeLoader loadSubtree;    // several-stock picker only
        std::function<bool(const Stock&)> filter;    // may be empty
        std::function<bool(const Stock&)> canSelect; // may be empty
        bool topLevelOnly = false;
        bool autoExpandTopLevel = false;
        bool several = false; // rows are ticked instead of selected
    };

    explicit StockPickerTree(Options options, QObject* parent = nullptr);

    // Loads the top level (and, when asked, the whole tree below it).
    QCoro::Task<void> load();
    bool loading() const { return _loading; }
    // The last load of the top level failed: there is nothing to choose.
    bool loadFailed() const { return _loadFailed; }
    const QList<StockTreeNodePtr>& roots() const { return _roots; }
    QList<StockTreeNodePtr> flatVisible() const;
    bool showsExpander() const { return !_options.topLevelOnly; }

    QCoro::Task<void> toggleNode(StockTreeNodePtr node);
    // The retry of a level that could not be read: expands the node, or,
    // when it is ticked, reads and ticks its whole subtree.
    QCoro::Task<void> loadChildrenAgain(StockTreeNodePtr node);

    // Single choice.
    void select(const StockTreeNodePtr& node);
    const StockTreeNodePtr& selected() const { return _selected; }
    bool canConfirmSingle() const;

    // Several.
    QCoro::Task<void> toggleTick(StockTreeNodePtr node);
    bool isTicked(const QString& id) const { return _ticked.contains(id); }
    int tickedCount() const { return int(_ticked.size()); }
    // The ticked stocks in tree order, also below collapsed nodes.
    QList<StockWithPath> tickedInTreeOrder() const;

    // The stock's branch names joined by "/", or its name when unknown.
    QString pathName(const Stock& stock) const;

    // Stops drawing results: the dialog went away.
    void close() { _closed = true; }

Q_SIGNALS:
    void changed();

private:
    QList<StockTreeNodePtr> makeChildren(const StockTreeNodePtr& parent, const QList<Stock>& stocks, bool filtered);
    QCoro::Task<void> expandRecursively(StockTreeNodePtr node);
    // Reads a ticked node's subtree and ticks what it holds.
    QCoro::Task<void> loadTickedSubtree(StockTreeNodePtr node);

    Options _options;
    QList<StockTreeNodePtr> _roots;
    bool _loading = true;
    bool _loadFailed = false;
    bool _closed = false;
    StockTreeNodePtr _selected;
    QStringList _ticked;
    QHash<QString, QString> _pathNames;
};
