// A port: a longer-lived object's pointer to a part that a shorter-lived one lends it (a scene lends its
// parts to a manager of the whole run). The lender keeps the Connection that attach() returns, so the
// pointer is cleared when the lender goes and can never dangle.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Connection.h"

namespace eng {

template <class Part>
class Port {
public:
    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Makes `part` the attached one until the returned connection goes. A later attach replaces it; the
    // earlier connection then takes nothing back.
    [[nodiscard]] Connection attach(Part& part) {
        state_->part = &part;
        const uint64_t generation = ++state_->generation;
        std::weak_ptr<State> weak = state_;
        return Connection(state_, [weak, generation] {
            if (auto state = weak.lock(); state && state->generation == generation) {
                state->part = nullptr;
            }
        });
    }

    // The attached part, or nullptr.
    Part* get() const { return state_->part; }

private:
    struct State {
        Part* part = nullptr;
        uint64_t generation = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
