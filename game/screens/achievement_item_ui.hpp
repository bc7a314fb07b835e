#pragma once

#include "engine/core/component.hpp"
#include "engine/render/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/foundation/enums.hpp"
#include "game/screens/button_shake.hpp"

#include <vector>

namespace Engine {
class Button;
class FilledImage;
class Label;
class SceneObject;
} // namespace Engine

namespace Valdrin::Data {
class AchievementData;
}

namespace Valdrin::UI {

class AchievementList;

// One row of the achievements popup: the chain's name, its progress as a bar and a fraction, the
// gold of the current mission on the claim button, and a dot while the mission can be claimed.
class AchievementItemUI : public Engine::Component {
public:
    static constexpr const char* PROGRESS_FORMAT = "{0}/{1}";
    static constexpr const char* FINISHED_TEXT = "Done";

    Utilities::AchievementType type = Utilities::AchievementType::DestroyEnemy;
    Engine::Ref<Engine::Label> nameText;
    Engine::Ref<Engine::FilledImage> progressFill;
    Engine::Ref<Engine::Label> progressValueText;
    Engine::Ref<Engine::Button> rewardButton;
    Engine::Ref<Engine::Label> rewardText;
    Engine::Ref<Engine::SceneObject> dotNotify;
    // The List the row belongs to, which places it.
    Engine::Ref<AchievementList> List;

    void UpdateData();
    void Claim();
    void OnNotify(Utilities::AchievementType t, int value);
    // The current mission can be claimed. A finished chain never counts, however far its
    // counting has gone, so it neither lights a dot nor sorts to the top.
    bool SelfCheck();

    float Percent() const { return _percent; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFirstFrame() override;

private:
    bool FetchData();
    void SetDot(bool on);
    void ShowClaimable(bool claimable);

    float _percent = 0;
    Data::AchievementData* _data = nullptr;
    ButtonShake _rewardPunch;
    bool _bound = false;
    Engine::Color _face; // the button's authored face
    bool _faceKept = false;
};

// The rows of the achievements popup in their order, placed in columns from the first slot.
class AchievementList : public Engine::Component {
public:
    std::vector<Engine::Ref<AchievementItemUI>> Rows;
    Engine::Vec2 FirstSlot;
    Engine::Vec2 Step;
    int RowsPerColumn = 5;

    // The rows that can be claimed first, each part in the chains' own order, then placed.
    void ClaimableFirst();
    // Puts every row on its slot in the current order.
    void Place();
};

} // namespace Valdrin::UI
