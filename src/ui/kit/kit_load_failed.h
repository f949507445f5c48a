#pragma once

#include <QWidget>

#include <functional>

class FormTextActionButton;
class MyText;

// What a view that is no table shows in place of its content when its load
// failed: the text of "table_rows_failed" (or the caller's key), centred and
// muted, and below it the retry ("table_retry"), as the tables say it in
// their retry bar. A failed load never reads as an empty result. The line
// form says the same in small text with the retry under it, from the left
// edge plus `indent`, for a part of a list, such as a tree's level.
class KitLoadFailed : public QWidget
{
    Q_OBJECT

public:
    explicit KitLoadFailed(std::function<void()> onRetry, QWidget* parent = nullptr);
    KitLoadFailed(const QString& textKey, std::function<void()> onRetry, QWidget* parent = nullptr);
    // The line form.
    static KitLoadFailed* line(const QString& textKey, std::function<void()> onRetry, int indent = 0,
                               QWidget* parent = nullptr);

    MyText* text() const { return _text; }
    FormTextActionButton* retryButton() const { return _retry; }

private:
    KitLoadFailed(const QString& textKey, std::function<void()> onRetry, bool line, int indent, QWidget* parent);

    MyText* _text;
    FormTextActionButton* _retry;
};
