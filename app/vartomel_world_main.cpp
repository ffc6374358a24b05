// vartomel-world: the world author's tool.
//   vartomel-world pack DIR    packs the 13 plain world files DIR/name.dta into
//                              DIR/name.kpf and a new DIR/data.cfg
//   vartomel-world unpack DIR  rebuilds DIR/name.dta from them; the packed
//                              files stay
//   vartomel-world demo DIR    writes the demo world into DIR, packed, with its
//                              logo and help; a saved position there is left alone
// A usage error exits with 2; a runtime error prints its message and exits
// with its number.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/program_errors.hpp"
#include "authoring/demo_world.hpp"
#include "authoring/packed_world.hpp"
#include "packing/file_sets.hpp"
#include "packing/packing_state.hpp"
#include "platform/cp852.hpp"

namespace {

constexpr int kUsageExit = 2;

class PrintedReport : public vartomel::FileSetReport {
  public:
    explicit PrintedReport(const char* verb) : verb_(verb) {}
    void Heading(std::string_view) override {}
    void FileName(std::string_view name) override {
        std::printf("%s %s\n", verb_, vartomel::Cp852ToUtf8(name).c_str());
    }

  private:
    const char* verb_;
};

int Usage() {
    std::fputs("usage: vartomel-world pack|unpack|demo DIR\n", stderr);
    return kUsageExit;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vartomel;
    if (argc != 3) return Usage();
    const std::string_view command = argv[1];
    std::string dir = argv[2];
    if (dir.empty()) return Usage();
    if (dir.back() != '/') dir += '/';
    return RunReportingFailures("vartomel-world", [&] {
        PackingState state;
        if (command == "pack") {
            PrintedReport report("packing");
            PackWorldFiles(state, dir, report);
        } else if (command == "unpack") {
            PrintedReport report("unpacking");
            UnpackWorldFiles(state, dir, report);
        } else if (command == "demo") {
            WritePackedWorld(DemoWorld(), dir, DemoLogo());
            WriteHelpText(dir, DemoHelp());
        } else {
            return Usage();
        }
        return 0;
    });
}
