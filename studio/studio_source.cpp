#include "studio/studio_source.hpp"

#include <utility>

#include "check/world_check.hpp"
#include "source/source_reader.hpp"

namespace vartomel {

StudioWorld CheckStudioSource(const std::string& folder, const std::string& start) {
    StudioWorld world;
    try {
        SourceWorld source = ReadWorldSource(folder, world.log);
        if (!start.empty()) {
            const SourcePlace at = source.start ? source.start->at : SourcePlace{};
            source.start = SourceRef{start, at};
        }
        CompiledWorld compiled = CompileWorld(source, world.log, true);
        if (!world.log.HasErrors()) CheckSourceWorld(source, compiled, world.log);
        world.source = std::move(source);
        if (!world.log.HasErrors()) world.compiled = std::move(compiled);
    } catch (const SourceStop&) {
    }
    return world;
}

}  // namespace vartomel
