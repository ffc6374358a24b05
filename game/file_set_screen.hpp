#pragma once
// Shows what the unpacking at start and the packing at exit are doing: their
// heading and the name of each file, on the screen the player sees.

#include "packing/file_sets.hpp"
#include "screen/display.hpp"

namespace vartomel {

class ScreenFileSetReport final : public FileSetReport {
  public:
    explicit ScreenFileSetReport(Display& display) : display_(display) {}

    void Heading(EngineText heading) override;
    void FileName(std::string_view name) override;

  private:
    Display& display_;
};

}  // namespace vartomel
