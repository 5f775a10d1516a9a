// Which device each port number stands for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/port_table.h"
#include "support/memory_settings_store.h"

namespace jx {
namespace {

// The blank entry between the semicolons stays as an empty name, so /dev/ttyUSB0 is still the
// third port; dropping it would renumber the ports after it. The system's list is not used when a
// setting gives one.
TEST(PortTable, ConfiguredListWinsAndKeepsPositions) {
    EXPECT_EQ(BuildPortTable("/dev/pts/3; ;/dev/ttyUSB0", {"/dev/ttyS0"}),
              (PortTable{"/dev/pts/3", "", "/dev/ttyUSB0"}));
    // Without one, the system's USB serial ports come before the built-in ones.
    EXPECT_EQ(BuildPortTable("", {"/dev/ttyS1", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB0"}),
              (PortTable{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyS1"}));
    test::MemorySettingsStore store;
    store.SaveSetting("Hexamon", "Settings", "SerialPorts", "/tmp/meter");
    EXPECT_EQ(ReadPortTable(store, "Hexamon", {"/dev/ttyS0"}), (PortTable{"/tmp/meter"}));
}

TEST(PortTable, ABlankSettingMeansTheSystemsPortsAndAtMost255AreKept) {
    EXPECT_EQ(BuildPortTable(" \t", {"/dev/ttyS0", "/dev/ttyUSB0"}), (PortTable{"/dev/ttyUSB0", "/dev/ttyS0"}));

    std::string configured;
    std::vector<std::string> system;
    // 300 names on each side pass the limit of 255. The system's USB port is added last, so it
    // survives only if sorting comes before cutting.
    for (int i = 1; i <= 300; ++i) {
        configured += "/dev/pts/" + std::to_string(i) + ";";
        system.push_back("/dev/ttyS" + std::to_string(1000 + i));
    }
    system.push_back("/dev/ttyUSB9");
    const PortTable fromSetting = BuildPortTable(configured, {});
    ASSERT_EQ(fromSetting.size(), 255u);
    // The first 255 are kept, in the order configured.
    EXPECT_EQ(fromSetting.back(), "/dev/pts/255");
    const PortTable fromSystem = BuildPortTable("", system);
    ASSERT_EQ(fromSystem.size(), 255u);
    EXPECT_EQ(fromSystem.front(), "/dev/ttyUSB9") << "the meter's kind of port is kept when others are cut";
}

}  // namespace
}  // namespace jx
