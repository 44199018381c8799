// Which file a path named when a run made it (its device and inode), to
// tell at the run's end whether the path still names it: a file removed, or
// replaced by another or a folder, during the run holds nothing of what the
// run wrote.
#pragma once

#include <sys/stat.h>

#include <string>

namespace sim::front {

// The words of the error for a file that is no longer there.
constexpr const char* NoLongerThere = "it was removed or replaced during the run";

class FileIdentity {
public:
    FileIdentity() = default;
    explicit FileIdentity(const std::string& path) { known_ = stat(path.c_str(), &at_start_) == 0; }
    // True also for a file of unknown place.
    bool still_at(const std::string& path) const
    {
        struct stat now;
        return !known_
               || (stat(path.c_str(), &now) == 0 && now.st_dev == at_start_.st_dev && now.st_ino == at_start_.st_ino);
    }

private:
    bool known_ = false;
    struct stat at_start_ = {};
};

} // namespace sim::front
