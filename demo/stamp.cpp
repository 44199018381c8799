// The build stamp of the banner. The build compiles this file again at
// every link of a program and puts that object in front of the libraries,
// so the program carries the time of its own link; the copy in the demo
// library only serves programs linked without a stamp of their own (tests).
// The compiler takes the time from SOURCE_DATE_EPOCH when it is set.
#include "demo/stamp.h"

extern const char DemoBuildStamp[] = __DATE__ " " __TIME__;
