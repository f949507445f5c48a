#pragma once

#include <QString>

#include <functional>

// What a member may do on one list, said once by the list's controller and
// read by everything that offers an action. The rule is the same on every
// list screen: a write action the member may not use is hidden (the
// create button, the import, a row's actions, the bulk actions of the
// selection toolbar), and the controller checks the rule again before it
// calls the service, showing the refusal (a screen built before a change
// of role, or a caller other than the screen). Reading, opening and
// exporting are never refused here.
class ListRights
{
public:
    enum class Action {
        create, // new rows: by hand, copied, or imported from a file
        edit,   // a change of one row (its fields, its state)
        remove, // a delete of one row, or marking it deleted
        bulk,   // an action over the selected rows
    };
    // Whether `action` is allowed now (asked at every use, so a change of
    // the member's role shows at the next rebuild).
    using Rule = std::function<bool(Action)>;

    // Every action allowed: the lists only privileged users reach (the
    // route guard keeps the others out) and the user's own lists.
    ListRights() = default;
    // `refusalKey`: the text shown when the controller refuses.
    ListRights(Rule rule, QString refusalKey);

    // Every write action allowed while `mayWrite` holds.
    static ListRights writeWhen(std::function<bool()> mayWrite, QString refusalKey);
    // Reading only: no action at all.
    static ListRights readOnly(QString refusalKey);

    // For the screen and its table box: whether the action is offered.
    bool allows(Action action) const;
    // For the controller, before each call: false (with the refusal shown)
    // when the member may not do it.
    bool check(Action action) const;
    // For calls whose caller shows their failures: throws the refusal (a
    // RefusalException with the refusal's key) when the member may not do it.
    void require(Action action) const;

private:
    Rule _rule;
    QString _refusalKey;
};
