#pragma once
// Time of day for the game clock. The game "sets the clock" at every new game
// so that seconds count from the start of the game; we never touch the system
// clock for that. GameClock keeps an offset from a time source instead and
// reads as if the clock had been set.

#include <cstdint>

namespace vartomel {

struct TimeOfDay {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;

    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;

std::int64_t ToHundredths(const TimeOfDay& time);
// Any count of hundredths, negative or past a day, wrapped into one day.
TimeOfDay FromHundredths(std::int64_t hundredths);

// Where the time of day comes from: the system, or a fake one in tests.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual TimeOfDay Now() = 0;
};

// The local time of day of the system clock.
class SystemTimeSource final : public TimeSource {
  public:
    TimeOfDay Now() override;
};

// A clock that only moves when told to; scripted runs advance it while they
// wait for keys.
class FakeTimeSource final : public TimeSource {
  public:
    explicit FakeTimeSource(TimeOfDay start = {}) : now_(ToHundredths(start)) {}
    TimeOfDay Now() override { return FromHundredths(now_); }
    void Set(TimeOfDay time) { now_ = ToHundredths(time); }
    void Advance(std::int64_t hundredths) { now_ += hundredths; }

  private:
    std::int64_t now_;
};

// The clock the game reads and "sets".
class GameClock {
  public:
    explicit GameClock(TimeSource& source) : source_(source) {}

    TimeOfDay Now() const;
    // From now on Now() reads as if the clock had been set to time at this moment.
    void Set(TimeOfDay time);

  private:
    TimeSource& source_;
    std::int64_t offset_ = 0;
};

}  // namespace vartomel
