#include "world/take_back_history.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "world/record_access.hpp"
#include "world/world.hpp"

namespace vartomel {

namespace {

// A replaced file is compared with its source in pieces of about this size.
constexpr std::size_t kComparedBytes = 1 << 20;

template <typename Record>
std::span<const std::uint8_t> BytesOf(const Record& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof(Record)};
}

template <typename Record>
std::span<std::uint8_t> BytesOf(Record& record) {
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof(Record)};
}

// What a record read or written here is, in an error about it.
constexpr std::string_view kWhat = "a record of a command to take back";

// Reads a record of a working file, whether the game has it open or not.
std::vector<std::uint8_t> ReadRecord(DataFiles& files, DataFile file, std::int64_t record) {
    std::vector<std::uint8_t> bytes(RecordSizeOf(file));
    RecordFile& open = files[file];
    if (open.IsOpen()) {
        ReadRecordAt(open, record, std::span(bytes), kWhat);
        return bytes;
    }
    RecordFile closed(open.Path());
    closed.Open(RecordSizeOf(file));
    ReadRecordAt(closed, record, std::span(bytes), kWhat);
    closed.Close();
    return bytes;
}

// Writes a record of a working file, opening it for the write when the
// game has it closed (the item file, read once at a new game).
void WriteRecord(DataFiles& files, DataFile file, std::int64_t record,
                 std::span<const std::uint8_t> bytes) {
    RecordFile& target = files[file];
    const bool wasOpen = target.IsOpen();
    if (!wasOpen) files.Open(file);
    WriteRecordAt(target, record, bytes, kWhat);
    if (!wasOpen) target.Close();
}

}  // namespace

TakeBackHistory::TakeBackHistory() = default;
TakeBackHistory::~TakeBackHistory() = default;

void TakeBackHistory::Keep(bool keep) {
    kept_ = keep;
    if (!keep) {
        Clear();
        before_.reset();
    }
}

void TakeBackHistory::BeginCommand(const World& world, std::string line) {
    noted_.clear();
    noting_ = kept_;
    replaced_ = false;
    if (!noting_) return;
    line_ = std::move(line);
    if (!before_) before_ = std::make_unique<Before>();
    before_->hero = world.hero;
    before_->location = world.CurrentLocation;
    before_->items = world.items;
}

void TakeBackHistory::BeforeRecordWritten(DataFiles& files, DataFile file, std::int64_t record) {
    if (!noting_) return;
    const RecordFile& target = files[file];
    if (!target.IsOpen() || record < 0 ||
        static_cast<std::uint64_t>(record) >= target.SizeInRecords())
        return;
    const NotedKey key{file, record};
    const auto found = noted_.find(key);
    if (found == noted_.end()) {
        noted_.emplace(key, Noted{true, ReadRecord(files, file, record), {}});
        return;
    }
    Noted& noted = found->second;
    if (noted.isWhole) return;  // the first bytes noted stay
    // A record of a replaced file: the bytes from before the command are
    // its bytes now with the changed ones put back.
    noted.whole = ReadRecord(files, file, record);
    noted.overNow.PutBack(noted.whole);
    noted.overNow = {};
    noted.isWhole = true;
}

