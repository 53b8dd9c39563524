#pragma once

#include <string>
#include <vector>

// Where the engine finds the application module, its ICU data and assets, and the arguments the
// module's entry point receives; all UTF-8.
class Project {
public:
    // `dataDirectory` may be relative to the executable's folder.
    explicit Project(const std::string& dataDirectory);

    const std::string& assetsPath() const { return assetsPath_; }
    const std::string& icuDataPath() const { return icuDataPath_; }
    const std::string& modulePath() const { return modulePath_; }

    const std::vector<std::string>& entrypointArguments() const { return entrypointArguments_; }
    void setEntrypointArguments(std::vector<std::string> arguments) {
        entrypointArguments_ = std::move(arguments);
    }

private:
    std::string assetsPath_;
    std::string icuDataPath_;
    std::string modulePath_;
    std::vector<std::string> entrypointArguments_;
};
