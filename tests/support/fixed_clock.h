// A clock stopped at one moment, so field texts with dates are known.
#pragma once

#include "base/clock.h"

namespace quillet {

class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime at) : at_(at) {}
    DateTime now() const override { return at_; }

private:
    DateTime at_;
};

}  // namespace quillet
