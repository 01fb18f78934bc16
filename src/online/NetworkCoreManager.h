// Whether the device has a network at all, and the connection state that the match's connection
// watch keeps (it sets it on a lost connection during board play and back on reconnection).
#pragma once

#include "match/MatchTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

class NetworkCoreManager : public eng::Component, public eng::SingleInstance<NetworkCoreManager> {
public:
    ConnectionState connectionState = ConnectionState::Connected;

    void awake() override { claimInstance(this); }
    void onDestroy() override { releaseInstance(this); }

    // True when a non-loopback network interface is up with an address; contacts no server.
    bool checkForConnection() const;
};
