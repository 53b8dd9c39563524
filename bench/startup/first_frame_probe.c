// Starts a program on the current X display and reports, for its first top-level window, the time
// from the start of the process to the first frame drawn into that window (the first DAMAGE event
// caused by the program after the window is mapped), then its resident memory a moment later. Asks the window
// to close and waits for the program to end. With FIRST_FRAME_PROBE_SMAPS set to a file name, it also
// copies the program's /proc/PID/smaps there when it reads the resident memory.
//
//   first_frame_probe SETTLE_MS PROGRAM [ARGS...]
//   prints: first_frame_ms=<ms> rss_kib=<KiB> exit=<code>
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static const int timeoutMs = 60000;

static double nowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static long windowPid(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

static long residentKib(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* file = fopen(path, "r");
    if (!file)
        return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, file))
        if (sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    fclose(file);
    return kib;
}

static void copySmaps(pid_t pid, const char* target) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/smaps", (int)pid);
    FILE* in = fopen(path, "r");
    FILE* out = fopen(target, "w");
    char buffer[65536];
    size_t n;
    while (in && out && (n = fread(buffer, 1, sizeof buffer, in)) > 0)
        fwrite(buffer, 1, n, out);
    if (in)
        fclose(in);
    if (out)
        fclose(out);
}

// Waits for the next X event for at most `ms`; false on time-out.
static int nextEvent(Display* display, XEvent* event, int ms) {
    while (!XPending(display)) {
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        if (poll(&fd, 1, ms) <= 0)
            return 0;
    }
    XNextEvent(display, event);
    return 1;
}

// Starts watching the window's drawing. A new damage object reports the window as damaged at once
// (before the program drew anything), so that report is dropped and the region cleared.
static void watchFrames(Display* display, Window window, int damageEvent) {
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    XEvent initial;
    while (XCheckTypedEvent(display, damageEvent + XDamageNotify, &initial))
        ;
    XDamageSubtract(display, damage, None, None);
}

static void requestClose(Display* display, Window window) {
    XEvent message;
    memset(&message, 0, sizeof message);
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
}

static int waitExit(pid_t pid, int ms) {
    int status;
    for (double end = nowMs() + ms; nowMs() < end; usleep(5000))
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int settleMs = atoi(argv[1]);
    Display* display = XOpenDisplay(NULL);
    int damageEvent, damageError;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "first_frame_probe: no X display with the DAMAGE extension\n");
        return 2;
    }
    // Listen before the program starts, so that no map is missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    Window window = None;
    double firstFrame = -1;
    XEvent event;
    while (firstFrame < 0 && nextEvent(display, &event, (int)(start + timeoutMs - nowMs()))) {
        if (window == None && event.type == MapNotify && !event.xmap.override_redirect &&
            windowPid(display, event.xmap.window) == pid) {
            window = event.xmap.window;
            watchFrames(display, window, damageEvent);
        } else if (window != None && event.type == damageEvent + XDamageNotify &&
                   ((XDamageNotifyEvent*)&event)->drawable == window) {
            firstFrame = nowMs() - start;
        }
    }
    if (firstFrame < 0) {
        fprintf(stderr, "first_frame_probe: no frame within %d ms\n", timeoutMs);
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
        return 1;
    }
    usleep((useconds_t)settleMs * 1000);
    const long rss = residentKib(pid);
    const char* smapsTarget = getenv("FIRST_FRAME_PROBE_SMAPS");
    if (smapsTarget && *smapsTarget)
        copySmaps(pid, smapsTarget);
    requestClose(display, window);
    const int code = waitExit(pid, 10000);
    printf("first_frame_ms=%.1f rss_kib=%ld exit=%d\n", firstFrame, rss, code);
    XCloseDisplay(display);
    return 0;
}
