#pragma once

#include "app/session/flow_binding.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>

class DocumentsUseCases;

// The documents uploaded for an operation that was then not sent (its file
// refused, its call failed, its picking cancelled): they are linked to
// nothing and would stay so in the workspace, so they are deleted again.
class UnsentDocuments {
public:
    // Deletes `documentIds` through `documents`, whatever became of the page
    // that asked. Nothing is deleted past the workspace and the session of
    // `binding` (the operation's): a delete then would go to another
    // workspace or user. What is left is said within the binding's scope:
    // as a stop naming the workspace when the binding has ended, else as a
    // warning with the count. Returns how many are left.
    static QCoro::Task<int> discard(std::shared_ptr<DocumentsUseCases> documents, QStringList documentIds,
                                    FlowBinding binding);
};
