// The options of the captures: pictures, films and the wire. Each option's
// apply() registers the capture's hooks on the run (run.on_tick, run.at_end)
// and sets run.ends_itself when the capture can end a run that has no
// terminal. Empty until the captures land.
#include "sim/front/options.h"

namespace sim::front {

std::span<const Option> capture_options()
{
    return {};
}

} // namespace sim::front
