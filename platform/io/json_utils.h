#pragma once
// Reading of the game's commented JSON text resources (driver names, driver configurations).

#include <string>
#include <string_view>

namespace vtr {

class JsonUtils {
public:
    // The text resource FILENAME (no extension) with its comment lines dropped and the other lines
    // joined with nothing between them. A comment line is at least 3 characters long and starts
    // with "//" in its first two characters; a line of just "//" is kept. Lines end at "\r\n",
    // "\n" or "\r". Throws vtr::Error when the resource is missing or refused.
    static std::string ReadJsonFile(std::string_view fileName);
};

}  // namespace vtr
