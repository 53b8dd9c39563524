#include "project.h"

Project::Project(const std::string& dataDirectory)
    : assetsPath_(dataDirectory + "\\assets")
    , icuDataPath_(dataDirectory + "\\icudtl.dat")
    , modulePath_(dataDirectory + "\\app") {}
