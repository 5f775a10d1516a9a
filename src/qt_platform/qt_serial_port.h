#pragma once
// The serial port over QSerialPort; port numbers are positions in a port table.
#include <QSerialPort>
#include <functional>
#include <string>
#include <vector>

#include "qt_platform/link_port.h"

namespace jx {

class QtSerialPort : public LinkPort {
public:
    explicit QtSerialPort(PortTable table = {});
    void SetPortTable(PortTable table) override { table_ = std::move(table); }
    const PortTable& portTable() const override { return table_; }

    void SetCommPort(int16_t number) override;
    int16_t CommPort() const override { return number_; }
    std::string DeviceName() const override;
    void SetPortOpen(bool open) override;
    bool PortOpen() const override { return port_.isOpen(); }
    void SetInputMode(InputMode mode) override { mode_ = mode; }
    int InBufferCount() override;
    void ClearInBuffer() override;
    void ClearOutBuffer() override;
    void ClearBuffers() override;
    void Output(std::string_view bytes) override;
    std::string Input() override;
    void SetSettings(const std::string& settings) override;
    void SetEventHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }

    bool WaitForBytes(int maxWaitMs) override;

private:
    void CheckLine();
    // What was received goes, counted as taken, when the input is cleared.
    void Clear(QSerialPort::Directions directions);
    // Bytes the system holds for the port that Qt has not read.
    qint64 KernelPending();
    // The far end went away: a pulled cable (Qt's ResourceError) or a closed pty (hang-up, which Qt reads as no data).
    bool LineLost();

    QSerialPort port_;
    PortTable table_;
    int16_t number_ = 1;
    InputMode mode_ = InputMode::Text;
    // Bytes ever taken out of the buffer, and bytes ever received as last seen by WaitForBytes (at
    // least that many: a wake-up after everything seen was taken counts one byte, not all of them).
    qint64 drained_ = 0;
    qint64 seen_ = 0;
    // Where the line is read into before the bytes join a reply.
    std::vector<char> piece_;
    // Qt 6 reports none of the line events of the event table; the handler is kept for the interface.
    std::function<void(int)> handler_;
};

// Device paths of the serial ports the system lists (ptys are never among them).
std::vector<std::string> SystemSerialPorts();

}  // namespace jx
