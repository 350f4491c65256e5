#pragma once

namespace platform {

struct Date {
  int day;    // 1 to 31
  int month;  // 1 to 12
  int year;   // e.g. 2024
};

// Today's date in local time.
Date today();

// The nearest integer; a value exactly halfway goes to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN and infinities come back unchanged.
double round_half_even(double x);

}  // namespace platform
