// The libftdi1-based FTCSPI library, through Kinterel, on this machine.
#include "ftcspi.h"
#include "support.h"

namespace kt {
namespace {

using LibftdiTest = KinterelTest;

// The outcome depends on the machine: the library may count zero devices or may fail to count at
// all. The test therefore asks the library directly first, and then requires Initialise to report
// that same answer.
TEST_F(LibftdiTest, WithoutAnAdapterInitialiseReportsTheLibrarysOwnAnswer) {
    void* lib = dlopen(FTCSPI_LIBFTDI, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto count = reinterpret_cast<PFN_SPI_GetNumDevices>(dlsym(lib, "SPI_GetNumDevices"));
    auto text = reinterpret_cast<PFN_SPI_GetErrorCodeString>(dlsym(lib, "SPI_GetErrorCodeString"));
    ASSERT_TRUE(count && text);
    FTC_DWORD devices = 0;
    const FTC_STATUS status = count(&devices);
    if (status == 0 && devices > 0) GTEST_SKIP() << "an FTDI adapter is connected";

    std::string expected = " No Devices found\n";
    if (status != 0) {
        char buf[100] = {};
        ASSERT_EQ(text("EN", status, buf, sizeof buf), 0u);
        expected = buf;
    }
    // SetUp has already pointed this variable at the scripted adapter, so it must be changed
    // before create and Initialise. The next SetUp puts it back.
    setenv(kFtcspiEnv, FTCSPI_LIBFTDI, 1);
    auto comm = create();
    EXPECT_EQ(initialise(comm.get()), DISP_E_EXCEPTION);
    EXPECT_EQ(takeError().description, expected);
    // Closed last, because count and text point into this library.
    dlclose(lib);
}

// Two kinds of call are contrasted: InitDevice needs an open handle and must fail with a readable
// text, while GetClock takes just a divisor and so works with no adapter.
TEST_F(LibftdiTest, CallsOnAHandleThatIsNotOpenFail) {
    void* lib = dlopen(FTCSPI_LIBFTDI, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto init = reinterpret_cast<PFN_SPI_InitDevice>(dlsym(lib, "SPI_InitDevice"));
    auto clock = reinterpret_cast<PFN_SPI_GetClock>(dlsym(lib, "SPI_GetClock"));
    auto text = reinterpret_cast<PFN_SPI_GetErrorCodeString>(dlsym(lib, "SPI_GetErrorCodeString"));
    ASSERT_TRUE(init && clock && text);
    // No open call has handed out 12345, so this stands for a stale or invented handle. The status
    // is kept because its text is looked up below.
    const FTC_STATUS status = init(12345, 29);
    EXPECT_NE(status, 0u);
    char buf[100] = {};
    ASSERT_EQ(text("EN", status, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "The handle does not belong to an open adapter.");
    FTC_DWORD hz = 0;
    EXPECT_EQ(clock(29, &hz), 0u);
    EXPECT_EQ(hz, 200000u);  // 12 MHz / ((1 + 29) * 2)
    dlclose(lib);
}

}  // namespace
}  // namespace kt
