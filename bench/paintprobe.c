// Times what a person sees after an action, from outside the program: runs a command (a file made, keys typed
// with xdotool) and, through the X server's DAMAGE extension, follows the drawing of one window inside a given
// rectangle until that rectangle has been quiet for a while. Prints "first_ms last_ms": the time from the end of
// the command to the first drawing in the rectangle and to the last one before the quiet time (the final
// picture), or -1 -1 when nothing was drawn within 20 s.
//
//   paintprobe WINDOW X Y WIDTH HEIGHT QUIET_MS COMMAND [ARGUMENT...]     (X, Y: inside the window)
//
// Build: cc -O2 -o paintprobe paintprobe.c -lX11 -lXdamage
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 8) {
        fprintf(stderr, "usage: paintprobe WINDOW X Y WIDTH HEIGHT QUIET_MS COMMAND [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "paintprobe: no display\n");
        return 1;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int left = atoi(argv[2]), top = atoi(argv[3]);
    const int right = left + atoi(argv[4]), bottom = top + atoi(argv[5]);
    const double quiet = atof(argv[6]);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "paintprobe: no DAMAGE extension\n");
        return 1;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    // What the window drew before the command does not count.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[7], argv + 7);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double start = nowMs();
    double first = -1, last = -1;
    const int connection = ConnectionNumber(display);
    for (;;) {
        const double now = nowMs();
        const double deadline = last >= 0 ? start + last + quiet : start + 20000;
        if (now >= deadline) break;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) continue;
            const XDamageNotifyEvent* drawn = (const XDamageNotifyEvent*)&event;
            const XRectangle* area = &drawn->area;
            if (area->x >= right || area->y >= bottom || area->x + area->width <= left || area->y + area->height <= top)
                continue;
            last = nowMs() - start;
            if (first < 0) first = last;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        const double left_ms = (last >= 0 ? start + last + quiet : start + 20000) - nowMs();
        if (left_ms <= 0) break;
        struct timeval wait = {(long)(left_ms / 1000), (long)((left_ms - (long)(left_ms / 1000) * 1000) * 1000)};
        select(connection + 1, &readable, NULL, NULL, &wait);
    }
    printf("%.1f %.1f\n", first, last);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
