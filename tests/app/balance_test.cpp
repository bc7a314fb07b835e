#include "app/balance.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(Balance, ALevelsFiguresComeFromItsSims) {
    using Valdrin::App::SimResult;
    std::vector<SimResult> sims(5);
    const double seconds[] = {40, 10, 30, 20, 900};
    for (size_t i = 0; i < sims.size(); ++i) {
        sims[i].Win = i < 4;
        sims[i].Seconds = seconds[i];
        sims[i].Throws = 10;
        sims[i].Hits = static_cast<int>(i);
        sims[i].DamageTaken = 20;
    }
    auto f = Valdrin::App::Summarise(4, sims);
    EXPECT_EQ(f.Level, 4);
    EXPECT_DOUBLE_EQ(f.WinRate, 0.8);
    EXPECT_EQ(f.MedianTimeToWin, 20); // the losses' times are no times to win
    EXPECT_EQ(f.P90TimeToWin, 40);
    EXPECT_DOUBLE_EQ(f.HitShare, 10.0 / 50);
    EXPECT_DOUBLE_EQ(f.Throws, 10);
    for (auto& s : sims)
        s.Win = false;
    f = Valdrin::App::Summarise(4, sims);
    EXPECT_FALSE(f.MedianTimeToWin);
    EXPECT_EQ(Valdrin::App::BalanceCsv({f}).substr(Valdrin::App::BalanceCsv({}).size()),
              "4,0.000,,,20.0,10.0,0.200,0.00,0.0,0.00\n");

    // From a sim's line and trace: the player's throws, its hits on enemies (not a bomb's blast),
    // the health the hits on the player could take, and its kills by a head hit (the sim's own
    // count is of head hits: here two, one of which killed).
    SimResult r;
    ASSERT_TRUE(Valdrin::App::ReadSim(
        R"({"outcome":"win","sim_seconds":42.5,"headshots":2,"gold":9})",
        "{\"ev\":\"throw\"}\n{\"ev\":\"throw\"}\n{\"ev\":\"throw\"}\n"
        "{\"ev\":\"hit\",\"target\":\"Archer\",\"part\":\"Head\",\"damage\":20}\n"
        "{\"ev\":\"hit\",\"target\":\"Archer\",\"part\":\"Blast\",\"damage\":30}\n"
        "{\"ev\":\"enemy_death\",\"kind\":\"Archer\",\"by_player\":true,\"headshot\":false}\n"
        "{\"ev\":\"hit\",\"target\":\"Caster\",\"part\":\"Head\",\"damage\":40}\n"
        "{\"ev\":\"enemy_death\",\"kind\":\"Caster\",\"by_player\":true,\"headshot\":true}\n"
        "{\"ev\":\"hit\",\"target\":\"Player\",\"part\":\"Limb\",\"damage\":6}\n"
        "{\"ev\":\"hit\",\"target\":\"Player\",\"part\":\"Body\",\"damage\":1000000}\n",
        r));
    EXPECT_TRUE(r.Win);
    EXPECT_EQ(r.Seconds, 42.5);
    EXPECT_EQ(r.Throws, 3);
    EXPECT_EQ(r.Hits, 2);
    EXPECT_EQ(r.DamageTaken, 106);
    EXPECT_EQ(r.Headshots, 1);
    EXPECT_FALSE(Valdrin::App::ReadSim("valdrin: refused", "", r));

    // A seed's run of levels in one trace: cut at each level's start, the setting-up before the
    // first start going with the first level; no start, no level.
    const auto parts = Valdrin::App::SplitByLevel("{\"ev\":\"scene_load\"}\n"
                                                  "{\"ev\":\"level_start\",\"level\":0}\n"
                                                  "{\"ev\":\"throw\"}\n"
                                                  "{\"ev\":\"level_start\",\"level\":1}\n"
                                                  "{\"ev\":\"throw\"}\n{\"ev\":\"throw\"}\n");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], "{\"ev\":\"scene_load\"}\n{\"ev\":\"level_start\",\"level\":0}\n{\"ev\":\"throw\"}\n");
    ASSERT_TRUE(Valdrin::App::ReadSim(R"({"outcome":"lose","sim_seconds":9,"upgrades":3})", parts[1], r));
    EXPECT_EQ(r.Throws, 2);
    EXPECT_EQ(r.Upgrades, 3);
    EXPECT_TRUE(Valdrin::App::SplitByLevel("{\"ev\":\"throw\"}\n").empty());
}
