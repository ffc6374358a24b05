#include "compile/world_texts.hpp"

namespace vartomel {

std::optional<EngineTextValues> EngineTextValuesOf(const SourceWorld& source) {
    EngineTextValues values;
    bool any = false;
    for (std::size_t k = 0; k < kEngineTextCount; ++k) {
        if (!source.texts[k]) continue;
        values[k] = source.texts[k]->bytes;
        any = true;
    }
    if (!any) return std::nullopt;
    return values;
}

void SetEngineTexts(SourceWorld& source, const EngineTextValues& values) {
    for (std::size_t k = 0; k < kEngineTextCount; ++k) {
        source.texts[k].reset();
        if (values[k]) source.texts[k] = SourceText{*values[k], {}};
    }
}

}  // namespace vartomel
