#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class FormTextActionButton;

// "Documents" or "Documents: N" for an operation being prepared; opens the
// documents dialog in draft mode with the continue step and hands a changed
// list of ids to `onChanged`.
class DocumentsAttachButton : public QWidget
{
    Q_OBJECT

public:
    DocumentsAttachButton(QStringList ids, std::function<void(QStringList)> onChanged, bool enabled = true,
                          std::optional<QString> productModel = {}, std::optional<QString> productArticle = {},
                          std::optional<QString> productName = {}, QWidget* parent = nullptr);

    void setIds(const QStringList& ids);
    const QStringList& ids() const { return _ids; }
    QString labelText() const;
    // The product whose texts title the documents dialog, when there is one.
    const std::optional<QString>& productName() const { return _name; }
    const std::optional<QString>& productModel() const { return _model; }
    void open();

private:
    void rebuild();

    QStringList _ids;
    std::function<void(QStringList)> _onChanged;
    bool _enabled;
    std::optional<QString> _model;
    std::optional<QString> _article;
    std::optional<QString> _name;
    FormTextActionButton* _button = nullptr;
};
