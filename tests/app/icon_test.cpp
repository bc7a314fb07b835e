/*
 * Checks the icon command twice: first its command line alone, with the exact refusals, then the
 * PNG files that RunIcon writes. Load reduces a picture to its size and two pixels, which is
 * enough to tell the plain icon from the maskable one by the alpha of a corner.
 */
#include "app/cli.hpp"
#include "app/icon.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Valdrin::App;

namespace {

// Stays all zero when the file can't be loaded, so the size checks then fail.
struct Picture {
    int Width = 0, Height = 0;
    SDL_Color Corner{}, Centre{};
};

Picture Load(const fs::path& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return p;
    // Converted to four bytes a pixel in the order r, g, b, a, whatever format the PNG was loaded
    // in; at() relies on that.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](int x, int y) {
        // Rows are pitch bytes apart, which can be more than width times 4.
        const auto* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return SDL_Color{px[0], px[1], px[2], px[3]};
    };
    p = {s->w, s->h, at(0, 0), at(s->w / 2, s->h / 2)};
    SDL_FreeSurface(s);
    return p;
}

} // namespace

TEST(Icon, TakesItsSizeAndFileAndNothingOfAGame) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"icon", "--size", "8", "--out", "i.png"}, "valdrin: icon --size needs a side in pixels from 16 to 4096 (see --help)"},
        {{"icon", "--size", "192"}, "valdrin: icon needs --size N and --out FILE.png (see --help)"},
        {{"icon", "--size", "192", "--out", "i.png", "--seed", "3"},
         "valdrin: icon takes --size N, --out FILE.png and --maskable, not --seed (see --help)"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        // Must be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(r.ExitCode.has_value()) << c.error;
        EXPECT_EQ(*r.ExitCode, 2);
        EXPECT_EQ(r.Message, c.error);
    }
    auto ok = ParseCommandLine({"icon", "--maskable", "--size", "512", "--out", "m.png"});
    ASSERT_FALSE(ok.ExitCode.has_value()) << ok.Message;
    EXPECT_EQ(ok.Opts.RunMode, Mode::Icon);
    EXPECT_EQ(ok.Opts.Width, 512);
    EXPECT_TRUE(ok.Opts.Maskable);
}

// A launcher shows the plain icon as it is (round corners, nothing drawn outside them) and cuts
// the maskable one to its own shape (the square filled to the edge).
TEST(Icon, IsASquareWithRoundCornersOrFilledToTheEdgeWhenMaskable) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("valdrin-icon-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const bool maskable : {false, true}) {
        Options o;
        o.RunMode = Mode::Icon;
        // Width alone gives the side; the height is expected to follow it.
        o.Width = maskable ? 512 : 192;
        o.Maskable = maskable;
        o.OutPath = (dir / (maskable ? "maskable.png" : "plain.png")).string();
        ASSERT_EQ(RunIcon(o), 0);
        const Picture p = Load(o.OutPath);
        EXPECT_EQ(p.Width, o.Width);
        EXPECT_EQ(p.Height, o.Width);
        EXPECT_EQ(p.Corner.a, maskable ? 255 : 0) << (maskable ? "maskable" : "plain");
        EXPECT_EQ(p.Centre.a, 255);
    }
    fs::remove_all(dir);
}
