/* The reference of the download bench: replays a captured conversation on a serial device, each
 * request written whole, then its reply read to the captured length, nothing else.
 * Usage: replay_client DEVICE SCRIPT, where SCRIPT holds, per exchange, the request's length (4
 * bytes, little-endian), its bytes and the reply's length (4 bytes). Exits 0 once all came back. */
#include <fcntl.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

static int read_u32(FILE* f, uint32_t* v) {
    unsigned char b[4];
    if (fread(b, 1, 4, f) != 4) return 0;
    *v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int fd = open(argv[1], O_RDWR | O_NOCTTY);
    FILE* script = fopen(argv[2], "rb");
    if (fd < 0 || !script) return 1;
    struct termios t;
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    static char request[1 << 16], reply[1 << 16];
    uint32_t length, expected;
    while (read_u32(script, &length) && length <= sizeof request && fread(request, 1, length, script) == length &&
           read_u32(script, &expected)) {
        if (write(fd, request, length) != (ssize_t)length) return 1;
        for (uint32_t got = 0; got < expected;) {
            struct pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return 1;
            const ssize_t n = read(fd, reply, sizeof reply);
            if (n <= 0) return 1;
            got += (uint32_t)n;
        }
    }
    return 0;
}
