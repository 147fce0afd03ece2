#pragma once

// The millisecond source of the test programs: time moves only when a test moves it. Once
// installed it stands behind GetPreciseMilliseconds and GetSystemTickMilliseconds; like the
// performance counter it reads, its value wraps at 2^32 ms.
namespace TestClock {

// Makes the process's clocks read this one (the test programs do so before the first test).
void Install();
// Restores the operating system's clocks.
void Uninstall();
void Advance(double milliseconds);
void Set(double milliseconds);
double Now();
// Back to 0, with the system tick's counter starting over; the harness does it after every test.
void Reset();

}  // namespace TestClock
