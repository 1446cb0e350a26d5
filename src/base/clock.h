// The wall clock, behind an interface so that tests fix the date and time.
#pragma once

namespace quillet {

struct DateTime {
    int year = 0;
    int month = 1;  // 1..12
    int day = 1;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    DateTime now() const override;
};

}  // namespace quillet
