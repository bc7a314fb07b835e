#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// Shared between a scene object or component and every handle to it. The flag flips the
// moment the target is destroyed (before its memory goes at the end of the frame), so a handle
// reads as empty from then on and never dangles.
struct LifeToken {
    bool Destroyed = false;
    // Set once timed work is bound to the target (Binding::Watch): WATCH_LIFE for work bound to
    // its whole life, WATCH_USE as well for work bound to one use of it.
    uint8_t Watched = 0;
    // Counts the times a component stopped being live; lets a subscription made while live end
    // with that stretch of life (see Event::SubscribeWhileLive), and work bound to one use of it
    // (see UseOf) end with that use.
    uint32_t LiveEnds = 0;

    static constexpr uint8_t WATCH_LIFE = 1;
    static constexpr uint8_t WATCH_USE = 2;
    // How many watched bindings have ended so far, in every world: the end of a watched target,
    // or of a use of one watched per use. Timed work that keeps a long list (the tweens) skips
    // looking for ended bindings in it while this stands still.
    static inline uint64_t WatchedEnds = 0;

    void MarkDestroyed() {
        if (!Destroyed && Watched) ++WatchedEnds;
        Destroyed = true;
    }
    void EndUse() {
        ++LiveEnds;
        if (Watched & WATCH_USE) ++WatchedEnds;
    }
};

class World;

class Lifetime {
public:
    Lifetime() : _token(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { _token->MarkDestroyed(); }

    // Read from the object itself, not through the shared token: the frame asks it of every
    // component several times a frame.
    bool IsDestroyed() const { return _destroyed; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

private:
    friend class World;
    void MarkDestroyed() {
        _destroyed = true;
        _token->MarkDestroyed();
    }

private:
    std::shared_ptr<LifeToken> _token;
    bool _destroyed = false;
};

// A handle to a scene object or component kept across frames. Reads as empty (null, false)
// once the target is destroyed; a destroyed owner equals an absent one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    Ref(const Ref<U>& other) : _token(other._token), _target(other._target) {}

    void Reset(T* target = nullptr) {
        _target = target;
        _token = target ? static_cast<const Lifetime*>(target)->Token() : nullptr;
    }

    T* Get() const { return (_token && !_token->Destroyed) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<LifeToken> _token;
    T* _target = nullptr;
};

} // namespace Engine
