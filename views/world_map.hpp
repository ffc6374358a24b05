#pragma once
// The map of a world as a Graphviz graph (the DOT language), for an author
// to see the world's shape: each location by its id and the first words of
// its description, the exits by direction (a pair of exits between two
// locations drawn as one edge with both directions, a one-way exit dashed),
// the dangers and barriers of a location with their items, the templates
// (dashed) and the triggers that apply them (dotted, from the template to
// the location it rewrites), the start (a double border) and the way out.

#include <string>

#include "source/world_source.hpp"

namespace vartomel {

// The graph, UTF-8.
std::string WorldMapDot(const SourceWorld& world);

}  // namespace vartomel
