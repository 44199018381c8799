// RP1's block mapped from its device: a regular file stands in for it.
#include "pi/map.h"
#include "pi/rp1.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <string>

namespace {

TEST(Rp1Block, IsTheDevicesWholeMapAndItsStoresReachIt)
{
    const test::TempDir dir;
    // Filled to the block's full size, since a store to a mapped page wholly past a file's end
    // raises SIGBUS.
    const std::string path = dir.write("gpiomem0", std::string(pi::rp1::BlockBytes, '\0'));
    volatile uint32_t* block = pi::MapRp1Block(path.c_str());
    ASSERT_NE(block, nullptr);
    // The last word tests the far end of the map; a private mapping would leave the file's zeros,
    // and four different bytes show their order.
    block[pi::rp1::BlockWords - 1] = 0x01020304;
    munmap(const_cast<uint32_t*>(block), pi::rp1::BlockBytes);
    const std::string file = test::read_file(path);
    EXPECT_EQ(file.substr(file.size() - 4), "\x04\x03\x02\x01"); // little-endian, as the Pi's CPU
}

TEST(Rp1Block, WithoutItsDeviceTheCauseIsToldOnStandardError)
{
    const test::TempDir dir;
    // Only the path is formed and no file written, so opening it fails with ENOENT, whose text
    // ends the expected message.
    const std::string path = dir / "gpiomem0";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pi::MapRp1Block(path.c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "rp1: Unable to open " + path + ": No such file or directory\n");
}

} // namespace
