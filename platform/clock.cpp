/*
 * Time arithmetic runs on counts of hundredths since midnight: ToHundredths makes the count,
 * FromHundredths wraps it back into one day. A GameClock reading is the source's count plus
 * offset_. Setting the game clock therefore changes only that offset, and the source runs on
 * underneath.
 */
#include "platform/clock.hpp"

#include <sys/time.h>

#include <ctime>

namespace vartomel {

std::int64_t ToHundredths(const TimeOfDay& time) {
    return ((time.hour * 60LL + time.minute) * 60 + time.second) * 100 + time.hundredths;
}

TimeOfDay FromHundredths(std::int64_t hundredths) {
    std::int64_t t = hundredths % kHundredthsPerDay;
    // The remainder keeps the sign of the count: -1 stays -1 here and becomes 8639999, which reads
    // 23:59:59.99.
    if (t < 0) t += kHundredthsPerDay;
    TimeOfDay time;
    time.hundredths = static_cast<std::uint8_t>(t % 100);
    t /= 100;
    time.second = static_cast<std::uint8_t>(t % 60);
    t /= 60;
    time.minute = static_cast<std::uint8_t>(t % 60);
    time.hour = static_cast<std::uint8_t>(t / 60);
    return time;
}

TimeOfDay SystemTimeSource::Now() {
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    const std::time_t seconds = tv.tv_sec;
    struct tm local {};
    localtime_r(&seconds, &local);
    TimeOfDay time;
    time.hour = static_cast<std::uint8_t>(local.tm_hour);
    time.minute = static_cast<std::uint8_t>(local.tm_min);
    // A leap second reads as the last ordinary one.
    time.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time.hundredths = static_cast<std::uint8_t>(tv.tv_usec / 10000);
    return time;
}

TimeOfDay GameClock::Now() const {
    return FromHundredths(ToHundredths(source_.Now()) + offset_);
}

void GameClock::Set(TimeOfDay time) {
    // May be negative: setting 00:00 at 10:00 stores -3600000, and at 10:05 the sum 3630000 -
    // 3600000 reads 00:05.
    offset_ = (ToHundredths(time) - ToHundredths(source_.Now())) % kHundredthsPerDay;
}

}  // namespace vartomel
