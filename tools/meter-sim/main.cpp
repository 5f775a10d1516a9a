// meter-sim: serves a simulated meter on a pseudo-terminal until it is stopped.
//   meter-sim DESCRIPTION [--link PATH] [--misbehave "WORDS"]... [--firmware-out PATH]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sim_meter.h"

namespace {

// The handler only sets this flag; the main loop and WriteAll test it and leave in the ordinary
// way.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// Named as it was called: installed, the program is jentrix-meter-sim.
const char* gName = "meter-sim";

int Usage(FILE* to = stderr, int status = 2) {
    std::fprintf(to, "usage: %s", gName);
    std::fprintf(to,
                 " DESCRIPTION [--link PATH] [--misbehave WORDS]... [--firmware-out PATH]\n"
                 "  misbehaviours: silent | trickle MS | identity-length N | slow-identify N |\n"
                 "                 stop LOG OFFSET | close LOG OFFSET | firmware-stop BLOCK |\n"
                 "                 endless-reply | flood-identify BYTES MS | claim-length LOG LENGTH\n"
                 "  --firmware-out PATH: the firmware image received; PATH.closing: a linear meter's\n"
                 "  closing block as \"4096 4 CRC ok|mismatch\" once it arrives\n");
    return status;
}

// Writes all n bytes, going on after short writes. The master is non-blocking, so a full line
// gives EAGAIN and is tried again after 1 ms; gStop is tested on each failure so that a client
// that never reads cannot hold up the end.
bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (gStop) return false;
            if (errno == EAGAIN) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

// Ends with 2 for bad arguments or a bad description, 1 when the terminal or the link cannot be
// set up, and 0 once the serving loop is over.
int main(int argc, char** argv) {
    if (argc > 0 && argv[0]) {
        const char* slash = std::strrchr(argv[0], '/');
        gName = slash ? slash + 1 : argv[0];
    }
    std::string description, link, firmwareOut;
    std::vector<std::string> misbehaviours;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(stdout, 0);
        if (a == "--link" && i + 1 < argc) {
            link = argv[++i];
        } else if (a == "--misbehave" && i + 1 < argc) {
            misbehaviours.push_back(argv[++i]);
        } else if (a == "--firmware-out" && i + 1 < argc) {
            firmwareOut = argv[++i];
        } else if (description.empty() && a.rfind("--", 0) != 0) {
            // Only one description is taken. A second one, an unknown "--" option or an option
            // without its value falls through to the usage text.
            description = a;
        } else {
            return Usage();
        }
    }
    if (description.empty()) return Usage();
    std::string error;
    auto meter = jx::sim::LoadMeter(description, error);
    if (!meter) {
        std::fprintf(stderr, "meter-sim: %s\n", error.c_str());
        return 2;
    }
    // Applied after the file, so words from the command line override the same settings there.
    for (const auto& m : misbehaviours) {
        if (!jx::sim::ApplyMisbehaviour(meter->misbehave, m)) {
            std::fprintf(stderr, "meter-sim: unknown misbehaviour \"%s\"\n", m.c_str());
            return 2;
        }
    }
    jx::sim::MeterEngine engine(std::move(*meter));

    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("meter-sim: openpty");
        return 1;
    }
    // Raw and without echo from the start; keeping the slave open spares us EIO while no client is there.
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    // A flood must never block the simulator on a line nobody reads.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    if (!link.empty()) {
        ::unlink(link.c_str());
        // symlink fails on an existing name, hence the unlink before it.
        if (::symlink(name, link.c_str()) != 0) {
            std::perror("meter-sim: symlink");
            return 1;
        }
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // A parent can learn the path from this line, so it comes after the link and the signal
    // handlers are in place. The flush matters because stdout into a pipe is fully buffered.
    std::printf("%s\n", name);
    std::fflush(stdout);

    const int trickle = engine.meter().misbehave.trickleMsPerByte;
    std::size_t firmwareBytes = 0;
    bool closingWritten = false;
    char buf[4096];
    while (!gStop) {
        pollfd p{master, POLLIN, 0};
        const bool flooding = engine.Flooding();
        // The timeout sets the pace of a flood; when idle, 200 ms bounds how long a stop signal
        // that came just before poll goes unnoticed.
        if (::poll(&p, 1, flooding ? engine.FloodMs() : 200) <= 0) {
            // Noise the program never asked for; whatever the line cannot take is lost, as on a wire.
            if (flooding) {
                const std::string noise = engine.Noise(static_cast<std::size_t>(engine.FloodBytes()));
                // One plain write, not WriteAll, which would wait for room.
                const ssize_t w = ::write(master, noise.data(), noise.size());
                (void)w;
            }
            continue;
        }
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EIO) {
                // The pause keeps an error that persists from turning this into a busy loop.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            break;
        }
        const std::string reply = engine.Receive(std::string_view(buf, static_cast<std::size_t>(n)));
        // Tested before sending, so replies from the same read are dropped; leaving the loop
        // closes the master, and the client sees a hangup.
        if (engine.LineClosed()) break;
        if (trickle > 0) {
            for (const char c : reply) {
                // This break leaves only the byte loop; a stop is then seen by the outer one.
                if (gStop || !WriteAll(master, &c, 1)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(trickle));
            }
        } else if (!WriteAll(master, reply.data(), reply.size())) {
            break;
        }
        // The file is rewritten whole each time the image's size is seen to differ, which includes
        // shrinking after a new start command. The stream is a temporary, so it is flushed and
        // closed at the end of the statement.
        if (!firmwareOut.empty() && engine.firmwareImage().size() != firmwareBytes) {
            firmwareBytes = engine.firmwareImage().size();
            std::ofstream(firmwareOut, std::ios::binary | std::ios::trunc) << engine.firmwareImage();
        }
        if (!firmwareOut.empty() && engine.firmwareClosed() && !closingWritten) {
            // Written once, for the first closing block seen, and after the image, so the image
            // file is already there when this one appears.
            closingWritten = true;
            std::ofstream(firmwareOut + ".closing") << "4096 4 " << engine.firmwareClosingCrc() << " "
                                                    << (engine.firmwareComplete() ? "ok" : "mismatch") << "\n";
        }
    }
    ::close(master);
    ::close(slave);
    if (!link.empty()) ::unlink(link.c_str());
    return 0;
}
