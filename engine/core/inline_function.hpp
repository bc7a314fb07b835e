#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <typename Signature, std::size_t Size = 48>
class InlineFunction;

// A callable kept in storage of its own (Size bytes), never on the heap: what work made during a
// fight holds (tween callbacks), so making it allocates nothing. A callable too big for the
// storage is a compile error; capture less (a pointer to the owner) or give a bigger Size.
template <typename R, typename... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& f) { // NOLINT: implicit, as std::function's
        using T = std::decay_t<F>;
        static_assert(sizeof(T) <= Size, "the callable does not fit the inline storage");
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if constexpr (std::is_constructible_v<bool, const T&>) {
            if (!static_cast<bool>(f)) return; // an empty std::function or a null pointer
        }
        ::new (static_cast<void*>(_storage)) T(std::forward<F>(f));
        _ops = &OPS<T>;
    }

    InlineFunction(const InlineFunction& other) { CopyFrom(other); }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    R operator()(Args... args) const { return _ops->Call(_storage, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*Call)(const void*, Args&&...);
        void (*Copy)(void* to, const void* from);
        void (*Move)(void* to, void* from);
        void (*Destroy)(void*);
    };
    template <typename T>
    static constexpr Ops OPS{
        [](const void* f, Args&&... a) -> R {
            return std::invoke(*static_cast<T*>(const_cast<void*>(f)), std::forward<Args>(a)...);
        },
        [](void* to, const void* from) { ::new (to) T(*static_cast<const T*>(from)); },
        [](void* to, void* from) { ::new (to) T(std::move(*static_cast<T*>(from))); },
        [](void* f) { static_cast<T*>(f)->~T(); },
    };

    void Reset() {
        if (_ops) _ops->Destroy(_storage);
        _ops = nullptr;
    }
    void CopyFrom(const InlineFunction& other) {
        if (!other._ops) return;
        other._ops->Copy(_storage, other._storage);
        _ops = other._ops;
    }
    void MoveFrom(InlineFunction& other) {
        if (!other._ops) return;
        other._ops->Move(_storage, other._storage);
        _ops = other._ops;
        other.Reset();
    }

    alignas(std::max_align_t) mutable unsigned char _storage[Size];
    const Ops* _ops = nullptr;
};

} // namespace Engine
