// The build's date and time as the banner shows it: "Mmm dd yyyy hh:mm:ss".
#pragma once

extern const char DemoBuildStamp[];
