#include "platform/services/link_opener.h"

#include "platform/base/text.h"

namespace vtr {

std::string LinkRefusal(std::string_view link) {
    if (link.empty()) return "the link is empty";
    // Longer links are no store or social page; browsers cut them anyway.
    constexpr std::size_t kMaxLinkLength = 2048;
    if (link.size() > kMaxLinkLength) return "the link is longer than 2048 characters";
    for (const char c : link) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            return "the link holds a blank, a control character or a non-ASCII byte";
        }
    }
    const std::size_t colon = link.find(':');
    const std::string scheme =
        colon == std::string_view::npos ? std::string() : ToLower(link.substr(0, colon));
    if (scheme != "http" && scheme != "https") return "only http and https links are opened";
    const std::string_view rest = link.substr(colon + 1);
    if (!rest.starts_with("//")) return "the link names no host";
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // The host is what follows any "user@" part; a port may follow it.
    const std::string_view host = authority.substr(authority.rfind('@') + 1);
    if (host.empty() || host.front() == ':') return "the link names no host";
    return {};
}

}  // namespace vtr
