// The FTCSPI calls Kinterel relies on, declared as the adapter libraries in
// this folder export them. All integers are 32-bit as in the original ABI.
#pragma once

#include <cstdint>

extern "C" {

using FTC_STATUS = std::uint32_t;
using FTC_HANDLE = std::uint32_t;
using FTC_DWORD = std::uint32_t;
using FTC_BOOL = std::int32_t;

// Describes the pins around a transfer: nonzero means high. In the libftdi adapter the chip-select
// state is the resting level, and the transfer itself uses the opposite one. Pin 0 selects ADBUS3
// and 1 to 4 select ADBUS4 to ADBUS7. Field order and 32-bit width are part of the ABI, so both
// must stay as they are.
struct FTC_INIT_CONDITION {
    FTC_BOOL bClockPinState;
    FTC_BOOL bDataOutPinState;
    FTC_BOOL bChipSelectPinState;
    FTC_DWORD dwChipSelectPin;
};

// Optional argument of SPI_Write. The libftdi adapter accepts it only with bWaitDataWriteComplete
// at zero and refuses the call otherwise; the scripted one just records it.
struct FTC_WAIT_DATA_WRITE {
    FTC_BOOL bWaitDataWriteComplete;
    FTC_DWORD dwWaitDataWritePin;
    FTC_BOOL bDataWriteCompleteState;
    FTC_DWORD dwDataWriteTimeoutmSecs;
};

// One pair of flags per pin: State says whether the pin is driven at all, ActiveState which level
// it then gets. The pairs alternate in memory, so pin 2 starts at the third field.
struct FTC_HIGHER_OUTPUT_PINS {
    FTC_BOOL bPin1State;
    FTC_BOOL bPin1ActiveState;
    FTC_BOOL bPin2State;
    FTC_BOOL bPin2ActiveState;
    FTC_BOOL bPin3State;
    FTC_BOOL bPin3ActiveState;
    FTC_BOOL bPin4State;
    FTC_BOOL bPin4ActiveState;
};

using PFN_SPI_GetNumDevices = FTC_STATUS (*)(FTC_DWORD* numDevices);
using PFN_SPI_GetDeviceNameLocID = FTC_STATUS (*)(FTC_DWORD index, char* nameBuffer,
                                                  FTC_DWORD bufferSize, FTC_DWORD* locationId);
using PFN_SPI_OpenEx = FTC_STATUS (*)(const char* name, FTC_DWORD locationId, FTC_HANDLE* handle);
using PFN_SPI_Close = FTC_STATUS (*)(FTC_HANDLE handle);
using PFN_SPI_GetClock = FTC_STATUS (*)(FTC_DWORD clockDivisor, FTC_DWORD* clockFrequencyHz);
using PFN_SPI_InitDevice = FTC_STATUS (*)(FTC_HANDLE handle, FTC_DWORD clockDivisor);
using PFN_SPI_Write = FTC_STATUS (*)(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                                     FTC_BOOL clockOutDataBitsMSBFirst,
                                     FTC_BOOL clockOutDataBitsPosEdge, FTC_DWORD numControlBits,
                                     unsigned char* controlBuffer, FTC_DWORD numControlBytes,
                                     FTC_BOOL writeDataBits, FTC_DWORD numDataBits,
                                     unsigned char* dataBuffer, FTC_DWORD numDataBytes,
                                     FTC_WAIT_DATA_WRITE* waitDataWrite,
                                     FTC_HIGHER_OUTPUT_PINS* highPins);
using PFN_SPI_Read = FTC_STATUS (*)(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                                    FTC_BOOL clockOutControlBitsMSBFirst,
                                    FTC_BOOL clockOutControlBitsPosEdge, FTC_DWORD numControlBits,
                                    unsigned char* controlBuffer, FTC_DWORD numControlBytes,
                                    FTC_BOOL clockInDataBitsMSBFirst,
                                    FTC_BOOL clockInDataBitsPosEdge, FTC_DWORD numDataBitsToRead,
                                    unsigned char* readBuffer, FTC_DWORD* numDataBytesReturned,
                                    FTC_HIGHER_OUTPUT_PINS* highPins);
using PFN_SPI_GetErrorCodeString = FTC_STATUS (*)(const char* language, FTC_STATUS statusCode,
                                                  char* messageBuffer, FTC_DWORD bufferSize);

// The count sets the range of indexes for SPI_GetDeviceNameLocID: with 2 reported, 0 and 1 are
// valid.
FTC_STATUS SPI_GetNumDevices(FTC_DWORD* numDevices);
// bufferSize has to include the terminating zero, so an 8-character name needs 9 bytes. The name
// and location returned here are what SPI_OpenEx takes.
FTC_STATUS SPI_GetDeviceNameLocID(FTC_DWORD index, char* nameBuffer, FTC_DWORD bufferSize,
                                  FTC_DWORD* locationId);
// The handle received here is needed by SPI_InitDevice, SPI_Write, SPI_Read and SPI_Close.
FTC_STATUS SPI_OpenEx(const char* name, FTC_DWORD locationId, FTC_HANDLE* handle);
FTC_STATUS SPI_Close(FTC_HANDLE handle);
// Needs no handle, since the result is computed from the divisor alone as 6000000 / (1 + divisor):
// 0 gives 6000000 Hz and 5 gives 1000000 Hz.
FTC_STATUS SPI_GetClock(FTC_DWORD clockDivisor, FTC_DWORD* clockFrequencyHz);
FTC_STATUS SPI_InitDevice(FTC_HANDLE handle, FTC_DWORD clockDivisor);
// Sends the control bits and then, if writeDataBits is nonzero, the data bits. Bit counts decide
// what is clocked out; the byte counts describe the buffers.
FTC_STATUS SPI_Write(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                     FTC_BOOL clockOutDataBitsMSBFirst, FTC_BOOL clockOutDataBitsPosEdge,
                     FTC_DWORD numControlBits, unsigned char* controlBuffer,
                     FTC_DWORD numControlBytes, FTC_BOOL writeDataBits, FTC_DWORD numDataBits,
                     unsigned char* dataBuffer, FTC_DWORD numDataBytes,
                     FTC_WAIT_DATA_WRITE* waitDataWrite, FTC_HIGHER_OUTPUT_PINS* highPins);
// Sends the control bits, then reads the data. No size is passed for readBuffer, so the caller
// must provide (numDataBitsToRead + 7) / 8 bytes: 2 bytes for 13 bits.
FTC_STATUS SPI_Read(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                    FTC_BOOL clockOutControlBitsMSBFirst, FTC_BOOL clockOutControlBitsPosEdge,
                    FTC_DWORD numControlBits, unsigned char* controlBuffer,
                    FTC_DWORD numControlBytes, FTC_BOOL clockInDataBitsMSBFirst,
                    FTC_BOOL clockInDataBitsPosEdge, FTC_DWORD numDataBitsToRead,
                    unsigned char* readBuffer, FTC_DWORD* numDataBytesReturned,
                    FTC_HIGHER_OUTPUT_PINS* highPins);
FTC_STATUS SPI_GetErrorCodeString(const char* language, FTC_STATUS statusCode,
                                  char* messageBuffer, FTC_DWORD bufferSize);

}  // extern "C"

// Keeps a function visible to dlsym and to linking programs even when the library is built with
// hidden visibility as the default.
#define FTCSPI_EXPORT __attribute__((visibility("default")))
