#pragma once

#include "engine/core/component.hpp"

namespace Valdrin::Item {

// A pickup in the level: the player's weapon striking it heals the player. Whatever touches it,
// it leaves the level at its first trigger contact.
class HealingItem : public Engine::Component {
public:
    int _hpToGain = 25;

protected:
    void OnEnabled() override { _used = false; }
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    // Several contacts can arrive in one step; only the first counts.
    bool _used = false;
};

} // namespace Valdrin::Item
