#include "plugin_registry.h"

#include <cstdio>

PluginRegistry& PluginRegistry::instance() {
    static PluginRegistry registry;
    return registry;
}

VelmoraPluginRegistrar* PluginRegistry::registrar(std::string_view pluginName) {
    if (pluginName.empty())
        return nullptr;
    std::lock_guard lock(mutex_);
    auto it = registrars_.find(pluginName);
    if (it == registrars_.end())
        it = registrars_
                 .emplace(std::string(pluginName), std::make_unique<VelmoraPluginRegistrar>(
                                                       VelmoraPluginRegistrar{std::string(pluginName)}))
                 .first;
    return it->second.get();
}

bool PluginRegistry::publish(const VelmoraPluginRegistrar* registrar, const char* service,
                             const void* table) {
    const std::string_view pluginName = registrar ? std::string_view(registrar->name) : "(unnamed)";
    if (!registrar || !service || !*service || !table) {
        reportFailure(pluginName, "invalid service publication");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        const auto [it, inserted] = services_.emplace(service, table);
        if (inserted || it->second == table)
            return true;
    }
    reportFailure(pluginName, std::string("service ") + service + " is already published");
    return false;
}

const void* PluginRegistry::lookup(const char* service) const {
    if (!service)
        return nullptr;
    std::lock_guard lock(mutex_);
    const auto it = services_.find(std::string_view(service));
    return it == services_.end() ? nullptr : it->second;
}

void PluginRegistry::reportFailure(std::string_view pluginName, std::string_view reason) {
    // One write per line, so that concurrent output never splits it.
    const std::string line =
        "Plug-in " + std::string(pluginName) + " failed to register: " + std::string(reason) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