void TakeBackHistory::BeforeFileReplaced(DataFiles& files, DataFile working, DataFile source) {
    if (!noting_) return;
    replaced_ = true;
    const std::uint32_t size = RecordSizeOf(working);
    RecordFile old(files[working].Path());
    RecordFile copied(files[source].Path());
    old.Open(size);
    copied.Open(size);
    const std::uint64_t records = std::min(old.SizeInRecords(), copied.SizeInRecords());
    const std::size_t perPiece = std::max<std::size_t>(1, kComparedBytes / size);
    std::vector<std::uint8_t> oldBytes, copiedBytes;
    for (std::uint64_t first = 0; first < records; first += perPiece) {
        // At most perPiece, which a size_t holds.
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(perPiece, records - first));
        oldBytes.resize(count * size);
        copiedBytes.resize(count * size);
        old.SeekRecord(first);
        old.ReadBlock(oldBytes);
        copied.SeekRecord(first);
        copied.ReadBlock(copiedBytes);
        for (std::size_t k = 0; k < count; ++k) {
            const std::span<const std::uint8_t> was = std::span(oldBytes).subspan(k * size, size);
            const std::span<const std::uint8_t> will =
                std::span(copiedBytes).subspan(k * size, size);
            if (std::equal(was.begin(), was.end(), will.begin())) continue;
            // A record the command wrote keeps the bytes it had before the command.
            const NotedKey key{working, static_cast<std::int64_t>(first + k)};
            if (noted_.contains(key)) continue;
            noted_.emplace(key, Noted{false, {}, ChangedBytes::Between(was, will)});
        }
    }
    old.Close();
    copied.Close();
}

void TakeBackHistory::EndCommand(World& world) {
    if (!noting_) return;
    noting_ = false;
    Command command{std::move(line_), {}};
    const auto add = [&](Place place, DataFile file, std::int64_t record, ChangedBytes bytes) {
        if (!bytes.Empty()) command.changes.push_back({place, file, record, std::move(bytes)});
    };
    add(Place::kHero, DataFile::kWorkingHero, 0,
        ChangedBytes::Between(BytesOf(before_->hero), BytesOf(world.hero)));
    add(Place::kCurrentLocation, DataFile::kWorkingLocations, 0,
        ChangedBytes::Between(BytesOf(before_->location), BytesOf(world.CurrentLocation)));
    add(Place::kItemTable, DataFile::kWorkingItems, 0,
        ChangedBytes::Between(BytesOf(before_->items), BytesOf(world.items)));
    for (auto& [key, noted] : noted_) {
        const auto& [file, record] = key;
        if (noted.isWhole) {
            const std::vector<std::uint8_t> now = ReadRecord(world.files, file, record);
            add(Place::kFileRecord, file, record, ChangedBytes::Between(noted.whole, now));
        } else {
            add(Place::kFileRecord, file, record, std::move(noted.overNow));
        }
    }
    noted_.clear();
    if (command.changes.empty() && !replaced_) return;
    command.changes.shrink_to_fit();
    commands_.push_back(std::move(command));
    if (commands_.size() > kDepth) commands_.pop_front();
}

void TakeBackHistory::Clear() {
    noting_ = false;
    noted_.clear();
    commands_.clear();
}

std::optional<std::string> TakeBackHistory::TakeBackLast(World& world) {
    noting_ = false;
    noted_.clear();
    if (commands_.empty()) return std::nullopt;
    Command command = std::move(commands_.back());
    commands_.pop_back();
    for (const Change& change : command.changes) {
        switch (change.place) {
            case Place::kHero:
                change.bytes.PutBack(BytesOf(world.hero));
                break;
            case Place::kCurrentLocation:
                change.bytes.PutBack(BytesOf(world.CurrentLocation));
                break;
            case Place::kItemTable:
                change.bytes.PutBack(BytesOf(world.items));
                break;
            case Place::kFileRecord: {
                std::vector<std::uint8_t> bytes =
                    ReadRecord(world.files, change.file, change.record);
                change.bytes.PutBack(bytes);
                WriteRecord(world.files, change.file, change.record, bytes);
                break;
            }
        }
    }
    return std::move(command.line);
}

std::size_t TakeBackHistory::HeldBytes() const {
    std::size_t bytes = 0;
    for (const Command& command : commands_) {
        bytes += sizeof(Command) + command.line.capacity() +
                 command.changes.capacity() * (sizeof(Change) - sizeof(ChangedBytes));
        for (const Change& change : command.changes) bytes += change.bytes.HeldBytes();
    }
    return bytes;
}

}  // namespace vartomel
