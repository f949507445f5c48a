#pragma once

#include "domain/notifications/locale_texts.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class BroadcastPlatformsField;
class BroadcastSelectField;
class FormOutlinedButton;
class FormPrimaryButton;
class FormTextController;
class QVBoxLayout;
class QWidget;

// What the broadcast and template forms share: the English and Russian
// title and body, the version, the audience and the platforms with their
// fields, and the save and cancel buttons. Enter and the save button run
// save() unless a save runs; a save hands the input on and closes the form
// only when it was taken, keeping what was typed otherwise.
class BroadcastFormDialog : public FormModalTemplate {
    Q_OBJECT
public:
    FormTextController *titleEn() const { return _titleEn; }
    FormTextController *titleRu() const { return _titleRu; }
    FormTextController *bodyEn() const { return _bodyEn; }
    FormTextController *bodyRu() const { return _bodyRu; }
    FormTextController *version() const { return _version; }
    BroadcastSelectField *targetField() const { return _targetField; }
    BroadcastPlatformsField *platformsField() const { return _platformsField; }
    FormPrimaryButton *saveButton() const { return _save; }
    QString target() const { return _target; }
    QSet<QString> platforms() const { return _platforms; }
    bool isSaving() const { return _saving; }

    void setTarget(const QString &target);
    void setPlatforms(const QSet<QString> &platforms);
    // Checks the input (the first failing check is shown) and saves.
    virtual QCoro::Task<void> save() = 0;

protected:
    // A form titled by `titleKey`; the dialog lays out its fields in
    // column() and shows its state with refresh().
    BroadcastFormDialog(QWidget *context, const QString &titleKey);

    QVBoxLayout *column() const { return _column; }
    // The texts, the version and the platforms of a template or a draft.
    void fill(const LocaleTexts &title, const LocaleTexts &body, const QString &version, const QStringList &platforms);
    LocaleTexts titleTexts() const;
    LocaleTexts bodyTexts() const;
    QString versionText() const;
    QStringList platformList() const;

    void addLocaleFields();
    // The audience choice (`options`); a choice goes through `choose`
    // before it is taken.
    void addTargetField(const QStringList &options, std::function<QString(const QString &)> choose);
    void addPlatformsAndVersion();
    // The save button (showing `saveLabel`) and cancel, centred.
    void addButtons(QWidget *saveLabel);

    // The fields and buttons as the state says; a dialog adds its own.
    virtual void refresh();
    // Save waits while this holds (a save runs, by default).
    virtual bool isSaveBlocked() const { return _saving; }
    // Hands the input on: the form closes when `send` answers true.
    QCoro::Task<void> submit(std::function<QCoro::Task<bool>()> send);

    QString _target;
    QSet<QString> _platforms;

private:
    FormTextController *_titleEn;
    FormTextController *_titleRu;
    FormTextController *_bodyEn;
    FormTextController *_bodyRu;
    FormTextController *_version;
    bool _saving = false;
    QVBoxLayout *_column = nullptr;
    BroadcastSelectField *_targetField = nullptr;
    BroadcastPlatformsField *_platformsField = nullptr;
    FormPrimaryButton *_save = nullptr;
    FormOutlinedButton *_cancel = nullptr;
};
