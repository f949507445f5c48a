#pragma once

#include "domain/account/acl_role.h"

#include <QFrame>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

// A bounded, scrolling list of check boxes, one per role of the service's
// role list, in which the user picks the global role bits of an account.
// Each row shows the role's caption and description. The box keeps no
// selection of its own: it shows the bits it is given and reports every
// toggle as a new set; its owner hands the set back with setSelectedBits.
class AclRolesSelectorBox : public QFrame
{
    Q_OBJECT

public:
    // The role name or description of a bit from the permission captions,
    // none when there is neither a caption nor a server name for it.
    using BitText = std::function<std::optional<QString>(int bit)>;

    struct Params
    {
        QList<AclRole> roles;
        QSet<int> selectedBits;
        std::function<void(QSet<int>)> onChanged;
        QString emptyText;
        double maxHeight = 196;
        BitText resolveBitName;
        BitText resolveBitDescription;
    };

    explicit AclRolesSelectorBox(Params params, QWidget* parent = nullptr);

    void setSelectedBits(const QSet<int>& bits);
    const QSet<int>& selectedBits() const { return _params.selectedBits; }
    QScrollArea* scrollArea() const { return _scroll; }

    // The caption shown for a role: the captions' text, else the role's own
    // name trimmed, else the bit number.
    static QString resolveRoleText(const AclRole& role, const BitText& lookup);

    // Toggles the row of a bit as a click does.
    void toggle(int bit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    Params _params;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _layout;
};
