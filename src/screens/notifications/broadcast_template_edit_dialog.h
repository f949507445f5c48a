#pragma once

#include "domain/notifications/broadcast_template.h"
#include "domain/notifications/broadcast_template_input.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QSet>

#include <functional>
#include <optional>

class BroadcastPlatformsField;
class BroadcastSelectField;
class FormOutlinedButton;
class FormPrimaryButton;
class FormTextController;
class QLineEdit;

// Creates or edits a broadcast template: name, English and Russian title
// and body, an optional audience, platforms and version. Save checks the
// input and hands it to the save callback; the dialog closes only when the
// template was stored.
class BroadcastTemplateEditDialog : public FormModalTemplate {
    Q_OBJECT
public:
    using SaveCallback = std::function<QCoro::Task<bool>(BroadcastTemplateInput input)>;

    BroadcastTemplateEditDialog(QWidget *context, SaveCallback onSave, std::optional<BroadcastTemplate> initial,
                                bool root);

    FormTextController *name() const { return _name; }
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
    QCoro::Task<void> save();
    BroadcastTemplateInput buildInput() const;

private:
    void refresh();

    SaveCallback _onSave;
    FormTextController *_name;
    FormTextController *_titleEn;
    FormTextController *_titleRu;
    FormTextController *_bodyEn;
    FormTextController *_bodyRu;
    FormTextController *_version;
    QString _target;
    QSet<QString> _platforms;
    bool _saving = false;
    BroadcastSelectField *_targetField = nullptr;
    BroadcastPlatformsField *_platformsField = nullptr;
    FormPrimaryButton *_save = nullptr;
    FormOutlinedButton *_cancel = nullptr;
};

QCoro::Task<void> showBroadcastTemplateEditDialog(QWidget *context, BroadcastTemplateEditDialog::SaveCallback onSave,
                                                  std::optional<BroadcastTemplate> initial, bool root);
