/*
 * Answers the game's questions about its host. In an Emscripten build each call goes to a function
 * of the page's script, and the plain integers, floats and bytes that come back are turned into
 * C++ types here; in other builds the answers are no, empty or null. DrivesFrames has to be asked
 * before RunFrames, which aborts where the host drives no frames.
 */
#include "app/host.hpp"

#include "engine/services/sdl_haptics.hpp"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Valdrin::App::Host {

#ifdef __EMSCRIPTEN__

// The page's side, in web/library_page.js.
extern "C" {
int valdrin_page_hidden();
int valdrin_page_covered();
int valdrin_page_take_back();
void valdrin_page_answer_back(int acted);
void valdrin_page_safe_area(float* insets);
int valdrin_page_take_notice(char* buffer, int size);
int valdrin_page_vibrate(int milliseconds);
void valdrin_page_keep_saves();
int valdrin_page_storage_note(char* buffer, int size);
}

namespace {

// The browser's loop takes a plain function pointer, which cannot carry captured state, so the
// step waits here for OneFrame.
std::function<bool()> s_step;

void OneFrame() {
    if (s_step && !s_step()) {
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.onGameOver) Module.onGameOver(););
    }
}

// `read` fills the buffer and returns how many bytes it wrote, so the text needs no terminator;
// zero or a negative count gives "".
std::string ReadText(int (*read)(char*, int)) {
    char buffer[512];
    const int n = read(buffer, static_cast<int>(sizeof buffer));
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// navigator.vibrate, for as long as the game's own patterns last.
class PageVibration : public Engine::Haptics {
public:
    void Play(Engine::HapticKind kind) override { valdrin_page_vibrate(Engine::SdlHaptics::RumbleFor(kind).Milliseconds); }
    void Vibrate() override { valdrin_page_vibrate(Engine::SdlHaptics::PLAIN_VIBRATION.Milliseconds); }
};

} // namespace

bool DrivesFrames() { return true; }

void RunFrames(std::function<bool()> step) {
    // Stored first, because the call that starts the loop does not come back here.
    s_step = std::move(step);
    // 0: the browser's own frame rate; true: unwinds to the page without running our destructors.
    emscripten_set_main_loop(OneFrame, 0, true);
    // Not reached, as the call above leaves by unwinding; it keeps the [[noreturn]] promise.
    std::abort();
}

bool PageHidden() { return valdrin_page_hidden() != 0; }
bool PageCovered() { return valdrin_page_covered() != 0; }
bool TakeBackPress() { return valdrin_page_take_back() != 0; }
void AnswerBack(bool acted) { valdrin_page_answer_back(acted ? 1 : 0); }

// Sides the page leaves unwritten stay 0. It has to write them in the field order of ScreenInsets.
Engine::ScreenInsets SafeArea() {
    float in[4] = {0, 0, 0, 0};
    valdrin_page_safe_area(in);
    return {in[0], in[1], in[2], in[3]};
}

std::string TakeNotice() { return ReadText(valdrin_page_take_notice); }

Engine::Haptics* Vibration() {
    static PageVibration vibration;
    // A request of 0 milliseconds serves as the question whether the page can vibrate. The object
    // is static, so the pointer stays valid and the caller must not delete it.
    return valdrin_page_vibrate(0) ? &vibration : nullptr;
}

void KeepSaves() { valdrin_page_keep_saves(); }
std::string StorageNote() { return ReadText(valdrin_page_storage_note); }

#else

bool DrivesFrames() { return false; }
void RunFrames(std::function<bool()>) { std::abort(); }
bool PageHidden() { return false; }
bool PageCovered() { return false; }
bool TakeBackPress() { return false; }
void AnswerBack(bool) {}
Engine::ScreenInsets SafeArea() { return {}; }
std::string TakeNotice() { return {}; }
Engine::Haptics* Vibration() { return nullptr; }
void KeepSaves() {}
std::string StorageNote() { return {}; }

#endif

} // namespace Valdrin::App::Host
