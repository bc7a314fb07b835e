#pragma once

#include "engine/core/component.hpp"

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Engine {

namespace Detail {

// Ids of the exact types of components, handed out as each type is first added; 0 stays for
// "not known".
uint32_t NewComponentTypeId();

template <class T>
uint32_t ComponentTypeId() {
    static const uint32_t id = NewComponentTypeId();
    return id;
}

// Whether dynamic_cast<T*> of a component of a given exact type succeeds depends on nothing but
// that type, so it is asked once per pair: the runtime's cast was most of the cost of a lookup.
// Types past the table's end are simply asked every time. Atomic only so that worlds on other
// threads stay sound; the answers they store are the same.
inline constexpr uint32_t CAST_MEMO_TYPES = 1024;
enum CastAnswer : uint8_t { CAST_UNKNOWN = 0, CAST_IS = 1, CAST_IS_NOT = 2 };

template <class T>
struct CastMemo {
    static inline std::atomic<uint8_t> Answers[CAST_MEMO_TYPES];
};

template <class T>
T* CastKnown(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c); // an interface beside Component: a cross cast
}

} // namespace Detail

// dynamic_cast<T*>(c) with the same answer, made cheap where the component's exact type is known.
template <class T>
T* ComponentCast(Component* c) {
    const uint32_t type = c->TypeId();
    if (type == 0) return dynamic_cast<T*>(c);
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        // Nothing derives from T: a component is one exactly when its type is T.
        return type == Detail::ComponentTypeId<std::remove_cv_t<T>>() ? static_cast<T*>(c) : nullptr;
    } else {
        if (type >= Detail::CAST_MEMO_TYPES) return dynamic_cast<T*>(c);
        std::atomic<uint8_t>& answer = Detail::CastMemo<T>::Answers[type];
        switch (answer.load(std::memory_order_relaxed)) {
        case Detail::CAST_IS: return Detail::CastKnown<T>(c);
        case Detail::CAST_IS_NOT: return nullptr;
        default: break;
        }
        T* t = dynamic_cast<T*>(c);
        answer.store(t ? Detail::CAST_IS : Detail::CAST_IS_NOT, std::memory_order_relaxed);
        return t;
    }
}

} // namespace Engine
