// The browser shows no interfaces: it says only whether it is online (navigator.onLine), which stands
// for one interface that is up exactly then.
#include <emscripten.h>

#include "platform/net/Reachability.h"

namespace eng {

std::vector<NetworkInterface> Reachability::interfaces() {
    const bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
    return {NetworkInterface{.name = "browser", .up = online, .hasAddress = true}};
}

}  // namespace eng
