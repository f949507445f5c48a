#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVariantAnimation;

// The floating add menu of the catalogue lists: a round main button that
// opens two labelled items (from a file, by hand). While submitting, the
// button and both items do nothing. An item closes the menu before its
// action runs.
class CatalogueFab : public QWidget
{
    Q_OBJECT

public:
    struct Item {
        QString labelKey;
        QString objectName;
        std::function<void()> action;
    };

    CatalogueFab(const QString& objectName, Item fileItem, Item manualItem, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    bool isSubmitting() const { return _submitting; }
    bool isOpen() const { return _open; }
    void setOpen(bool open);
    QPushButton* mainButton() const { return _main; }
    QPushButton* fileButton() const { return _file; }
    QPushButton* manualButton() const { return _manual; }

private:
    QPushButton* makeItem(const Item& item);
    void applyAnimation(double t);

    QPushButton* _main;
    QPushButton* _file;
    QPushButton* _manual;
    QVariantAnimation* _anim;
    bool _open = false;
    bool _submitting = false;
};
