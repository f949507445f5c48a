/*
 * Keeps the legal bundle as a ready protobuf message, which the constructor fills with three
 * documents so that a fresh state already has a complete answer.
 */
#pragma once

#include "legal.pb.h"

namespace testservice {

// The legal bundle LegalService.GetCurrentBundle answers; tests change it
// through ServiceState::with<LegalState>.
struct LegalState {
    morlan::LegalBundleResponse bundle;

    LegalState()
    {
        bundle.set_bundleid("6f1c2a4e-8d3b-4c55-9a0e-2b7d9e1f3a10");
        bundle.set_version("2024.1");
        bundle.set_iscurrent(true);
        bundle.set_publishedat("2024-01-15T09:00:00Z");
        bundle.set_description("Terms of service, privacy policy and cookie notice");
        addDocument("0b6e5d1a-1f2c-4e3d-8a9b-7c6d5e4f3a21", "terms", "3", "Terms of service");
        addDocument("1c7f6e2b-2a3d-4f4e-9b0c-8d7e6f5a4b32", "privacy", "2", "Privacy policy");
        addDocument("2d8a7f3c-3b4e-4a5f-8c1d-9e8f7a6b5c43", "cookie", "1", "Cookie notice");
    }

    void addDocument(const std::string& id, const std::string& kind, const std::string& version,
                     const std::string& title)
    {
        // add_documents returns a pointer into the bundle, which keeps ownership, so the setters
        // below fill the stored entry in place.
        auto* d = bundle.add_documents();
        d->set_id(id);
        d->set_kind(kind);
        d->set_version(version);
        d->set_title(title);
        // Kind and version form the path, so the seeded terms at version 3 end in "/terms/3".
        d->set_url("https://legal.example.test/" + kind + "/" + version);
        d->set_sha256("");
        d->set_publishedat("2024-01-15T09:00:00Z");
        d->set_sigurl("");
    }
};

} // namespace testservice
