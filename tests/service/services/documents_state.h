#pragma once

#include "documents.pb.h"

#include <map>
#include <string>
#include <vector>

namespace testservice {

// A stored document: its metadata, its bytes and its links to entities.
struct StoredDocument {
    morlan::DocumentMessage meta;
    std::string data;
    std::vector<morlan::DocumentLinkMessage> links;
};

// The documents of DocumentsService, per workspace ("" for documents
// uploaded outside a workspace).
struct DocumentsState {
    std::map<std::string, std::vector<StoredDocument>> byWorkspace;
    int lastNumber = 0;

    StoredDocument* find(const std::string& workspaceId, const std::string& id)
    {
        for (StoredDocument& d : byWorkspace[workspaceId])
            if (d.meta.id() == id)
                return &d;
        return nullptr;
    }

    // The documents linked to one entity, in upload order.
    std::vector<const StoredDocument*> linkedTo(const std::string& workspaceId, const std::string& entityType,
                                                const std::string& entityId)
    {
        std::vector<const StoredDocument*> out;
        for (const StoredDocument& d : byWorkspace[workspaceId])
            for (const auto& l : d.links)
                if (l.entitytype() == entityType && l.entityid() == entityId) {
                    out.push_back(&d);
                    break;
                }
        return out;
    }

    // Links a document to an entity once; false when there is no such document.
    bool link(const std::string& workspaceId, const std::string& id, const std::string& entityType,
              const std::string& entityId, const std::string& userId, std::int64_t now);
};

} // namespace testservice
