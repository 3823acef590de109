// The sources a test goes through: each .txt file of the folders, named by
// its path, with its bytes.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "StringList.h"

using TNamedSources = std::vector<std::pair<std::string, std::string>>;

inline TNamedSources SourceFiles(std::initializer_list<std::filesystem::path> dirs) {
    TNamedSources sources;
    for (const std::filesystem::path& dir : dirs)
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".txt")
                sources.push_back({entry.path().string(), rtl::ReadFileBytes(entry.path().string())});
    return sources;
}
