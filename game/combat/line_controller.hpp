#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/color.hpp"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Valdrin::Control {

// Marching dots along the path of the throw being aimed: each dot slides from one path point
// to the next and jumps back, twice a second. Their colour reads the power, from weak to full.
class LineController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> pointTransArray;
    Engine::Color WeakColor{255, 250, 235, 230};
    Engine::Color FullColor{255, 250, 235, 230};

    void SetLineActive(bool active);
    // `share` of the pull that sets the power, 0 (the least) to 1 (the most).
    void SetPower(float share);
    float Power() const { return _power; }
    // Keeps a pointer to the list: the aiming control refills the same list every frame.
    void SetListPosition(const std::vector<Engine::Vec3>& posList);

protected:
    void OnFirstFrame() override { _pointCount = static_cast<int>(pointTransArray.size()); }
    void OnFrame() override;

private:
    int _pointCount = 0;
    const std::vector<Engine::Vec3>* _posList = nullptr;
    int _listCount = 0;
    float _changeTime = 0;
    int _tempCount = 0;
    float _tempChange = 0;
    int _index = 0;
    float _power = -1;
};

} // namespace Valdrin::Control
