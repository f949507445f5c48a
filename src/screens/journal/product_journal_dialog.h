#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// What the product journal window is opened for: one product of the whole
// workspace, on one stock (with its current balance there), or the product
// of one supply plan with its substitutes.
struct ProductJournalArgs
{
    std::optional<QString> productArticle;
    QString productId;
    std::optional<QString> productModel;
    std::optional<QString> productName;
    std::optional<QString> stockBalance; // the balance on stockId as shown on the stock screen
    std::optional<QString> stockId;
    std::optional<QString> supplyPlanId;
};

// The number of documents of a journal entry: a document icon, and the
// count beside it when there are any. A click runs the tap action (the
// cell only shows the count; it loads nothing).
class JournalDocumentsCell : public QWidget
{
    Q_OBJECT

public:
    JournalDocumentsCell(int count, std::function<void()> onTap, QWidget* parent = nullptr);

    int count() const { return _count; }
    // The icon and count colour: grey-blue without documents, blue with.
    QColor color() const;
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int _count;
    std::function<void()> _onTap;
    bool _hovered = false;
};

// Opens the product journal window modally over `parent` and completes when
// it is closed. The arguments are copied before anything is awaited.
QCoro::Task<void> showProductJournalDialog(QWidget* parent, const ProductJournalArgs& args);
