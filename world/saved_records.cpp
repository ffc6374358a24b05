#include "world/saved_records.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>
#include <vector>

#include "platform/record_file.hpp"
#include "world/record_numbers.hpp"

namespace vartomel {

namespace {

// Locations are read this many at a time: a world of 10,000 holds 50 MB of them.
constexpr std::uint64_t kLocationsARead = 64;

// The world set's base file that a save file is a saved copy of.
constexpr DataFile BaseOf(DataFile saved) {
    return EntryOf(EntryOf(saved).copyOf).copyOf;
}

std::uint64_t SizeOf(const std::string& path) {
    RecordFile file(path);
    file.Open(1);
    const std::uint64_t size = file.SizeInBytes();
    file.Close();
    return size;
}

template <typename Record>
std::span<std::uint8_t> BytesOf(std::span<Record> records) {
    return {reinterpret_cast<std::uint8_t*>(records.data()), records.size_bytes()};
}

class SavedRecords {
  public:
    explicit SavedRecords(const std::string& dataDir) : dataDir_(dataDir) {}

    std::string Problem() {
        if (!SizesFit()) return problem_;
        ReadWorld();
        CheckHero();
        CheckLocations();
        CheckItems();
        CheckCreatures();
        return problem_;
    }

  private:
    bool Failed() const { return !problem_.empty(); }
    void Fail(DataFile file, const std::string& where, const std::string& field,
              const std::string& text) {
        if (Failed()) return;
        problem_ = std::string(NameOf(file)) + ": " + where + (field.empty() ? "" : ", " + field) +
                   ": " + text;
    }

    // Each save file has the size of the world file it saves, so that its
    // records are the world's records.
    bool SizesFit() {
        for (const DataFile saved : kSaveSet) {
            const std::uint64_t size = SizeOf(PathIn(dataDir_, saved));
            const std::uint64_t base = SizeOf(PathIn(dataDir_, BaseOf(saved)));
            if (size != base) {
                problem_ = std::string(NameOf(saved)) + " has " + std::to_string(size) +
                           " bytes where this world's " + std::string(NameOf(BaseOf(saved))) +
                           " has " + std::to_string(base);
                return false;
            }
            // The hero and the item table are one record each.
            const bool oneRecord = saved == DataFile::kSavedHero || saved == DataFile::kSavedItems;
            if (oneRecord && size < RecordSizeOf(saved)) {
                problem_ = std::string(NameOf(saved)) + " holds no record";
                return false;
            }
        }
        return true;
    }

    // What the numbers may index: the records of every world file, and
    // which items the world knows (they have their texts, or the world's
    // own item table names them, so a gap in their texts is the world's).
    void ReadWorld() {
        for (const DataFile file : kWorldSet)
            extent_.Records(file) =
                static_cast<std::int64_t>(SizeOf(PathIn(dataDir_, file)) / RecordSizeOf(file));
        Read(BaseOf(DataFile::kSavedItems), base_);
        for (int n = 1; n <= kItemCount; ++n) {
            const auto i = static_cast<std::size_t>(n);
            known_[i] = !base_.names[i - 1].Empty() ||
                        MissingItemTexts(static_cast<ItemNumber>(n), extent_).empty();
        }
    }

    template <typename Record>
    void Read(DataFile file, Record& record) {
        RecordFile in(PathIn(dataDir_, file));
        in.Open(RecordSizeOf(file));
        in.ReadBlock(BytesOf(std::span<Record>(&record, 1)));
        in.Close();
    }

    // The rules of every number of one record.
    template <typename Record>
    void CheckNumbers(const Record& record, DataFile file, const std::string& where) {
        ForEachNumber(record, [&](NumberKind kind, int value, auto place) {
            if (Failed()) return;
            if (!InWorld(kind, value, extent_)) {
                const NumberPlace at = place();
                Fail(file, where, at.field, OutsideWorld(kind, value, extent_, at.what));
            } else if (kind == NumberKind::kItem && !known_[static_cast<std::size_t>(value)]) {
                const NumberPlace at = place();
                Fail(file, where, at.field,
                     at.what + " is item " + std::to_string(value) +
                         ", which this world neither names nor holds the texts of (no record in " +
                         MissingItemTexts(static_cast<ItemNumber>(value), extent_) + ")");
            }
        });
    }

    void CheckHero() {
        HeroRecord hero{};
        Read(DataFile::kSavedHero, hero);
        CheckNumbers(hero, DataFile::kSavedHero, "record 0");
    }

    void CheckLocations() {
        RecordFile in(PathIn(dataDir_, DataFile::kSavedLocations));
        in.Open(RecordSizeOf(DataFile::kSavedLocations));
        const std::uint64_t count = in.SizeInRecords();
        std::vector<LocationRecord> records(
            static_cast<std::size_t>(std::min(count, kLocationsARead)));
        for (std::uint64_t first = 0; first < count && !Failed(); first += kLocationsARead) {
            const auto n = static_cast<std::size_t>(std::min(kLocationsARead, count - first));
            in.ReadBlock(BytesOf(std::span<LocationRecord>(records.data(), n)));
            for (std::size_t k = 0; k < n; ++k) {
                const std::uint64_t r = first + k;
                CheckNumbers(
                    records[k], DataFile::kSavedLocations,
                    "location " + std::to_string(r + 1) + " (record " + std::to_string(r) + ")");
            }
        }
        in.Close();
    }

    // The stage counters only count down in play: one no higher than the
    // world's own is the world's, whatever it reads.
    void CheckItems() {
        ItemTable items{};
        Read(DataFile::kSavedItems, items);
        for (std::size_t i = 0; i < kItemCount && !Failed(); ++i)
            for (auto [texts, stage, world, field] :
                 {std::tuple{StagedTexts::kExamine, items.examineStage[i], base_.examineStage[i],
                             "examineStage"},
                  std::tuple{StagedTexts::kUse, items.useStage[i], base_.useStage[i],
                             "useStage"}}) {
                if (stage <= world) continue;
                if (std::string text = StageOutsideWorld(texts, i, stage, extent_); !text.empty())
                    Fail(DataFile::kSavedItems, "item " + std::to_string(i + 1), field, text);
            }
    }

    void CheckCreatures() {
        RecordFile in(PathIn(dataDir_, DataFile::kSavedCreatures));
        in.Open(RecordSizeOf(DataFile::kSavedCreatures));
        const std::uint64_t count = in.SizeInRecords();
        CreatureRecord creature{};
        for (std::uint64_t r = 0; r < count && !Failed(); ++r) {
            in.ReadBlock(BytesOf(std::span<CreatureRecord>(&creature, 1)));
            CheckNumbers(creature, DataFile::kSavedCreatures,
                         "creature record " + std::to_string(r));
        }
        in.Close();
    }

    const std::string& dataDir_;
    WorldExtent extent_;
    ItemTable base_{};  // the world's own item table
    std::array<bool, kItemCount + 1> known_{};
    std::string problem_;
};

}  // namespace

std::string SavedRecordsProblem(const std::string& dataDir) {
    return SavedRecords(dataDir).Problem();
}

}  // namespace vartomel
