#include "app/balance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Valdrin::App::SimResult;

namespace {

SimResult Fight(long long seed, int level, int attempt, bool win, double seconds = 30) {
    SimResult r;
    r.Seed = seed;
    r.Level = level;
    r.Try = attempt;
    r.Win = win;
    r.Seconds = seconds;
    r.Throws = 10;
    r.DamageTaken = 20;
    return r;
}

} // namespace

TEST(Balance, ALevelsFiguresComeFromItsFights) {
    std::vector<SimResult> sims;
    const double seconds[] = {40, 10, 30, 20, 900};
    for (int i = 0; i < 5; ++i) {
        sims.push_back(Fight(i + 1, 4, 1, i < 4, seconds[i]));
        sims.back().Hits = i;
    }
    auto f = Valdrin::App::Summarise(4, sims);
    EXPECT_EQ(f.Level, 4);
    EXPECT_DOUBLE_EQ(f.WinRate, 0.8);
    EXPECT_EQ(f.MedianTimeToWin, 20); // the losses' times are no times to win
    EXPECT_EQ(f.P90TimeToWin, 40);
    EXPECT_DOUBLE_EQ(f.HitShare, 10.0 / 50);
    EXPECT_DOUBLE_EQ(f.Throws, 10);
    EXPECT_DOUBLE_EQ(f.Tries, 1);
    for (auto& s : sims)
        s.Win = false;
    f = Valdrin::App::Summarise(4, sims);
    EXPECT_FALSE(f.MedianTimeToWin);
    EXPECT_EQ(Valdrin::App::BalanceCsv({f}).substr(Valdrin::App::BalanceCsv({}).size()),
              "4,0.000,0.000,,,1.00,1,20.0,10.0,0.200,0.00,0.0,0.00,0.0,0.00,0.00\n");

    // Retries: seed 1 wins at its third try, seed 2 at once, seed 3 at its second; the win rate
    // is per fight and the tries are per seed.
    const std::vector<SimResult> retried = {Fight(1, 7, 1, false), Fight(1, 7, 2, false), Fight(1, 7, 3, true),
                                            Fight(2, 7, 1, true),  Fight(3, 7, 1, false), Fight(3, 7, 2, true)};
    f = Valdrin::App::Summarise(7, retried);
    EXPECT_DOUBLE_EQ(f.WinRate, 3.0 / 6);
    EXPECT_DOUBLE_EQ(f.Tries, 2);
    EXPECT_DOUBLE_EQ(f.MedianTries, 2);
}

TEST(Balance, TheRowsCarryAThreeLevelMeanAndRefuseAGap) {
    // Level 2's one bad night stands out against its neighbours' mean, not as a wall.
    std::vector<SimResult> fights;
    const bool wins[3][2] = {{true, true}, {false, false}, {true, true}};
    for (int level = 1; level <= 3; ++level)
        for (int seed = 1; seed <= 2; ++seed)
            fights.push_back(Fight(seed, level, 1, wins[level - 1][seed - 1]));
    std::vector<Valdrin::App::LevelFigures> rows;
    std::string why;
    ASSERT_TRUE(Valdrin::App::Tabulate(fights, rows, why));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].WinRateMean3, 0.5);
    EXPECT_DOUBLE_EQ(rows[1].WinRateMean3, 2.0 / 3);
    EXPECT_DOUBLE_EQ(rows[2].WinRateMean3, 0.5);

    // A seed that never reported level 2 makes no row of fewer seeds: it is refused, named.
    fights.erase(fights.begin() + 3);
    EXPECT_FALSE(Valdrin::App::Tabulate(fights, rows, why));
    EXPECT_EQ(why, "level 2 was played by 1 of the 2 seeds");
}

TEST(Balance, ASimsLineCarriesItsOwnCounts) {
    SimResult r;
    ASSERT_TRUE(Valdrin::App::ReadSim(
        R"({"seed":5,"level":2,"try":3,"outcome":"win","sim_seconds":42.5,"headshots":2,"gold":9,)"
        R"("throws":3,"hits":2,"headshot_kills":1,"damage_taken":106,"claimed_gold":150,"powerups":2,"revives":1})",
        r));
    EXPECT_EQ(r.Seed, 5);
    EXPECT_EQ(r.Level, 3); // numbered as the player sees it
    EXPECT_EQ(r.Try, 3);
    EXPECT_TRUE(r.Win);
    EXPECT_EQ(r.Hits, 2);
    EXPECT_EQ(r.Headshots, 1); // kills by a head hit, not the sim's count of head hits
    EXPECT_EQ(r.DamageTaken, 106);
    EXPECT_EQ(r.ClaimedGold, 150);
    EXPECT_FALSE(Valdrin::App::ReadSim("valdrin: refused", r));
    EXPECT_FALSE(Valdrin::App::ReadSim(R"({"level":2,"outcome":"win","sim_seconds":1})", r)); // no seed
}
