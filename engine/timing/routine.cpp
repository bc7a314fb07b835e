/*
 * Runs coroutines by polling. A co_await stores its wait in the coroutine's promise, and each
 * Update pass resumes the entries whose wait is over. Stopped, finished or orphaned entries are
 * only marked, and Compact destroys their frames once no pass is running. Frame memory is recycled
 * through free lists shared by all runners.
 */
#include "engine/timing/routine.hpp"

#include "engine/core/world.hpp"
#include "engine/timing/clock.hpp"

#include <algorithm>

namespace Engine {

namespace {
// Frames are kept in size classes of 64 bytes; bigger ones go straight to the heap.
constexpr std::size_t FRAME_CLASS = 64;
// Class 32 already goes to the heap, so the largest recycled block is 31 * 64 = 1984 bytes.
constexpr std::size_t FRAME_CLASSES = 32;

// The link lives inside the freed block itself, so the list needs no memory of its own.
struct FreeFrame {
    FreeFrame* Next;
};
FreeFrame* s_freeFrames[FRAME_CLASSES] = {};

// Rounds up: 65 bytes fall in class 2, a block of 128.
std::size_t FrameClass(std::size_t size) { return (size + FRAME_CLASS - 1) / FRAME_CLASS; }
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = FrameClass(size);
    if (c >= FRAME_CLASSES) return ::operator new(size);
    if (FreeFrame* f = s_freeFrames[c]) {
        s_freeFrames[c] = f->Next;
        return f;
    }
    // The full class size is allocated, not just the size asked for, because the block may later
    // serve any frame of its class.
    return ::operator new(c * FRAME_CLASS);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
    std::size_t c = FrameClass(size);
    if (c >= FRAME_CLASSES) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->Next = s_freeFrames[c];
    s_freeFrames[c] = f;
}

namespace Detail {
// The deadline comes from the current world's clock, while Ready compares it with the runner's
// clock, so a routine must wait under the world that runs it.
void RoutineWait::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    const Clock& clock = World::Current().GetClock();
    p.Kind = Kind;
    p.SuspendedFrame = clock.FrameCount();
    p.Condition = std::move(Condition);
    if (Kind == Routine::promise_type::WaitKind::Seconds) p.Until = clock.GameTime() + Seconds;
    if (Kind == Routine::promise_type::WaitKind::UnscaledSeconds) p.Until = clock.UnscaledTime() + Seconds;
}
} // namespace Detail

RoutineRunner::~RoutineRunner() {
    for (auto& e : _entries)
        if (e.H) e.H.destroy();
}

RoutineId RoutineRunner::Start(Component& host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // The body has already run up to its first wait; one that never waited is done here and gets
    // an empty id.
    if (h.done() || host.IsDestroyed()) {
        h.destroy();
        return {};
    }
    _entries.push_back({++_nextId, &host, Ref<Component>(&host), h, false});
    return RoutineId{_nextId};
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : _entries)
        if (e.Id == id.Value && !e.Stopped) {
            e.Stopped = true;
            _dirty = true;
        }
    // During a pass this does nothing yet, so a routine can stop itself without its frame being
    // destroyed while it runs.
    Compact();
}

void RoutineRunner::StopAll(const Component& host) {
    for (auto& e : _entries)
        if (e.Host == &host && !e.Stopped) {
            e.Stopped = true;
            _dirty = true;
        }
    Compact();
}

bool RoutineRunner::Ready(const Entry& e, bool endOfFrame) const {
    using K = Routine::promise_type::WaitKind;
    const auto& p = e.H.promise();
    // The frame check below is skipped here, so a routine can resume at the end of the same frame
    // it suspended in.
    if (endOfFrame) return p.Kind == K::EndOfFrame;
    // Every wait lasts at least until a later frame, so a wait of 0 s means "next frame".
    if (p.SuspendedFrame >= _clock.FrameCount()) return false;
    switch (p.Kind) {
    case K::Seconds: return _clock.GameTime() + 1e-9 >= p.Until;
    case K::UnscaledSeconds: return _clock.UnscaledTime() + 1e-9 >= p.Until;
    case K::NextFrame: return true;
    case K::While: return !p.Condition || !p.Condition();
    case K::EndOfFrame:
    case K::None: return false;
    }
    return false;
}

void RoutineRunner::Update(bool endOfFrame) {
    ++_depth;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Index, not reference: a resumed routine may start others and grow the vector.
        if (_entries[i].Stopped) continue;
        if (!_entries[i].HostRef || !_entries[i].HostRef->IsLive()) {
            _entries[i].Stopped = true;
            _dirty = true;
            continue;
        }
        if (!Ready(_entries[i], endOfFrame)) continue;
        Routine::Handle h = _entries[i].H;
        // None is never ready, so one wait cannot resume the routine twice; the next co_await sets
        // a new kind.
        h.promise().Kind = Routine::promise_type::WaitKind::None;
        h.resume();
        if (h.done() && !_entries[i].Stopped) {
            _entries[i].Stopped = true;
            _dirty = true;
        }
    }
    --_depth;
    Compact();
}

void RoutineRunner::Compact() {
    if (_depth > 0 || !_dirty) return;
    for (auto& e : _entries)
        if (e.Stopped && e.H) {
            // The entry holds a bare handle, so erasing it without this would leak the frame.
            e.H.destroy();
            e.H = nullptr;
        }
    std::erase_if(_entries, [](const Entry& e) { return e.Stopped; });
    _dirty = false;
}

} // namespace Engine
