#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// The handle a plug-in registers through: only its name.
struct VelmoraPluginRegistrar {
    std::string name;
};

// Process-wide table of the services plug-ins publish, shared by the host, the plug-ins and the
// application module (all of them link the one engine library).
class PluginRegistry {
public:
    static PluginRegistry& instance();

    VelmoraPluginRegistrar* registrar(std::string_view pluginName);
    bool publish(const VelmoraPluginRegistrar* registrar, const char* service, const void* table);
    const void* lookup(const char* service) const;

    static void reportFailure(std::string_view pluginName, std::string_view reason);

private:
    PluginRegistry() = default;

    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<VelmoraPluginRegistrar>, std::less<>> registrars_;
    std::map<std::string, const void*, std::less<>> services_;
};
