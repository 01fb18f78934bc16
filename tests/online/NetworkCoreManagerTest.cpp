// Reachability and the shared connection state.
#include <gtest/gtest.h>

#include "online/NetworkCoreManager.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlEncoding.h"
#include "support/HeadlessHarness.h"

namespace {

// Checks how the client judges its connection and how it encodes request text. Reachability is
// tried in three ways: through an override that NetworkCoreManager must follow, by its rule on
// made-up interfaces, and on the interfaces of the machine running the test.
TEST(NetworkCoreManager, AsksTheDevicesReachabilityAndStartsConnected) {
    dc::test::HeadlessHarness harness;
    auto& manager = harness.root().createChild("Network").addComponent<NetworkCoreManager>();
    EXPECT_EQ(manager.connectionState, ConnectionState::Connected);
    for (bool reachable : {true, false}) {
        eng::Reachability::setOverride([reachable] { return reachable; });
        EXPECT_EQ(manager.checkForConnection(), reachable);
    }
    // The override is shared by the whole process, so it is cleared for the tests that run later.
    eng::Reachability::setOverride({});
}

TEST(Reachability, NeedsAnInterfaceThatIsUpNotLoopbackAndAddressed) {
    using I = eng::NetworkInterface;
    // Each refused list with an interface in it breaks one condition: loopback, not up, or without
    // an address. The last list shows that one usable interface is enough.
    struct Case {
        std::vector<I> interfaces;
        bool usable;
    };
    const Case cases[] = {
        {{}, false},
        {{I{"lo", true, true, true}}, false},
        {{I{"eth0", false, false, true}}, false},
        {{I{"eth0", true, false, false}}, false},
        {{I{"lo", true, true, true}, I{"wlan0", true, false, true}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::Reachability::anyUsable(c.interfaces), c.usable);
}

TEST(Reachability, ListsTheLoopbackInterfaceOfThisMachineAsLoopback) {
    bool sawLoopback = false;
    for (const auto& i : eng::Reachability::interfaces())
        sawLoopback = sawLoopback || (i.loopback && i.hasAddress);
    EXPECT_TRUE(sawLoopback);
}

TEST(UrlEncoding, KeepsUnreservedCharactersAndEscapesEverythingElse) {
    EXPECT_EQ(eng::UrlEncoding::encode("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(eng::UrlEncoding::encode("a b+c&d=e%/?"), "a%20b%2Bc%26d%3De%25%2F%3F");
    // A letter of two UTF-8 bytes is escaped byte by byte, with capital hex digits.
    EXPECT_EQ(eng::UrlEncoding::encode("\xD8\xB9"), "%D8%B9");
    // Keys are encoded as well as values, so an ampersand inside a value cannot start a new field,
    // and an empty value keeps its equals sign.
    EXPECT_EQ(eng::UrlEncoding::form({{"k 1", "v&1"}, {"k", ""}}), "k%201=v%261&k=");
}

}  // namespace
