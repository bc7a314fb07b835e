#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/shape_picture.hpp"

#include <vector>

namespace Engine {
class Label;
class RectTransform;
}

namespace Valdrin::UI {

// One reward tile of a chest: the weapon whose craft it gives, with that weapon's picture. The
// tile gives its craft the first time it shows after SetUp, and never again for that reward: a
// tile hidden and shown again (a panel closed over it, a screen coming back) gives nothing more.
class RewardItemUI : public Engine::Component {
public:
    Engine::Ref<Engine::ShapePicture> visual;
    // Says what the tile gives: the gold, or a craft of the spear it names.
    Engine::Ref<Engine::Label> Label;

    // A new reward for the tile. `claimed`: its craft was given already (a chest reopened after
    // the game was closed), so showing it gives nothing.
    // `gold`: what the tile gives when its id is the chest's gold reward.
    void SetUp(int id, const std::vector<Engine::PictureShape>& vis, bool claimed = false, int gold = 0);
    // Hides the tile when it is shown.
    void SetDisable();
    // isTest: only writes what it would give to the game log.
    void Claim(bool isTest);
    Engine::RectTransform* RectTrans();

    int Id() const { return _id; }
    bool Claimed() const { return _claimed; }

protected:
    void OnEnabled() override;

private:
    int _id = 0;
    int _gold = 0;
    bool _claimed = true; // a tile never set up gives nothing
    Engine::Ref<Engine::RectTransform> _transform;
};

} // namespace Valdrin::UI
