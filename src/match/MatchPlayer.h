// What the match controller needs from one side of a match. The full player model (profile, coins,
// XP, events) plugs in behind this; BasicMatchPlayer serves the simulator and matches without data.
#pragma once

#include <string>

#include "match/MatchTypes.h"
#include "platform/core/Color.h"

class MatchPlayer {
public:
    virtual ~MatchPlayer() = default;
    virtual PlayersSide GetSide() const = 0;
    // The player's standard colour for lines and closed boxes.
    virtual eng::Color GetColor() const = 0;
    virtual int GetLevel() const = 0;
    // Sum of the attack of the soldiers spawned for this player's boxes.
    virtual float GetCurrentAttack() const = 0;
    virtual void UpdateAttack(float attack) = 0;
};

class BasicMatchPlayer : public MatchPlayer {
public:
    BasicMatchPlayer(PlayersSide side, eng::Color color, std::string nickname, int level)
        : side_(side), color_(color), nickname_(std::move(nickname)), level_(level) {}

    PlayersSide GetSide() const override { return side_; }
    eng::Color GetColor() const override { return color_; }
    int GetLevel() const override { return level_; }
    float GetCurrentAttack() const override { return currentAttack_; }
    void UpdateAttack(float attack) override { currentAttack_ += attack; }
    const std::string& GetNickname() const { return nickname_; }

private:
    PlayersSide side_;
    eng::Color color_;
    std::string nickname_;
    int level_;
    float currentAttack_ = 0;
};
