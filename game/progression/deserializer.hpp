#pragma once

#include "game/progression/serializable_set.hpp"

namespace Valdrin::Data {

// Copies a data asset into the tables' maps.
class Deserializer {
public:
    // Fills the twenty maps in stored order, rows in element order. Nothing is cleared first, so
    // this runs once per process. A row whose id is already in its map throws
    // std::invalid_argument at that element: rows added before it stay, later ones are not added.
    static void Deserialize(const SerializableSet& set);

    // True once a Deserialize call has completed.
    static bool IsLoaded();

    // Empties every map, so the next Deserialize starts from nothing (a start-up that must be
    // seen filling the tables itself).
    static void Clear();

private:
    static bool _loaded;
};

} // namespace Valdrin::Data
