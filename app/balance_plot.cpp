/*
 * Draws the level rows as a PNG chart on an offscreen canvas, with win rate read on the left axis
 * and times on the right. PlotBalance first settles the scales from the first and last row and the
 * longest 90th percentile time; three small lambdas then turn levels, rates and seconds into
 * pixels for grid, labels and curves alike, so these stay in step. The rows must be in rising
 * level order.
 */
#include "app/balance_plot.hpp"

#include "engine/render/canvas.hpp"
#include "engine/render/render_target.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Valdrin::App {

namespace {

using Engine::Color;
using Engine::TextAlign;
using Engine::Vec2;

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 675;
// These margins leave a plot area from x 96 to 1096 and from y 128 to 591.
constexpr float LEFT = 96, RIGHT = 104, TOP = 128, BOTTOM = 84;
const Color PAPER{250, 247, 240};
const Color INK{40, 34, 40};
const Color GRID{222, 216, 204};
const Color WIN{46, 110, 190};
const Color MEDIAN{222, 120, 40};
const Color P90{222, 120, 40, 110};

// A round step that cuts `span` into about `parts` pieces: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int parts) {
    // The span must be above 0 for the logarithm. A span of 60 in 5 parts gives 12, a power of 10
    // and so a step of 20: the step is rounded up, so there may be fewer pieces than asked for.
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    // Reached when the raw step is over five powers: 60 goes up to 100.
    return 10 * power;
}

std::string Format(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

bool PlotBalance(const std::vector<LevelFigures>& rows, const std::string& title,
                 const std::filesystem::path& file) {
    auto target = Engine::RenderTarget::CreateOffscreen(WIDTH, HEIGHT);
    if (!target) return false;
    Engine::Canvas& c = target->GetCanvas();
    c.Clear(PAPER);
    const float x0 = LEFT, x1 = WIDTH - RIGHT, y0 = HEIGHT - BOTTOM, y1 = TOP;
    const int first = rows.empty() ? 1 : rows.front().Level;
    const int last = rows.empty() ? 1 : rows.back().Level;
    // The time axis reaches at least 60 s, which also gives it a scale when no seed won. The
    // median cannot exceed the 90th percentile, so checking the latter covers both curves.
    double maxTime = 60;
    for (const auto& r : rows)
        if (r.P90TimeToWin) maxTime = std::max(maxTime, *r.P90TimeToWin);
    const double timeStep = NiceStep(maxTime, 5);
    // A longest time of 130 s gives a step of 50 and a top of 150.
    const double timeTop = std::ceil(maxTime / timeStep) * timeStep;
    // A single level sits in the middle, which also avoids dividing by zero.
    auto X = [&](double level) {
        return last == first ? (x0 + x1) / 2
                             : x0 + static_cast<float>((level - first) / (last - first)) * (x1 - x0);
    };
    // Pixel y grows downwards: a rate of 0 lies at 591 and a rate of 1 at 128.
    auto YRate = [&](double rate) { return y0 - static_cast<float>(rate) * (y0 - y1); };
    auto YTime = [&](double t) { return y0 - static_cast<float>(t / timeTop) * (y0 - y1); };

    // Grid and the two vertical axes: win rate on the left, seconds on the right.
    for (int k = 0; k <= 5; ++k) {
        const float y = YRate(k / 5.0);
        c.Line({x0, y}, {x1, y}, 1, GRID);
        c.DrawText(Format(k * 20) + "%", x0 - 10, y - 10, 18, WIN, TextAlign::Right);
        c.DrawText(Format(timeTop * k / 5), x1 + 10, y - 10, 18, MEDIAN, TextAlign::Left);
    }
    // Ticks stay on whole levels by a step of at least 1. Levels 1 to 50 get a step of 5 and ticks
    // at 1, 6 and so on up to 46.
    const double levelStep = std::max(1.0, NiceStep(std::max(1, last - first), 10));
    for (double l = first; l <= last + 1e-9; l += levelStep) {
        const float x = X(l);
        c.Line({x, y0}, {x, y0 + 6}, 2, INK);
        c.DrawText(Format(l), x, y0 + 10, 18, INK, TextAlign::Center);
    }
    c.Line({x0, y0}, {x1, y0}, 2, INK);
    c.Line({x0, y0}, {x0, y1}, 2, INK);
    c.Line({x1, y0}, {x1, y1}, 2, INK);
    c.DrawText("level", (x0 + x1) / 2, y0 + 40, 20, INK, TextAlign::Center, true);
    c.DrawText("win rate", 16, y1 - 36, 20, WIN, TextAlign::Left, true);
    c.DrawText("time to win (s)", WIDTH - 16, y1 - 36, 20, MEDIAN, TextAlign::Right, true);
    c.DrawText(title, WIDTH / 2.0f, 14, 26, INK, TextAlign::Center, true);

    // The series: lines through the levels that have a value, a dot on each.
    auto series = [&](auto value, auto y, Color color, float width) {
        // Points gather until a level without a value, where flush draws the line so far and
        // starts anew. With values at levels 1, 2 and 4 only, 1 and 2 are joined and 4 is a lone
        // dot.
        std::vector<Vec2> points;
        auto flush = [&] {
            for (size_t k = 1; k < points.size(); ++k) c.Line(points[k - 1], points[k], width, color);
            points.clear();
        };
        for (const auto& r : rows) {
            auto v = value(r);
            if (!v) {
                flush();
                continue;
            }
            points.push_back({X(r.Level), y(*v)});
            c.FillCircle(points.back(), width + 2, color);
        }
        flush();
    };
    // Drawn in this order so that the win rate lies on top where curves cross.
    series([](const LevelFigures& r) { return r.P90TimeToWin; }, YTime, P90, 2);
    series([](const LevelFigures& r) { return r.MedianTimeToWin; }, YTime, MEDIAN, 3);
    series([](const LevelFigures& r) { return std::optional<double>(r.WinRate); }, YRate, WIN, 3);

    // The legend, one row under the title, clear of the curves.
    const struct {
        const char* Text;
        Color Colour;
    } legend[] = {{"win rate", WIN}, {"median time to win", MEDIAN}, {"90th percentile time to win", P90}};
    const float ly = 66;
    float lx = WIDTH / 2.0f - 390;
    c.FillRoundedRect(lx - 12, ly - 18, 804, 36, 8, Color{255, 255, 255});
    c.OutlineRoundedRect(lx - 12, ly - 18, 804, 36, 8, 1, GRID);
    for (const auto& item : legend) {
        c.Line({lx, ly}, {lx + 36, ly}, 3, item.Colour);
        c.FillCircle({lx + 18, ly}, 5, item.Colour);
        // Moves on by the x that DrawText returns plus fixed gaps, so longer labels push the next
        // item further right.
        lx += 48 + c.DrawText(item.Text, lx + 46, ly - 11, 18, INK).x + 24;
    }
    c.Flush();
    return target->SavePng(file);
}

} // namespace Valdrin::App
