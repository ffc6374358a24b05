#pragma once
// The engine texts of a world source both ways: the values texts.txt is
// built from, and the source's texts read back from a world's texts.txt.

#include <optional>
#include <string>

#include "packing/engine_texts_file.hpp"
#include "source/world_source.hpp"

namespace vartomel {

// The texts the source sets; none when it sets none (build then writes no texts.txt).
std::optional<EngineTextValues> EngineTextValuesOf(const SourceWorld& source);

// The source's texts from the values of a texts file.
void SetEngineTexts(SourceWorld& source, const EngineTextValues& values);

}  // namespace vartomel
