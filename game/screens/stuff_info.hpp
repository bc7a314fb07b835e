#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/shape_picture.hpp"
#include "game/foundation/enums.hpp"

#include <vector>

namespace Engine {
class Label;
class SceneObject;
} // namespace Engine

namespace Valdrin::UI {

// The detail popup of one weapon, helmet or shield ("PopUpWeaponInfo", "PopUpHelmetInfo",
// "PopUpShieldInfo"), filled each time it opens with the item CurrentID names.
class StuffInfo : public Engine::Component {
public:
    static inline int CurrentID = 0;

    static const char* PopupName(Utilities::StuffType type);

    Utilities::StuffType type = Utilities::StuffType::Weapon;
    Engine::Ref<Engine::ShapePicture> artwork;
    // One picture per item id.
    std::vector<std::vector<Engine::PictureShape>> theArts;
    Engine::Ref<Engine::Label> nameText;
    Engine::Ref<Engine::Label> indicatorOneText;
    Engine::Ref<Engine::Label> indicatorTwoInfo;
    Engine::Ref<Engine::Label> moreDescription;
    Engine::Ref<Engine::SceneObject> lockIcon;

    void Close();
    int Shown() const { return _id; }

protected:
    void OnEnabled() override;

private:
    int _id = -1;
    int _max = 0;
};

} // namespace Valdrin::UI
