#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Valdrin::Control {

// Marching dots along the path of the throw being aimed: each dot slides from one path point
// to the next and jumps back, twice a second.
class LineController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> pointTransArray;

    void SetLineActive(bool active);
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
};

} // namespace Valdrin::Control
