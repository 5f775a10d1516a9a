#include "qt_platform/qt_serial_port.h"

#include <QSerialPortInfo>
#include <sstream>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace jx {

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

std::vector<std::string> SystemSerialPorts() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names.push_back(Text(info.systemLocation()));
    return names;
}

QtSerialPort::QtSerialPort(PortTable table) : table_(std::move(table)) {}

std::string QtSerialPort::DeviceName() const {
    // Port 1 is table_[0]. A number beyond the table gives an empty name here, whereas SetPortOpen
    // throws for it.
    const auto at = static_cast<std::size_t>(number_ - 1);
    return number_ >= 1 && at < table_.size() ? table_[at] : std::string();
}

bool QtSerialPort::LineLost() {
    if (port_.error() == QSerialPort::ResourceError) return true;
#ifdef Q_OS_UNIX
    // A zero timeout makes this a mere look at the line. A hang-up counts only once Qt's buffer is
    // empty, so bytes that arrived before it can still be taken.
    pollfd p{static_cast<int>(port_.handle()), POLLIN, 0};
    if (p.fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) && port_.bytesAvailable() == 0) return true;
#endif
    return false;
}

void QtSerialPort::SetCommPort(int16_t number) {
    if (port_.isOpen()) throw SerialPortError(kErrPortOpen, "Port already open");
    // The table may be shorter than 255 entries; a number without an entry is accepted here and
    // refused by SetPortOpen.
    if (number < 1 || number > 255) throw SerialPortError(kErrInvalidPort, "Invalid port number");
    number_ = number;
}

void QtSerialPort::SetPortOpen(bool open) {
    if (!open) {
        if (port_.isOpen()) port_.close();
        // Unread bytes go with the closed port, so the seen total falls back to the drained one.
        // With drained_ at 100 and seen_ at 120, the first 20 bytes after reopening would
        // otherwise not count as new.
        seen_ = drained_;
        return;
    }
    if (port_.isOpen()) throw SerialPortError(kErrPortOpen, "Port already open");
    const auto at = static_cast<std::size_t>(number_ - 1);
    if (number_ < 1 || at >= table_.size() || table_[at].empty())
        throw SerialPortError(kErrInvalidPort, "Invalid port number");
    port_.setPortName(QString::fromStdString(table_[at]));
    port_.clearError();
    if (!port_.open(QIODevice::ReadWrite)) {
        // The error code and text are copied before clearError resets them; a later LineLost or
        // WaitForBytes must not meet an old error.
        const int number = port_.error() == QSerialPort::DeviceNotFoundError ? kErrInvalidPort : kErrUnavailable;
        const std::string why = Text(port_.errorString());
        port_.clearError();
        throw SerialPortError(number, why);
    }
    // A USB virtual COM port ignores the speed; 8N1 without flow control is what every meter speaks.
    port_.setBaudRate(QSerialPort::Baud115200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // The results of the set calls are not checked and an error they leave is dropped, so a device
    // that refuses one of these settings still opens.
    port_.clearError();
    seen_ = drained_;
}

void QtSerialPort::CheckLine() {
    if (!port_.isOpen()) throw SerialPortError(kErrNotOpen, "The device is not open");
    if (LineLost()) throw SerialPortError(kErrRead, "The line was closed");
}

qint64 QtSerialPort::KernelPending() {
#ifdef Q_OS_UNIX
    // FIONREAD asks how many bytes wait in the driver without taking them. A closed port or a
    // failed call counts as 0.
    int n = 0;
    if (port_.isOpen() && ::ioctl(static_cast<int>(port_.handle()), FIONREAD, &n) == 0 && n > 0) return n;
#endif
    return 0;
}

int QtSerialPort::InBufferCount() {
    CheckLine();
    // Bytes sit in the driver until Qt reads them, so its buffer alone would give too low a count.
    return static_cast<int>(port_.bytesAvailable() + KernelPending());
}

// Clearing asks nothing of the line: the write and read after it find a lost one.
void QtSerialPort::Clear(QSerialPort::Directions directions) {
    if (!port_.isOpen()) throw SerialPortError(kErrNotOpen, "The device is not open");
    const bool input = directions & QSerialPort::Input;
    if (input) drained_ += port_.readAll().size();
    port_.clear(directions);
    if (input) seen_ = drained_;
}

void QtSerialPort::ClearInBuffer() { Clear(QSerialPort::Input); }
void QtSerialPort::ClearOutBuffer() { Clear(QSerialPort::Output); }
void QtSerialPort::ClearBuffers() { Clear(QSerialPort::AllDirections); }

// A lost line is not asked about first: writing to it fails, and only then is it told from other faults.
void QtSerialPort::Output(std::string_view bytes) {
    if (!port_.isOpen()) throw SerialPortError(kErrNotOpen, "The device is not open");
    if (port_.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size())) {
        port_.flush();
        if (port_.bytesToWrite() == 0 || port_.waitForBytesWritten(1000)) return;
    }
    if (LineLost()) throw SerialPortError(kErrRead, "The line was closed");
    throw SerialPortError(kErrWrite, Text(port_.errorString()));
}

