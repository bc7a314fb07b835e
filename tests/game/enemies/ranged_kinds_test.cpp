#include "engine/core/trace.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/equipment_data.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/content_ids.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/enemies/bomb.hpp"
#include "game/enemies/bomber.hpp"
#include "game/enemies/caster.hpp"
#include "game/enemies/wizard.hpp"
#include "game/feedback/flicker.hpp"
#include "game/foundation/game_const.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/progression/config_tables.hpp"
#include "tests/support/arena_fixture.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Valdrin::Testing {
namespace {

using Engine::SceneObject;
using Engine::Vec2;
using Role::EnemyRole;
using Utilities::GameConst;

// The practice arena with the trace on: enemies placed by hand shoot at the real player.
class RangedKindsTest : public ArenaTest {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        _tracePath = std::filesystem::temp_directory_path() /
                     ("valdrin_ranged_" + std::to_string(::getpid()) + "_" + name + ".jsonl");
        ASSERT_TRUE(Engine::Trace::Open(_tracePath));
        ArenaTest::SetUp();
        ThePlayer()->Equipment()->RemoveShield();
        ThePlayer()->Equipment()->RemoveHelmet();
        Frames(1);
    }
    void TearDown() override {
        ArenaTest::TearDown();
        Engine::Trace::Close();
        std::filesystem::remove(_tracePath);
    }
    template <class R = EnemyRole> R* Place(const Engine::Template& t, Vec2 at) {
        return _world->Instantiate(t, at)->GetComponent<R>();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
    std::vector<nlohmann::json> Events(const std::string& ev) {
        std::vector<nlohmann::json> out;
        std::ifstream in(_tracePath);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["ev"] == ev) out.push_back(j);
        }
        return out;
    }

    std::filesystem::path _tracePath;
};

struct AttackCase {
    const char* Name;
    const Engine::Template& (*Template)();
    int Boss; // -1 for the normal kind, else the boss index
    const char* Kind;
    const char* Projectile; // the start of the projectile's name
    Vec2 At;
};

void PrintTo(const AttackCase& c, std::ostream* os) {
    *os << c.Name;
}

class KindAttackTest : public RangedKindsTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(KindAttackTest, ThrowsItsOwnProjectileAtThePlayerAndHurtsIt) {
    const AttackCase& c = GetParam();
    EnemyRole* enemy = Place(c.Boss < 0 ? c.Template() : Content::BossTemplate(c.Boss), c.At);
    ASSERT_NE(enemy, nullptr);
    Frames(1);
    // Every throw aimed: the kinds that roll a hit rate roll it against 100.
    if (auto* thrower = enemy->GetComponent<Control::ThrowerController>()) thrower->SetHitRate(1000);
    auto* player = ThePlayer();
    const int hp = player->Hp;
    for (int i = 0; i < 40 && player->Hp == hp; ++i)
        Seconds(0.5f);
    EXPECT_LT(player->Hp, hp) << c.Name << " never hurt the player";
    const auto casts = Events("cast");
    ASSERT_FALSE(casts.empty());
    for (const auto& cast : casts) {
        EXPECT_EQ(cast["kind"], c.Kind);
        EXPECT_EQ(cast["projectile"].get<std::string>().rfind(c.Projectile, 0), 0u) << cast.dump();
    }
    bool playerHit = false;
    for (const auto& hit : Events("hit"))
        playerHit |= hit["target"].get<std::string>().rfind("Player", 0) == 0;
    EXPECT_TRUE(playerHit);
}

const AttackCase ATTACKS[] = {
    {"Caster", &Content::CasterTemplate, -1, "Caster", "", {14, -4}},
    {"CasterHigh", &Content::CasterTemplate, -1, "Caster", "", {22, 2}},
    {"Bomber", &Content::BomberTemplate, -1, "Bomber", "Bomb", {14, -4}},
    {"BomberHigh", &Content::BomberTemplate, -1, "Bomber", "Bomb", {22, 2}},
    {"Wizard", &Content::WizardTemplate, -1, "Wizard", "Fireball", {14, -4}},
    {"WizardBoss", nullptr, 1, "Wizard", "Great Fireball", {18, -10}},
    {"CasterBoss", nullptr, 3, "Caster", "Titan Spear", {18, -10}},
    {"BomberBoss", nullptr, 4, "Bomber", "Great Bomb", {18, -10}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KindAttackTest, ::testing::ValuesIn(ATTACKS),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Valdrin::Testing
