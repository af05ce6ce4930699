#pragma once

#include "memorycredentialstore.h"
#include "scriptedhttpsserver.h"
#include "verdanapi.h"

#include <memory>

// A client wired to a scripted HTTPS server that only it trusts, over an in-memory store.
struct ApiFixture {
    explicit ApiFixture(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        auto memory = std::make_unique<MemoryCredentialStore>();
        store = memory.get();
        api = std::make_unique<VerdanApi>(
            std::move(memory),
            VerdanApi::Options{server.baseUrl(), limit, {server.caCertificate()}});
    }

    ScriptedHttpsServer server;
    MemoryCredentialStore *store = nullptr;
    std::unique_ptr<VerdanApi> api;
};
