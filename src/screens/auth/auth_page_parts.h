#pragma once

#include "app/controller_registry.h"
#include "core/utils/detach_task.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

class FormPrimaryButton;
class FormTextActionButton;
class MyText;
class QWidget;
struct KitPalette;

// The pieces every sign-in page is laid out from.
namespace AuthPageParts {
// The page title, centred.
MyText *title(const QString &key, QWidget *parent);
// A centred explanatory line under the title.
MyText *subtitle(const QString &key, QWidget *parent);
// The label above a field.
MyText *label(const QString &key, QWidget *parent);
// The page's primary button, full width and 44 high.
FormPrimaryButton *primaryButton(const QString &key, std::function<void()> onPressed, QWidget *parent);
// A text link in the primary colour.
FormTextActionButton *textButton(const QString &key, std::function<void()> onPressed, QWidget *parent);
// The eye toggle of a password field, its picture following `obscured`.
QWidget *eyeToggle(bool obscured, std::function<void()> onPressed, QWidget *parent);
// The sentence that names the legal documents, each a link in the
// palette's primary colour, after `prefixKey`'s text (rich text).
QString legalLinksHtml(const QString &prefixKey, const KitPalette &palette);
// The look of a page's check box: outlined, filled when ticked, and a frame
// that stands out when it has the focus.
QString checkBoxStyle(const KitPalette &palette);

// A press that runs the controller's `action` on its own while the
// controller lives.
template <typename Controller>
std::function<void()> runOnPress(QPointer<Controller> c, QCoro::Task<void> (Controller::*action)())
{
    return [c, action] {
        if (c)
            detachTask([](QPointer<Controller> c, QCoro::Task<void> (Controller::*action)()) -> QCoro::Task<> {
                if (c)
                    co_await (c.data()->*action)();
            }(c, action));
    };
}

// A page outside the navigator (tests) removes its controller itself, while
// it is still the one registered under `tag`.
template <typename Controller>
void removeOwnController(const QPointer<Controller> &c, const QString &tag)
{
    auto &registry = ControllerRegistry::instance();
    if (c && registry.find<Controller>(tag) == c.data())
        registry.remove<Controller>(tag);
}
} // namespace AuthPageParts