std::string QtSerialPort::Input() {
    if (!port_.isOpen()) throw SerialPortError(kErrNotOpen, "The device is not open");
    // What Qt's own reading took in came first; then straight from the line, with no turn of the
    // event loop between, so the order holds.
    const QByteArray queued = port_.readAll();
    std::string data(queued.constData(), static_cast<std::size_t>(queued.size()));
#ifdef Q_OS_UNIX
    // Until a read leaves room: the line then held no more. The piece is reused, so a short reply
    // costs neither a large allocation nor clearing one.
    if (piece_.empty()) piece_.resize(std::size_t{1} << 16);
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(port_.handle()), piece_.data(), piece_.size());
        if (n > 0) data.append(piece_.data(), static_cast<std::size_t>(n));
        if (n < 0 && errno == EINTR) continue;
        if (n < static_cast<ssize_t>(piece_.size())) break;
    }
#endif
    if (data.empty() && LineLost()) throw SerialPortError(kErrRead, "The line was closed");
    drained_ += static_cast<qint64>(data.size());
    return data;
}

void QtSerialPort::SetSettings(const std::string& settings) {
    std::istringstream in(settings);
    std::string speed, parity, data, stop;
    std::getline(in, speed, ',');
    std::getline(in, parity, ',');
    std::getline(in, data, ',');
    std::getline(in, stop, ',');
    // "9600,E,7,1" gives even parity, 7 data bits and one stop bit. The letters are
    // case-sensitive, and an unknown or absent parity or stop field falls back to none or one.
    const QSerialPort::Parity p = parity == "E" ? QSerialPort::EvenParity
                                  : parity == "O" ? QSerialPort::OddParity
                                  : parity == "M" ? QSerialPort::MarkParity
                                  : parity == "S" ? QSerialPort::SpaceParity
                                                  : QSerialPort::NoParity;
    const QSerialPort::StopBits sb = stop == "2" ? QSerialPort::TwoStop : stop == "1.5" ? QSerialPort::OneAndHalfStop
                                                                                        : QSerialPort::OneStop;
    bool ok = true;
    try {
        // std::stoi throws on text without a leading number, which is treated like a refused
        // setting. The chain stops at the first refusal, and settings made before it stay in
        // force.
        ok = port_.setBaudRate(std::stoi(speed)) && port_.setParity(p) &&
             port_.setDataBits(static_cast<QSerialPort::DataBits>(std::stoi(data))) && port_.setStopBits(sb);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) throw SerialPortError(kErrSettings, "Invalid line settings: " + settings);
}

bool QtSerialPort::WaitForBytes(int maxWaitMs) {
    if (!port_.isOpen() || port_.error() == QSerialPort::ResourceError) return false;
    // Interface events may already have read the reply into the buffer; waiting would then cost a whole turn.
    const qint64 buffered = port_.bytesAvailable();
    if (drained_ + buffered > seen_) {
        seen_ = drained_ + buffered;
        return true;
    }
#ifdef Q_OS_UNIX
    // The line's own descriptor is waited on: no event loop, and no wake-up but the bytes themselves.
    if (buffered == 0) {
        pollfd p{static_cast<int>(port_.handle()), POLLIN, 0};
        int ready = 0;
        do ready = ::poll(&p, 1, maxWaitMs);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) return false;
        if (!(p.revents & POLLIN)) return false;  // a hang-up: the next read finds the line lost
        // Everything seen was taken, so these bytes are new; how many is the read's business.
        if (seen_ == drained_) {
            seen_ = drained_ + 1;
            return true;
        }
        if (const qint64 received = drained_ + KernelPending(); received > seen_) {
            seen_ = received;
            return true;
        }
        // Bytes already seen and not yet taken: only Qt's wait tells new ones from them.
    }
#endif
    const bool arrived = port_.waitForReadyRead(maxWaitMs);
    seen_ = drained_ + port_.bytesAvailable() + KernelPending();
    return arrived;
}

}  // namespace jx
