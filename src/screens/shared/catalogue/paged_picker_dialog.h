#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariant>

#include <functional>
#include <optional>

class KitProgressRing;
class MyText;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTimer;
class QToolButton;
class FormPrimaryButton;
class FormTextActionButton;

// One row of a picker: a title, a subtitle (may be empty) and what the row
// stands for.
struct PickerRow {
    QString title;
    QString subtitle;
    QVariant payload;
};

// One page of rows with the paging numbers of the service.
struct PickerPage {
    QList<PickerRow> rows;
    int page = 1;
    int totalPages = 1;
    qint64 total = 0;
};

// The searchable, paged pick list of the catalogue (products, unit sets):
// a debounced search (400 ms), a counter of rows seen over the total, 20
// rows a page with the next page loaded near the end of the list, "no_data"
// for an empty result, a list that could not be loaded (a failed first page)
// with its retry, and optionally an "add" button. A newer search
// supersedes a running one: its pages are dropped when they arrive, so the
// pages of two searches never mix. A scroll-end load while one runs is
// dropped.
class PagedPickerDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static constexpr int kDebounceMs = 400;
    static constexpr int kRowHeight = 72;
    static constexpr int kListHeight = 340;

    using Fetch = std::function<QCoro::Task<PickerPage>(int page, int limit, std::optional<QString> search)>;

    struct Options {
        QString title; // already translated
        Fetch fetch;
        std::function<void(PagedPickerDialog*, const QVariant&)> onTap;
        std::function<void(PagedPickerDialog*)> onAdd; // shows the "add" button when set
        QString rowIcon; // a glyph drawn before every row
    };

    PagedPickerDialog(QWidget* context, Options options);

    QLineEdit* searchEdit() const { return _search; }
    QListWidget* list() const { return _list; }
    QString counterText() const;
    bool loading() const { return _loading; }
    bool loadedOnce() const { return _loadedOnce; }
    int rowCount() const { return int(_rows.size()); }
    const QList<PickerRow>& rows() const { return _rows; }
    qint64 total() const { return _total; }
    FormPrimaryButton* addButton() const { return _add; }
    bool showsNoData() const;
    // The first page could not be loaded: said in place of the list, with a
    // retry.
    bool showsLoadFailed() const;
    FormTextActionButton* retryButton() const { return _retry; }

    // Loads a page; a reset starts a new search generation.
    QCoro::Task<void> loadPage(int page, bool reset);
    // Reloads from the first page with the current search, at once.
    void reload();
    // Taps the row at `index`, as a click would.
    void tapRow(int index);
    void updateLastVisible();
    int lastVisible() const { return _lastVisible; }

private:
    void applySearchText(const QString& text);
    void rebuildList();
    void refreshState();
    void onScrolled(bool atEnd);

    Options _options;
    QLineEdit* _search;
    KitProgressRing* _spinner;
    QToolButton* _clear;
    MyText* _counter;
    QStackedWidget* _stack;
    QListWidget* _list;
    FormPrimaryButton* _add = nullptr;
    FormTextActionButton* _retry = nullptr;
    QTimer* _debounce;
    QList<PickerRow> _rows;
    int _page = 1;
    int _totalPages = 1;
    qint64 _total = 0;
    bool _loading = false;
    bool _loadedOnce = false;
    bool _failed = false;
    QString _searchText;
    int _lastVisible = 0;
    quint64 _generation = 0;
};
