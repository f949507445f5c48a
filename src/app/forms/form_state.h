#pragma once

// The live state of a form on screen, as its validator reaches it: the view
// validates every field (each showing its own message) and resets them.
class FormState {
public:
    virtual ~FormState() = default;
    // Runs every field's validation; true when all pass.
    virtual bool validateFields() = 0;
    // Drops the messages shown under the fields.
    virtual void resetFields() = 0;
    // The validator goes away before the form (its controller closed
    // first): the form must not reach it any more.
    virtual void validatorDestroyed() {}
};
