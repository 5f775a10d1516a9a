/* How soon a program's window is painted, for bench/window_ready.sh. Starts the command, finds its
 * visible window by title, then reads the window's pixels until their mean brightness is above half
 * (the window's drawn face: a window not painted yet reads black). With a second title, waits on
 * until the window's title holds it too. Prints the seconds from starting the command to painted and
 * to the second title, then ends the command.
 *
 * Each look reads 20 rows spread over the window (well under a millisecond, whatever its size) and
 * the looks follow each other 1 ms apart, leaving the X server to the program. A screenshot program
 * started per look (ImageMagick's import) took 35 to 70 ms, more for a larger window, which buried
 * the start-up being measured.
 *
 * Usage: paint_probe TITLE READY_TITLE|- COMMAND [ARGS...]
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static void Pause(void) {
    const struct timespec ms = {0, 1000000};
    nanosleep(&ms, NULL);
}

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Windows vanish and are not yet viewable while we look at them: such errors only mean "not yet". */
static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static int TitleHas(Display* d, Window w, const char* text) {
    static Atom netName = None, utf8 = None;
    if (netName == None) {
        netName = XInternAtom(d, "_NET_WM_NAME", False);
        utf8 = XInternAtom(d, "UTF8_STRING", False);
    }
    int found = 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &value) == Success &&
        value) {
        found = strstr((const char*)value, text) != NULL;
        XFree(value);
    }
    if (!found) {
        char* name = NULL;
        if (XFetchName(d, w, &name) && name) {
            found = strstr(name, text) != NULL;
            XFree(name);
        }
    }
    return found;
}

/* The first viewable window below `w` whose title holds `text`, or None. */
static Window Find(Display* d, Window w, const char* text) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && TitleHas(d, w, text)) return w;
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window hit = None;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return None;
    for (unsigned int k = 0; k < n && hit == None; ++k) hit = Find(d, children[k], text);
    if (children) XFree(children);
    return hit;
}

/* Mean brightness (Rec. 709 luma, 0 to 1) of the window's pixels, sampled on kRows rows spread
 * evenly over its height; -1 when it cannot be read. */
enum { kRows = 20 };

static double Brightness(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0) return -1;
    double sum = 0;
    long pixels = 0;
    for (int k = 0; k < kRows; ++k) {
        const int y = (int)(((double)k + 0.5) * a.height / kRows);
        XImage* image = XGetImage(d, w, 0, y, (unsigned)a.width, 1, AllPlanes, ZPixmap);
        if (!image) return -1;
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, 0);
            sum += 0.2126 * (double)((p >> 16) & 0xff) + 0.7152 * (double)((p >> 8) & 0xff) + 0.0722 * (double)(p & 0xff);
        }
        pixels += image->width;
        XDestroyImage(image);
    }
    return sum / 255.0 / (double)pixels;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: paint_probe TITLE READY_TITLE|- COMMAND [ARGS...]\n");
        return 2;
    }
    const char* title = argv[1];
    const char* ready = strcmp(argv[2], "-") == 0 ? NULL : argv[2];
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "paint_probe: no display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(d);
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    /* A window that goes away before it is painted (a start-up window with the same title) is
     * looked for again. */
    Window w = None;
    for (;;) {
        if (w == None) w = Find(d, root, title);
        const double b = w == None ? -1 : Brightness(d, w);
        if (b > 0.5) break;
        if (b < 0) w = None;
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "paint_probe: %s ended before its window was painted\n", argv[3]);
            return 1;
        }
        Pause();
    }
    const double painted = Now() - start;
    if (ready)
        while (!TitleHas(d, w, ready)) Pause();
    const double done = Now() - start;
    printf("%.4f %.4f\n", painted, done);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(d);
    return 0;
}
